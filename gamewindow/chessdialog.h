#pragma once

#include "chess.h"
#include "clockwarnings.h"
#include "gamesession.h"
#include "gametextfile.h"
#include "helpdialog.h"
#include "mistakepractice.h"
#include "movecoach.h"
#include "pgngame.h"
#include "playerdialogs.h"
#include "puzzlerating.h"
#include "puzzlestreak.h"
#include "puzzletrainer.h"
#include "reviewsession.h"
#include "settingsstore.h"
#include "squarepointer.h"
#include "startparameters.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class ChessBoardView;
class PromotionList;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class TEditLabel;

/// What the game window is given from outside: where it speaks, where it keeps settings,
/// how it asks the player, and its command line.
struct GameWindowServices {
    std::unique_ptr<Speaker> speaker;
    /// Plays a letter clip ("la", "l7", "lesp") for the spoken entries.
    std::function<void(const QString &clipName)> echoCharacter;
    /// Says the clips and the letter echo at this tempo (1 = as recorded); may be empty.
    std::function<void(double tempo)> setSpeechTempo;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<PlayerDialogs> dialogs;
    std::unique_ptr<TickSource> ticks;
    QStringList parameters; ///< the command line after the program's name
    /// How requests reach the game web server; PostPage unless set.
    PagePoster postPage;
    /// How the relay's waiting reads reach it; none keeps the relay to polling.
    HeldPoster heldPost;
    /// The site host's and the game host's base URLs ("http://host:port").
    QString siteUrl = QStringLiteral("http://127.0.0.1:8080");
    QString gameUrl = QStringLiteral("http://127.0.0.1:8080");
    /// The relay poll's period in an online game.
    int relayIntervalMs = 1000;
    /// A screen reader ran when the program started: then, unless the player chose
    /// otherwise, the cursor square and the typed characters are left to it. Not asked, and
    /// false, when the player's "Leitor de tela" setting decides.
    bool screenReaderRunning = false;
    /// A UCI engine (Debian's Stockfish) for the levels above 8 and the coach; empty when
    /// none is installed, and then those levels are not offered.
    QString strongEngine;
    /// The longest a review's analysis of a whole game may take.
    std::chrono::milliseconds reviewBudget{30000};
    /// Starts another game window with these parameters (the rematch's); false when it
    /// could not. Nothing is started unless set.
    std::function<bool(const QStringList &parameters)> startGameWindow;
};

/// The game window: the spoken board, the clock and the move list beside it, the menu, the
/// two spoken entries and the promotion list. It starts the game its command line asks for
/// about a second after it is created.
class Tfrmchessdialog : public QMainWindow, private SquarePointer {
    Q_OBJECT
    // Owned here and reached through xad; declared first so that it outlives the widgets
    // that show it.
    std::unique_ptr<TChess> m_board;

public:
    explicit Tfrmchessdialog(GameWindowServices services, QWidget *parent = nullptr);
    ~Tfrmchessdialog() override;

    /// Reads the command line and starts the game it asks for (run once by the start timer).
    void StartFromCommandLine();
    /// The window's own keys first (F12, the spoken entries, F11, F8), then the board's.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    /// A typed character, for the active spoken entry.
    void FormKeyPress(QChar c);

    // Components, named as the window's design names them.
    TChess &xad;
    ChessBoardView *view = nullptr;
    TEditLabel *txtcom = nullptr;
    TEditLabel *txtgo = nullptr;
    QLabel *lbltempo = nullptr;
    QStatusBar *st = nullptr;
    PromotionList *lstpro = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTimer timerinicial;
    QTimer timertempo;
    THelpDialog dlghlp;
    /// The game on the board: its players, its clock, its opponent and its ending.
    GameSession session;
    /// The session's online game: its relay, its game pages' poll and queue.
    OnlineGame &online;

    /// The file the game is saved to; empty until it has one.
    QString gameFileName;

    /// Whether the game is over.
    bool GameOver() const { return session.Over(); }

