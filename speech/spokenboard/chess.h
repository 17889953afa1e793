#pragma once

#include "boarddirection.h"
#include "chessbrd.h"
#include "moveannouncement.h"
#include "moverecords.h"
#include "openingbook.h"
#include "speaker.h"
#include "squarepointer.h"
#include "ticksource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>
#include <string>

/// The accessible board: the rules board plus everything a blind player needs to play it.
/// Every move carried out on it, whoever made it, is said and written to the move records; a
/// keyboard cursor walks the squares and answers spoken questions about the position; games
/// start here, and the computer's reply comes from the opening book or the engine.
///
/// It draws nothing and owns no window: the window passes keys to KeyDown, may attach a
/// SquarePointer so the mouse pointer follows the cursor, and shows the piece menu.
class TChess : public TChessBrd {
public:
    /// Takes ownership of the speaker, which all spoken output goes to, and of the tick
    /// source that times moves and varies the book's choice. Speech starts muted; the cursor
    /// starts on e7 without being said.
    explicit TChess(std::unique_ptr<Speaker> speaker,
                    std::unique_ptr<TickSource> ticks = std::make_unique<SystemTickSource>());
    ~TChess() override;

    // --- Speech settings ----------------------------------------------------------------

    /// The speaker this board talks through; the window says its own clips through it too.
    Speaker &Speech() { return *m_speaker; }

    /// One mute flag for every board of the program: when set, the boards queue nothing
    /// except where a query says otherwise (SpeakPieces). A new game clears it.
    static bool SpeechMuted() { return s_speechMuted; }
    static void SetSpeechMuted(bool muted) { s_speechMuted = muted; }

    /// How moves are said; modoalgebrico unless changed.
    TModeSpeak ModoSpeak() const { return m_modoSpeak; }
    void SetModoSpeak(TModeSpeak mode) { m_modoSpeak = mode; }

    /// When an empty square is described, also say its colour (on by default).
    bool SpeakSqquare() const { return m_speakSqquare; }
    void SetSpeakSqquare(bool value) { m_speakSqquare = value; }

    /// The screen reader says the cursor square (the board's view shows it where the cursor
    /// is), so the cursor queues no clip of its square; everything else is still said. Off
    /// by default.
    bool ScreenReaderSaysCursor() const { return m_screenReaderSaysCursor; }
    void SetScreenReaderSaysCursor(bool value) { m_screenReaderSaysCursor = value; }

    /// The local player has the black pieces (off by default).
    bool PlayBlack() const { return m_playBlack; }
    void SetPlayBlack(bool value) { m_playBlack = value; }

