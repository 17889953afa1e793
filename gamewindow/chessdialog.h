#pragma once

#include "chess.h"
#include "clockwarnings.h"
#include "gameclock.h"
#include "gametextfile.h"
#include "helpdialog.h"
#include "movecoach.h"
#include "onlinegame.h"
#include "pgngame.h"
#include "playerdialogs.h"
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
    /// The online game: its relay, its game pages' poll and queue, and its one ending.
    OnlineGame online;

    // Window state.
    /// The mode the command line started; an online game's progress is `online`'s.
    StartParameters::Mode gameMode = StartParameters::NoGame;
    QString opponentName = QStringLiteral("Computador");
    QString ownName;
    QString gameFileName;
    /// Both sides' clocks: the time left with a time control, the time used without.
    GameClock clock;
    quint32 lastMoveTick = 0;

    /// Whether the game is over: ended on line, or on the board (mate, no mating material).
    bool GameOver() const { return m_boardEnded || online.IsOver(); }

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
    /// Ends a replay: shows its result once, when it made a move.
    void EndReplay();
    /// Appends " Check" or " Mate!" to the status bar, also after the move's text.
    void AddMoveNews(const QString &news);
    /// The title: the caption, the player's colour and the game's state.
    void RefreshTitle();
    void xadMate();
    void xadCheck();
    void xadPromotion(Square to, char &piece);
    void mnuguestempateClick();
    /// Whether there is a game to resign or interrupt; when not, the player hears
    /// `noGameWords`, or that the game is over.
    bool MayEndGame(const QString &noGameWords);
    /// Ends a game against the computer (resigned, interrupted, lost or won on time) with
    /// its result said; the window stays open with the game on the board.
    void EndLocalGame(GameEnd end);
    void mnuwaitClick();
    void mnudesistirClick();
    bool FormCloseQuery();
    bool PlayerToMove() const;
    void StartGameClock();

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
    /// Plays a game record on the board, White's then Black's move of each line, with the
    /// engine playing neither side; promotions ask nothing and take the pieces given, in
    /// order (the board's own choice once they run out). The caller switches AutoPlay off.
    void ReplayRecord(const QStringList &lines, const QList<char> &promotions);
    void mnumanualClick();
    /// "Sobre": the program, its version, its licence and where its source is.
    void mnusobreClick();
    void txtcomOk();
    void txtcomCancel();
    void txtgoOk();
    void txtgoCancel();
    bool IsDisabledShortcut(int key, Qt::KeyboardModifiers modifiers) const;

    // Online game (chessdialogonline.cpp).
    /// Wires the online game to the board, the menus and the speech.
    void ConnectOnline();
    void StartOnline(const StartParameters &start);
    /// Whether a command may run now; when not, the player hears why.
    bool MayRun(WindowCommand command);
    /// Own-move step of an online game: the PLAY line with the player's used time, for a
    /// move the player made (never one replayed or opened from a file).
    void SendOwnMove(Square from, Square to);
    /// The move last made on the board, as the view marks it ("E2E4"; empty before any).
    QString LastMoveText() const;
    void ReceivePlay(const QString &move);
    void ReceivePromotion(const QStringList &args);
    void DrawOfferReceived();
    void ReceiveOpponentMoveFromServer(int from, int to, qint64 usedMs);
    /// The ending's sound and words, before the network is told.
    void HearEnd(const EndingNews &news);
    /// The ending's title and box, and the window's closing when the ending closes it.
    void ShowEnd(const EndingNews &news);
    void mnureenviarClick();
    void mnuempateClick();
    bool IsOnline() const { return gameMode == StartParameters::OnlineGame; }
    /// The draw offer once it is the player's turn: sent on line, explained against the
    /// computer.
    void OfferDraw();
    /// When the opponent's move from..to is a legal promotion, keeps it until its PROMOTION
    /// line brings the piece (the opponent stays to move meanwhile) and says so: true. False
    /// for any other move.
    bool AwaitOpponentPromotion(Square from, Square to);
    /// The server's clock of an online game replaces the local count.
    void ReceiveServerClock(const ClockReply &reading);
    void SayConnectionLost();

    // The screen reader (chessdialogscreenreader.cpp).
    /// Names the squares, the clock and the status bar for screen readers, adds F10 and
    /// takes the "Leitor de tela" setting (or whether a screen reader runs).
    void LinkScreenReader();
    void SetScreenReaderMode(bool on);
    void mnuleitorClick();
    /// Shows a message in a box, and says it too unless a screen reader reads the box.
    void TellPlayer(const QString &caption, const QString &text);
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
    /// Puts a game written by "Salvar..." back on the board.
    void OpenGameText(const GameText &game);
    void ReportFileError(const QString &text);

    // Games other programs read, and positions through the clipboard (chessdialogpgn.cpp).
    void mnuexportpgnClick();
    void mnuimportpgnClick();
    void mnucopyfenClick();
    void mnupastefenClick();
    /// Puts an imported game on the board, replaying it silently, as a reopened game is.
    void OpenPgnGame(const PgnGame &game);
    /// Sets a position and its state on the board as the start of a game, letting the
    /// computer answer when it is to move.
    void StartFromState(const BoardState &state);

    // Draws by the laws of chess (chessdialogdraws.cpp).
    /// Adds "Pedir empate" (Ctrl+E), which claims a threefold repetition or the fifty moves.
    void CreateDrawClaimItem(QMenu *menu);
    /// The board ended the game drawn: the game is over, and the player hears why.
    void xadDraw();
    /// A move made a draw claimable: the player hears it and how to claim it.
    void xadDrawClaimable(DrawReason reason);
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
    /// A side's time ran out: on line the server is asked to decide; against the computer
    /// the game ends here.
    void CheckTimeOut();
    /// The game against the computer ended on time, the player's (`playerLost`) or the
    /// computer's.
    void EndLocalGameOnTime(bool playerLost);
    /// The computer thinks for its share of its time left, within its level's budget.
    void ApplyComputerBudget();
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
    int m_reviewSerial = 0;
    QList<QAction *> mnuvelocidade;
    QList<QAction *> mnurelogio; ///< by TimeControlChoices
    /// The game's time control: the online game's own, or the one chosen for the computer.
    TimeControl m_timeControl;
    QList<int> m_warningThresholds; ///< the chosen warnings, in seconds
    ClockWarner m_warner;
    int m_levelBudgetMs = 0; ///< the computer's thinking budget of its level; 0 none
    QString m_caption = QStringLiteral("Zidodi");
    QString m_moveNews;               ///< " Check" / " Mate!" of the move being made
    QString m_gameState;              ///< how the game ended, for the title
    bool m_replaying = false;         ///< a game record is being played back onto the board
    QList<char> m_replayPromotions;   ///< the pieces the replayed promotions still take
    Square m_promotionAwaited = None; ///< where the opponent's promoted piece is to come
    bool m_boardEnded = false;        ///< the board ended the game (mate, no mating material)
    bool m_closingByEnd = false;      ///< an ending closes the window: nothing more to ask
    /// Where the opponent's pawn that waits for its promotion piece stands.
    Square m_promotionAwaitedFrom = None;
};
