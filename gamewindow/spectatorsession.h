#pragma once

#include "connectiontrouble.h"
#include "endingtexts.h"
#include "gameclock.h"
#include "heldpagepost.h"
#include "ktcomm.h"
#include "square.h"
#include "waitpacing.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class TChess;
struct WatchState;

/// The game a spectator watches, as the command line names it.
struct WatchedGame {
    int gameId = 0;
    /// The players' names; when the command line gives none, the relay's own name lines do.
    QString whiteName;
    QString blackName;
};

/// A game watched from the game window, without widgets: it reads the game's relay lines and
/// its state and clock from the spectators' page, plays both sides' moves on the board, which
/// says each of them, takes back a move the players agreed to take back, and tells the ending
/// in words once. It sends nothing for the game: its
/// only requests are reads and, when the spectator goes, the freeing of the seat. The window
/// passes it nothing but the keys that only look at the board.
///
/// Given a held poster, once the game so far is on the board its reads of the lines are
/// waiting reads, as the players' relay makes them: the server holds each until a line is
/// stored, so a move is heard as soon as it is played, and the next read follows at once from
/// after the last line taken. Reads that fail or are cut come again at once, then after
/// growing pauses; a server that answers them at once with nothing is read no faster than
/// the poll interval (WaitPacing), and one that refuses the wait is polled.
class SpectatorSession : public QObject {
    Q_OBJECT
public:
    /// Reads through `post` from the site host `siteUrl` every `readIntervalMs`; `now` is the
    /// system's millisecond count, for the clocks.
    SpectatorSession(TChess &board, std::function<quint32()> now, PagePoster post,
                     const QString &siteUrl, int readIntervalMs, QObject *parent = nullptr);
    ~SpectatorSession() override;

    /// Makes the reads of the lines waiting reads posted through `post`, held by the server up
    /// to `waitSeconds`; before Start.
    void SetHeldPoster(HeldPoster post, int waitSeconds);
    /// Starts watching: the board takes the start position with no side of its own, and the
    /// game is read from its first line; the moves already played are put on the board
    /// without a word, and then who plays and whose turn it is are said.
    void Start(const WatchedGame &game);
    /// One read of the new lines, and of the state and clock every few reads or when the lines
    /// end the game or the server says it has news. With waiting reads it starts the next
    /// one, unless one is held already.
    void ReadTick();
    /// The spectator goes: reading stops and the seat is freed on the server.
    void Leave();

    /// What a spectator hears for every command that would play or send.
    static QString RefusalWords();

    const WatchedGame &Game() const { return m_game; }
    bool Over() const { return m_over; }
    /// How the game ended, for the title; empty while it goes on.
    const QString &EndState() const { return m_endState; }
    /// Both clocks as the server keeps them, counted on between readings.
    const GameClock &Clock() const { return m_clock; }
    /// Whether the server's clock has been read at least once.
    bool ClockRead() const { return m_clockRead; }
    QTimer &ReadTimer() { return m_timer; }
    /// Whether a waiting read is held by the server now.
    bool Holding() const { return m_holding; }
    /// Whether the server refused the wait, so that the lines are polled.
    bool WaitRefused() const { return m_waitRefused; }

    /// Reads of the lines between two reads of the state and clock.
    static constexpr int ReadsPerStateRead = 5;
    /// How long reads may fail before the spectator hears that the connection is lost.
    qint64 TroubleAfterMs = ConnectionTrouble::DefaultAfterMs;

    // Reports for the window.
    /// A move was made on the board.
    std::function<void(Square from, Square to)> OnMoveMade;
    /// Words for the screen reader.
    std::function<void(const QString &text)> OnSayText;
    /// The game ended: the words said, once.
    std::function<void(const QString &words)> OnEnded;
    /// The server's clock reading replaced the local count.
    std::function<void()> OnClockReading;

private:
    /// Whether the next read of the lines may be a waiting read.
    bool MayHold() const;
    /// Posts the next read of the lines as a waiting read.
    void Hold();
    /// The waiting read `id` ended with `reply`.
    void HeldReadEnded(int id, const TPageReply &reply);
    /// Ends the waiting read held now, unheard.
    void DropHeldRead();
    /// Takes the lines of a relay reply; false for a reply that holds none (an error page).
    bool TakeLines(const TPageReply &reply);
    /// The next read in `pauseMs`, unless the game is over.
    void ReadAfter(int pauseMs);
    /// Reads the lines from the next position on; false when the read failed.
    bool ReadLines();
    /// Reads the state and the clock.
    void ReadState();
    void TakeState(const WatchState &state);
    /// Acts on the received lines in order; a promotion waits for its piece's line.
    void HandleLines();
    /// Acts on one line (not a promoting move); false when it cannot yet.
    void Act(const QString &line);
    /// Plays the move of a PLAY line; a promotion takes the piece of the sender's PROMOTION
    /// line among `rest`, and waits (false) until that line has come.
    bool PlayMove(int sender, const QString &move, QStringList &rest);
    /// Acts on a line that asks or answers for a move to be taken back, from `sender`.
    void ActOnTakeback(int sender, const std::string &command);
    /// Takes the last move back on the board, as the players' windows do; says so once the
    /// game so far is on the board.
    void TakeBackLastMove();
    /// Tells the ending, once, and stops reading; `state` is the title's word for it.
    void EndWith(const QString &words, EndingWord state = EndingWord::ResultState);
    /// The name of a side, from the command line or the relay.
    QString NameOf(bool white) const;
    /// The words said once the game is on the board: who plays, and whose turn it is.
    QString StartWords() const;
    /// A read of the lines answered with a status other than 200: a refusal of the spectators'
    /// page is said, and one for good stops the watching; any other is a failed read.
    void NoteReadRefused(const TPageReply &reply);
    /// A read of the lines worked or failed: the connection's loss and return are said once.
    void NoteConnection(bool worked);
    /// Says a refusal of the server's, once.
    void SayRefusal(const TPageReply &reply);
    void Say(const QString &text);
    void HookBoard();

    TChess &m_board;
    std::function<quint32()> m_now;
    PagePoster m_post;
    QString m_siteUrl;
    QTimer m_timer;
    WatchedGame m_game;
    GameClock m_clock;
    bool m_clockRead = false;
    long long m_received = 0; ///< relay lines received so far
    QStringList m_waiting;    ///< received lines not acted on yet, in relay order
    bool m_caughtUp = false;  ///< the lines played before the spectator came are on the board
    /// The player (0 white, 1 black) whose request to take back its last move waits for the
    /// other's answer.
    std::optional<int> m_takebackAsker;
    /// The board is being set again without its last move: no move is played now.
    bool m_rebuilding = false;
    bool m_over = false;
    QString m_endState;
    bool m_reading = false;
    int m_readsSinceState = 0;
    int m_intervalMs;
    QString m_refusalSaid;
    HeldPoster m_heldPost;
    int m_waitSeconds = 0;
    bool m_waitRefused = false;
    bool m_holding = false;
    /// The number of the last waiting read, so that a late reply to a dropped one is ignored.
    int m_heldId = 0;
    std::function<void()> m_cutHeld;
    quint32 m_heldSince = 0;
    WaitPacing m_pacing;
    ConnectionTrouble m_trouble;
    quint32 m_troubleTick = 0; ///< the tick of the last read noted
    qint64 m_troubleMs = 0;    ///< the time summed over the reads noted
};