    /// After the player's move, and when a game starts, the computer answers when it is its
    /// turn (on by default).
    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool value) { m_autoPlay = value; }

    // --- Move announcement and records --------------------------------------------------

    /// Builds the move's words, writes it to the records and, unless muted, says it as a
    /// protected announcement opened by "jogar.wav". Called for every move carried out.
    void AnnounceMove(Square from, Square to);

    /// Says the last move again, unless muted.
    void RepeatLastMove();

    /// Short text of the last move announced ("peão branco de E2.wav até E4.wav").
    const QString &OldStringPlay() const { return m_oldStringPlay; }
    /// Clips of the last move announced, without the opening "jogar.wav".
    const QString &LastSpokenMove() const { return m_lastSpokenMove; }
    /// The game as text, one line per move number ("E2E4 E7E5", the last maybe "G1F3").
    const QStringList &PartidaTexto() const { return m_partidaTexto; }
    /// Header entries of the game, then one entry per move.
    const QList<MoveLogEntry> &MoveLog() const { return m_moveLog; }
    /// Milliseconds each move took, one per move.
    const QList<qint64> &MoveTimes() const { return m_moveTimes; }
    /// Puts back move times kept aside, as when a game is replayed or reopened.
    void SetMoveTimes(const QList<qint64> &times) { m_moveTimes = times; }
    /// The position before the move being announced.
    const std::string &PrevPosition() const { return m_prevPosition; }
    /// Tick count when the current move began.
    quint32 MoveStartTick() const { return m_moveStartTick; }

    // --- Keyboard cursor ------------------------------------------------------------------

    /// Handles one key: arrows, Home, End, Page Up/Down, Space, Enter and the letters R D C
    /// B T P A S L, each with no modifier, exactly Shift or exactly Ctrl as the key table
    /// says. Returns false, doing nothing, for other keys and other modifier combinations.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    /// The cursor square, 1 = a8 .. 64 = h1; a view may mark it.
    int RealPosition() const { return m_realPosition; }
    /// Moves the cursor to a square 1..64 (anything else is ignored), says it, raises
    /// OnMoveRealPos and points the mouse pointer at it when a pointer is attached.
    void SetRealPosition(int n);
    /// Says the cursor square, then raises OnMoveRealPos.
    void CursorMoved();
    /// True while StartNewGame puts the cursor on the player's first square, silently: the
    /// greeting says that the game started, and a view has no screen reader read the square.
    bool PlacingStartCursor() const { return m_placingStartCursor; }
    /// Says the cursor square, unless muted or left to the screen reader.
    void SpeakCursor();
    /// The clips of a square: its piece and colour, or the square and its colour.
    QString DescribeSquare(int n) const;

    /// One step of the cursor; at the edge it stays and "finaltabuleiro.wav" and the square
    /// are said.
    void CursorLeft();
    void CursorRight();
    void CursorUp();
    void CursorDown();
    void CursorUpLeft();
    void CursorUpRight();
    void CursorDownLeft();
    void CursorDownRight();
    /// Jumps of the cursor within its rank or file; they always say the square, even when
    /// the cursor is already there.
    void CursorRowStart();
    void CursorRowEnd();
    void CursorFileTop();
    void CursorFileBottom();

    // --- Spoken questions -------------------------------------------------------------------

    /// Moves the cursor to the next square holding exactly this letter, wrapping to a8;
    /// nothing when the letter is nowhere on the board.
    void FindPiece(char letter);
    /// Says every piece from the cursor to the edge in a direction, nearest first.
    void ListLine(Direction direction);
    /// The clips of the pieces that the piece under the cursor reaches, of both colours.
    QString SeenFromCursor() const;
    /// Enter: says what the piece under the cursor reaches, or in words that it reaches
    /// nothing, so that the key is never met with silence.
    void SayWhatTheCursorReaches();
    /// Says which pieces reach the cursor square, with their colour and square.
    void SeeingCursor();
    /// Says every piece of one colour, even when speech is muted.
    void SpeakPieces(bool white);
    /// Says the cursor square and its colour, whatever stands on it.
    void SpeakCursorSquare();
    /// Hands the screen reader the opening the game's moves so far belong to, or a sentence
    /// saying that none is known (F11).
    void SpeakOpeningName();

    // --- Moves ----------------------------------------------------------------------------

    /// Space bar: picks up the piece under the cursor, or drops the piece picked up on the
    /// cursor square; after a move, the computer answers when it is its turn.
    void PickOrDrop();
    /// Shift+Space: says "vocesoltou.wav" and the cursor square and lets go of the piece.
    void CancelPickUp();
    /// The square of the piece picked up, None when nothing is.
    Square PickedSquare() const { return m_pickedSquare; }
    /// Plays a move typed as text ("E2E4"; blanks and control characters are dropped, case
    /// does not matter) for either side; other texts are ignored.
    void PlayMoveText(const QString &text);
    /// Moves the cursor to a square typed as text ("d5"): false, and the cursor left where it
    /// is, when the text names no square.
    bool GoToSquare(const QString &text);

    // --- Games ----------------------------------------------------------------------------

    /// A new game from the start position: empties the records, writes the header entries,
    /// puts the cursor on the player's king pawn, clears the mute flag, greets the player and
    /// lets the computer move first when it has White.
    void StartNewGame();
    /// Starts playing from a position (or "init"/"newgame") with the given side to move, as
    /// move 1 with castling where the placement allows it and records of its own (the log
    /// holds only its header entries); the computer answers when it is to move; then the
    /// cursor square is said.
    void StartFromPosition(const std::string &position, bool whiteToMove);
    /// Opens a binary game file: replaces the move log, sets its last position and the
    /// player's colour, and says the colour. Returns false with the board and the log
    /// unchanged when the file is missing (*error empty) or is not a game file (*error holds
    /// a message for the player).
    bool LoadGameFile(const QString &fileName, QString *error = nullptr);
    /// Ctrl+S: writes the position to "chess.txt" in the home folder and tells the screen
    /// reader "Jogo salvo" (or that it could not).
    void SaveTestPosition();
    /// Ctrl+L: starts from the position in "chess.txt" in the home folder, telling the screen
    /// reader "jogo carregado"; nothing when the file is missing, and a message for the
    /// screen reader when it holds no position.
    void LoadTestPosition();

    // --- Board set-up ---------------------------------------------------------------------

    /// Empties the cursor square.
    void ClearCursorSquare();
    /// Empties the whole board.
    void ClearBoard();
    /// Fills PieceMenu with the twelve piece captions and raises OnPieceMenuPopup, so the
    /// window shows them at the screen's top left.
    void BuildPieceMenu();
    /// Captions of the piece menu, "Peão Branco" .. "Rei Preto".
    const QStringList &PieceMenu() const { return m_pieceMenu; }
    /// Puts the piece a menu caption names on the cursor square; an accelerator "&" in the
    /// caption is ignored and a caption naming no piece does nothing.
    virtual void PieceMenuClick(const QString &caption);

    // --- Opening book and the computer's reply --------------------------------------------

    /// Reads the book built into the program.
    void LoadOpeningBook();
    /// The openings read.
    const OpeningBook &Book() const { return m_book; }
    /// The game so far is a beginning of opening i (from 0).
    bool BookMatches(qsizetype i) const;
    /// The book may be used in this game (set by StartNewGame when AutoPlay is on).
    bool BookAllowed() const { return m_bookAllowed; }
    void SetBookAllowed(bool value) { m_bookAllowed = value; }
    /// Name of the opening last chosen; kept between games.
    const QString &OpeningName() const { return m_openingName; }
    /// Switches the engine off for both sides; then, when AutoPlay is on and the computer is
    /// to move, plays a book move or switches the engine on for the computer's side.
    void ComputerReply();

    // --- Window hooks -----------------------------------------------------------------------

    /// Attaches what moves the mouse pointer (nullptr detaches it); not owned.
    void SetSquarePointer(SquarePointer *pointer) { m_pointer = pointer; }

    /// Raised for every move carried out; at that moment OldStringPlay still holds the
    /// previous move's text.
    TMoveEvent OnOkMove;
    /// Raised each time the cursor is set through SetRealPosition.
    TNotifyEvent OnMoveRealPos;
    /// Raised when a game starts on the board (a new game, a game from a position, a game
    /// file), with its records in place and before the computer's first answer.
    TNotifyEvent OnGameStart;
    /// Raised when a dropped move was refused (also when muted).
    TNotifyEvent OnNotMove;
    /// Raised by BuildPieceMenu: the window shows PieceMenu and passes the chosen caption to
    /// PieceMenuClick.
    TNotifyEvent OnPieceMenuPopup;