    /// The menu item with this caption (for tests and the screen-reader check).
    QAction *MenuItem(const QString &caption) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (chessdialog.cpp).
    void CreateBoard();
    void CreateSidePanel();
    void CreateMenus();
    QAction *AddItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                     void (Tfrmchessdialog::*handler)());
    void PointAtSquare(Square sq) override;
    void FormCreate();
    void timerinicialTimer();
    void UpdateTitle(const QString &state);

    // Game and clock (chessdialoggame.cpp).
    /// Shows and says what the session reports.
    void ConnectSession();
    void timertempoTimer();
    void xadOkMove(Square from, Square to);
    /// A game starts on the board: nothing the window shows of the last game may stay.
    void xadGameStart();
    /// What follows a move once the board has written its record and text: ShowMoveMade,
    /// and the automatic saving.
    void AfterMove();
    /// The move list, the status bar, the title and the cursor brought up to date with the
    /// board; once after a whole replay, whose moves are the record of a game already made.
    void ShowMoveMade();
    /// After a game was put on the board silently or replayed: shows its result once, when
    /// it made a move, and the clock's warnings count from the clocks as they are now.
    void EndReplay();
    /// Appends " Check" or " Mate!" to the status bar, also after the move's text.
    void AddMoveNews(const QString &news);
    /// The title: the caption, the player's colour and the game's state.
    void RefreshTitle();
    void xadCheck();
    /// Asks the player which piece their pawn becomes.
    char xadPromotion();
    void mnuguestempateClick();
    void mnuwaitClick();
    /// "Interromper a partida": asks whether the game is to be interrupted, starting on "Não";
    /// true for "Sim".
    bool ConfirmInterruption();
    void mnudesistirClick();
    bool FormCloseQuery();
    /// Shows the draw items as the session's offer stands.
    void ShowDrawItems();

    // Commands and keys (chessdialogcommands.cpp).
    void mnurepetirClick();
    void mnuposicaoClick();
    void mnumuteClick();
    void mnucasaClick();
    void SetSpeakingMode(int mode);
    void Fala1Click();
    void Ferramentas1Click();
    void mnuforcarClick();
    void mnuautosaveClick();
    void mnuirparaClick();
    void mnutextoClick();
    void mnuvisualizarClick();
    void mnumanualClick();
    /// "Sobre": the program, its version, its licence and where its source is.
    void mnusobreClick();
    void txtcomOk();
    void txtcomCancel();
    void txtgoOk();
    void txtgoCancel();
    bool IsDisabledShortcut(int key, Qt::KeyboardModifiers modifiers) const;

    // Online game (chessdialogonline.cpp).
    /// Whether a command may run now; when not, the player hears why.
    bool MayRun(WindowCommand command) { return session.MayRun(command); }
    void DrawOfferReceived();
    /// The ending's sound and words, before the network is told.
    void HearEnd(const EndingNews &news);
    /// The ending's title and box, and the window's closing when the ending closes it; else,
    /// once the box is closed, what follows the ending (the new rating).
    void ShowEnd(const EndingNews &news);
    void mnureenviarClick();
    void mnuempateClick();
    bool IsOnline() const { return session.IsOnline(); }

    // The screen reader (chessdialogscreenreader.cpp).
    /// Names the squares, the clock and the status bar for screen readers, adds F10 and
    /// takes the "Leitor de tela" setting (or whether a screen reader runs).
    void LinkScreenReader();
    void SetScreenReaderMode(bool on);
    void mnuleitorClick();
    /// What the status bar shows: the last move's words, or other news.
    enum class StatusKind { Move, News };
    /// Shows `words` in the status bar, and names the bar by them for a screen reader, with
    /// "Última jogada: " before a move's.
    void ShowStatus(const QString &words, StatusKind kind);
    /// Shows a message in a box, and says it too unless a screen reader reads the box.
    void TellPlayer(const QString &caption, const QString &text);
    /// Asks a Sim/Não question in a box, and says it too, with the keys that answer it,
    /// unless a screen reader reads the box; true for "Sim".
    bool AskPlayer(const QString &caption, const QString &text, StartsOn startsOn);
    /// Runs `then` once the clips sounding or queued now have been heard, so that the screen
    /// reader (a text, a box it reads) never talks over them; after about fifteen seconds,
    /// longer than any announcement, it runs anyway, as a stuck sound device must not keep
    /// the player from the news.
    void AfterClips(std::function<void()> then, int waitsLeft = AfterClipsWaits);
    static constexpr int AfterClipsWaitMs = 50;
    static constexpr int AfterClipsWaits = 300;
    /// The letter echo of the entries, unless the screen reader echoes the keys itself.
    void EchoTyped(const QString &clipName);
    /// The clips that say an entry opened or closed, unless the screen reader says the
    /// focus moving there at the same moment.
    void SayFocusNews(const QString &clips);
    /// Frames the board's cursor square and gives it the screen reader's focus.
    void ShowCursor();
    /// Frames the cursor square of a position just put on the board, which its own words
    /// present (the greeting, a puzzle's position, an opened game's colour): a screen reader
    /// told now to read the square would talk over them, so it is told nothing, and any
    /// reading still waiting is dropped. It finds the square when it asks, and reads it at
    /// the next cursor key.
    void ShowCursorQuietly();
    /// After a dialog: makes the window active again and gives the focus to what takes the
    /// keys, the open entry or the board, so that a screen reader follows.
    void ReturnToBoard();
    /// The last move as the status bar shows it ("peão preto de C7 até C6").
    QString LastMoveInWords() const;

    // Files (chessdialogfiles.cpp).
    void mnuopenClick();
    void mnusaveClick();
    void mnusaveasClick();
    void mnusavetabClick();
    void SaveGame();
    void ReportFileError(const QString &text);

    // Games other programs read, and positions through the clipboard (chessdialogpgn.cpp).
    void mnuexportpgnClick();
    void mnuimportpgnClick();
    /// Puts the game of the PGN file `name` on the board to replay, or says why not.
    void ImportPgnFile(const QString &name);
    void mnucopyfenClick();
    void mnupastefenClick();

    // The offers answered by the opponent on line (chessdialogoffers.cpp).
    /// Adds "Pedir para voltar a jogada" (Ctrl+Z), "Aceitar voltar a jogada" (Ctrl+Shift+Z),
    /// "Recusar proposta" (Ctrl+Shift+X) and "Revanche" (Ctrl+R), and hears the session's
    /// rematch.
    void CreateOfferItems(QMenu *menu);
    void mnuvoltarClick();
    void mnuaceitarvoltaClick();
    void mnurecusarClick();
    void mnurevancheClick();
    /// The rematch was made: its game starts in a window of its own, and this one closes.
    void StartRematch(const OnlineSeat &next);

    // Draws by the laws of chess (chessdialogdraws.cpp).
    /// Adds "Pedir empate" (Ctrl+E), which claims a threefold repetition or the fifty moves.
    void CreateDrawClaimItem(QMenu *menu);
    void mnupedirempateClick();

    // The computer's strength (chessdialogcomputer.cpp).
    /// Adds "Nível do computador" and the thinking question, and applies the stored level
    /// and thinking time.
    void CreateComputerMenu(QMenu *menu);
    /// Sets the search depth and checks its menu item.
    void ApplyComputerLevel(int level);
    void mnunivelClick(int level);
    void mnupensandoClick();
    /// The outside engine failed: the player hears once that the computer plays on alone.
    void xadEngineFailure(const std::string &why);

    // The coach (chessdialogcoach.cpp).
    /// Adds "Sugerir jogada" (Ctrl+J) and "Por que essa jogada?" (Ctrl+Shift+J).
    void CreateCoachItems(QMenu *menu);
    void mnusugerirClick();
    void mnuporqueClick();
    /// Says the coach's move, and keeps it for "Por que essa jogada?".
    void SayCoachMove(const BoardState &asked, std::optional<CoachMove> move);

    // The clocks of a game with a time control (chessdialogclock.cpp).
    /// Adds "Avisos do relógio" to the speech menu.
    void CreateClockWarningsMenu(QMenu *menu);
    /// Adds "Relógio", the time control of a game against the computer.
    void CreateClockMenu(QMenu *menu);
    /// Marks the game's time control in "Relógio".
    void ShowClockChoice();
    /// Starts both clocks for a new game under the game's time control.
    void StartClocks();
    /// The label's figures, the warnings and the time-out, at each tick of the clock.
    void ShowAndCheckClock();
    /// F12: the clocks in words.
    void SayClock();
    /// The player's time passed a chosen threshold: a beep after what is being said, then
    /// the words for the screen reader.
    void WarnOfTime(int seconds);
    /// Hands a text to the screen reader once the clips queued before it have been heard.
    void SayTextAfterClips(const QString &text);
    /// The warnings count from the player's time as it is now.
    void ResetClockWarnings();
    void mnurelogioClick(int choice);
    void mnuavisoClick(int seconds, bool on);

    // Reviewing the game (chessdialogreview.cpp).
    /// Adds "Revisar a partida" (Ctrl+Shift+R).
    void CreateReviewItem(QMenu *menu);
    void mnurevisarClick();
    /// The board the keys and spoken questions go to: the review's while one is open.
    TChess &SpokenBoard();
    /// The keys of an open review; true when the key was one of them.
    bool ReviewKeyDown(int key, Qt::KeyboardModifiers modifiers);
    /// While a review is open no move is played on its board: says so and gives true.
    bool ReviewRefusesPlay();
    /// The analysis is done: the mistakes are found and their count is said.
    void ReviewAnalysed(const std::vector<EngineAnswer> &judged);
    /// How far the analysis has come, or what the review found and its keys.
    void SayReviewProgress();
    /// Says the next (step 1) or previous (step -1) mistake.
    void SayMistake(int step);
    /// Sets the review board to the position before the current mistake.
    void ShowMistakePosition();
    /// Plays and says the next move of the current mistake's better line on the review board.
    void PlayBetterLineMove();
    /// Ends the review (and its analysis): the keys go back to the game, as it was.
    void LeaveReview();
    /// Closes the review, if one is open, and gives the drawn board back to the game.
    void CloseReview();

    // Puzzles (chessdialogpuzzles.cpp).
    /// Adds "Exercícios": the next puzzle, a hint, the solution, starting again, the
    /// position again, the theme, the game's mistakes and the streak.
    void CreatePuzzleMenu();
    /// The puzzle trainer, made with the shipped puzzles on first use; none during a game
    /// on line (the player hears why).
    PuzzleTrainer *Puzzles();
    /// The command line asked for puzzles: the first one of `theme` (empty: any) opens; the
    /// record is kept on the server for `player` (a logged-in player's code), on this machine
    /// for 0.
    void StartPuzzles(const QString &theme, int player);
    /// The puzzle on the board; none (the player hears how to open one) when there is none.
    PuzzleSession *OpenPuzzle();
    void mnuproximoexercicioClick();
    void mnudicaClick();
    void mnusolucaoClick();
    void mnurecomecarClick();
    void mnuposicaoexercicioClick();
    void ChoosePuzzleTheme(const std::string &theme);
    /// "Aprender com os erros": from an analysed review, the game's big mistakes as
    /// puzzles; while going through them, the next one.
    void mnuaprendererrosClick();
    /// "Sequência": a new streak of puzzles.
    void mnusequenciaClick();
    /// The player goes to the file's rated puzzles: a streak going on ends, said, and the
    /// mistakes are left.
    void LeavePuzzleModes();
    /// A puzzle is about to take the board: true when no unfinished game against the
    /// computer is there, or the player chose to interrupt it.
    bool MayReplaceGameWithPuzzle();

    // The speech rate (chessdialogspeechrate.cpp).
    /// Adds "Velocidade" with its steps and applies the stored one.
    void CreateSpeechRateMenu(QMenu *menu);
    /// Sets the clips' tempo for a step and checks its menu item.
    void ApplySpeechRate(int step);
    void mnuvelocidadeClick(int step);

    GameWindowServices m_services;
    QMenu *m_editMenu = nullptr;
    QMenu *m_falaMenu = nullptr;
    QMenu *m_ferramentasMenu = nullptr;
    QAction *mnuguestempate = nullptr;
    QAction *mnuempate = nullptr;
    QAction *mnumodoedit = nullptr;
    QAction *mnumute = nullptr;
    QAction *mnuleitor = nullptr;
    QAction *mnucasa = nullptr;
    QAction *mnuautosave = nullptr;
    QAction *mnuforcar = nullptr;
    QAction *mnumodo[3] = {};
    QAction *mnunivel[12] = {}; ///< by level, 0 (beginner) to 11
    std::unique_ptr<MoveCoach> m_coach;
    /// The position the last suggestion was asked in, and the move suggested.
    std::optional<BoardState> m_coachPosition;
    CoachMove m_coachMove;
    /// The review open now, if any; the serial tells its analysis from an earlier one's.
    std::unique_ptr<ReviewSession> m_review;
    /// On this machine, or on the server for the logged-in player m_puzzlePlayer.
    std::unique_ptr<PuzzleRecord> m_puzzleRecord;
    int m_puzzlePlayer = 0;
    std::unique_ptr<PuzzleTrainer> m_puzzles; ///< made on first use
    /// Made with the trainer, whose session they open their puzzles in.
    std::unique_ptr<PuzzleStreak> m_streak;
    std::unique_ptr<MistakePractice> m_mistakePractice;
    int m_reviewSerial = 0;
    QList<QAction *> mnuvelocidade;
    QList<QAction *> mnurelogio;    ///< by TimeControlChoices
    QList<int> m_warningThresholds; ///< the chosen warnings, in seconds
    ClockWarner m_warner;
    QString m_caption = QStringLiteral("Zidodi");
    QString m_moveNews;          ///< " Check" / " Mate!" of the move being made
    bool m_closingByEnd = false; ///< an ending closes the window: nothing more to ask
    bool m_autoSave = false;     ///< every move saves the game ("Salvar automaticamente")
};