protected:
    /// Raises OnCheck, then says "check.wav" as a protected announcement.
    void DoCheck(Square oldSq, Square newSq) override;
    /// Says "mate.wav deitou.wav", then raises OnMate.
    void DoMate(Square oldSq, Square newSq) override;
    /// Says what the pawn became ("promook.wav db.wav"), as a protected announcement after
    /// the move's, and adds it to the move's text and to the repeated move.
    void Promoted(Square sq) override;

private:
    void MoveMade(Square oldSq, Square newSq);
    void WriteRecords(Square from, Square to, bool whiteMoved);
    /// Empties the records for a game that starts now, and heads the log with the date and
    /// the player's colour ("0" black, "1" white).
    void StartRecords();
    /// Says a clip sequence unless muted.
    void Say(const QString &clips, bool interruptible);
    void Step(Direction direction);
    /// Drops the piece picked up on the cursor square.
    void DropPickedPiece();
    /// Plays a book move; false when the text is no move or the board refuses it.
    bool PlayBookMove(const QString &text);
    /// The record agrees with the board that the computer is to move.
    bool RecordShowsComputerToMove() const;

    static inline bool s_speechMuted = true;

    // Declared first so that it is destroyed last: everything else may still speak.
    std::unique_ptr<Speaker> m_speaker;
    std::unique_ptr<TickSource> m_ticks;
    SquarePointer *m_pointer = nullptr;

    TModeSpeak m_modoSpeak = modoalgebrico;
    bool m_speakSqquare = true;
    bool m_screenReaderSaysCursor = false;
    bool m_placingStartCursor = false;
    bool m_playBlack = false;
    bool m_autoPlay = true;
    bool m_bookAllowed = false;

    QString m_oldStringPlay;
    QString m_lastSpokenMove;
    QStringList m_partidaTexto;
    QList<MoveLogEntry> m_moveLog;
    QList<qint64> m_moveTimes;
    std::string m_prevPosition;
    std::string m_startPosition;
    /// The game's record starts from the start position, so that openings can fit it.
    bool m_recordFromInitialPosition = true;
    quint32 m_moveStartTick = 0;

    int m_realPosition = E7;
    Square m_pickedSquare = None;
    QStringList m_pieceMenu;

    OpeningBook m_book;
    QString m_openingName;
};
