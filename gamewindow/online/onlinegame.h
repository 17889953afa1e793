#pragma once

#include "gameending.h"
#include "ktcomm.h"
#include "requestqueue.h"
#include "timecontrol.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

struct ClockReply;
struct GameReply;
namespace RelayLine {
struct Received;
}

/// The window's commands whose use depends on the online game.
enum class WindowCommand {
    OpenFile,        ///< "Abrir..."
    Replay,          ///< "Visualizar as jogadas"
    ImportPgn,       ///< "Importar PGN..."
    PasteFen,        ///< "Colar posição (FEN)"
    LoadPosition,    ///< Ctrl+L: the position saved in chess.txt
    OfferDraw,       ///< "Sugerir empate..."
    AcceptDraw,      ///< "Aceitar convite de empate"
    ResendMove,      ///< "Reenviar jogada"
    ForceServerRead, ///< "Forçar leitura no site"
};

/// Who plays the online game and where it is kept, as the command line gives them.
struct OnlineSeat {
    int playerNumber = 0; ///< 0 white (invited), 1 black (accepted)
    int gameId = 0;
    QString relayFileName; ///< "1234.txt"
    int ownCode = 0;
    int opponentCode = 0;
    QString ownName;
    QString opponentName;
    /// The time control agreed at the invitation; none for a game without a clock.
    TimeControl control;
    /// Whether the game is rated ("valendo rating").
    bool rated = false;
};

/// One online game: the relay component, the game pages' poll and its request queue, and
/// the game's state from its start to its one ending. The window wires it to the board, the
/// menus and the speech; everything the game sends goes through here, so nothing is sent
/// that the player did not play, and nothing after the game is over.
class OnlineGame : public QObject {
    Q_OBJECT
public:
    enum State { NotStarted, Live, Over };

    /// A game that posts through `post` to the site host and the game host.
    OnlineGame(PagePoster post, const QString &siteUrl, const QString &gameUrl, int relayIntervalMs,
               QObject *parent = nullptr);

    /// Starts the game: the game pages are read every 5 s (with a clock, the clock page
    /// too), and black's window writes the players' names.
    void Start(const OnlineSeat &seat);
    /// Begins reading the relay every interval, and with a clock the clock page at once:
    /// called once the board has started the game, so that what is read lands on it.
    void BeginReading();
    const OnlineSeat &Seat() const { return m_seat; }
    State GameState() const { return m_state; }
    bool IsLive() const { return m_state == Live; }
    bool IsOver() const { return m_state == Over; }
    bool PlayerWhite() const { return m_seat.playerNumber == 0; }
    /// How the game ended; nothing while it has not.
    std::optional<GameEnd> Ending() const { return m_end; }

    /// Why the command may not run now, in words for the player; empty when it may.
    QString Refusal(WindowCommand command) const;

    /// The player's own move, just made on the board, with the player's used time after it:
    /// written to the relay while the game is live, and remembered for "Reenviar jogada".
    void SendOwnMove(const QString &move, qint64 usedMs);
    /// The player's promotion choice on square 1..64.
    void SendPromotion(int square, char piece);
    /// The player's draw offer.
    void SendDrawOffer();
    /// The player asks to take back their own last move.
    void SendTakebackRequest();
    /// The player's answer to the opponent's request to take back its last move.
    void SendTakebackAnswer(bool accepted);
    /// Reads the server's clock now (a game with a clock): after a move was taken back.
    void ReadClockNow();
    /// A side's time shows none left: the server is asked to record the time-out, and
    /// decides by its own clock; its answer comes as the game pages' code 150 with the
    /// reason "tempo". Asked once for each reading of the server's clock.
    void ClaimTimeOut(bool whiteRanOut);
    /// "Reenviar jogada": the player's own last move and its used time go to the game pages
    /// with the position, through the queue, at once.
    void QueueResend(const QString &encodedPosition);

    /// Ends the game for `end`, once: the first ending wins and later ones change nothing.
    /// Stops reading the relay and polling the game pages (queued requests still go out,
    /// unless the server ended the game), writes the closing line or page the ending calls
    /// for, records the result with the server when this window is the one to, and tells
    /// the window (OnHear before anything is sent, OnShow from the event loop after). True
    /// when it ended now.
    bool End(GameEnd end, const QString &serverResult = {});

    /// One tick of the game pages' poll (the timer's event).
    void GamePollTick();

    /// The board has completed a move: the received lines that waited for it are acted on,
    /// from the event loop.
    void MoveComplete();
    /// Whether the line being acted on is one of those the relay held when this window first
    /// read it: a window started again in the middle of a game puts the game back on the
    /// board from them, and a request among them may have been answered already.
    bool CatchingUp() const { return m_catchUpLeft > 0; }

    /// The relay component, the game pages' timer and queue, and the bytes counted.
    TKTComm &Relay() { return m_relay; }
    QTimer &GamePollTimer() { return m_gamePoll; }
    const TRequestQueue &Queue() const { return m_queue; }
    qint64 ByteCount() const { return m_byteCount; }

    /// The game pages' poll period, and while requests wait.
    static constexpr int GamePollMs = 5000;
    static constexpr int GamePollBusyMs = 2000;
    /// The game pages' poll period while the relay's waiting reads are held: their news
    /// (a result, a time-out, an interruption, a resent move) has the pages read at once,
    /// and this poll is only a fallback.
    static constexpr int HeldGamePollMs = 60000;
    /// How soon after a move the server's clock runs for the side to move: a reading that
    /// shows none running then is made again after this.
    static constexpr int ClockStartsWithinMs = 3000;

    // What the window does for the game.
    /// Plays the opponent's move from a relay PLAY line ("E7E5").
    std::function<void(const QString &move)> OnOpponentMove;
    // Lines of this seat found on the relay before this window wrote a line of its own: the
    // seat's earlier window wrote them (this one was started again to go on with the game).
    /// The earlier window's move.
    std::function<void(const QString &move)> OnOwnEarlierMove;
    /// The earlier window's promotion piece (the PROMOTION line's arguments).
    std::function<void(const QStringList &args)> OnOwnEarlierPromotion;
    /// The earlier window asked to take back the player's last move.
    std::function<void()> OnOwnEarlierTakebackRequest;
    /// The earlier window answered the opponent's request to take back its move.
    std::function<void(bool accepted)> OnOwnEarlierTakebackAnswer;
    /// The lines the relay held when this window first read it have all been acted on.
    std::function<void()> OnCaughtUp;
    /// Plays the opponent's move from the game pages, with the opponent's used time.
    std::function<void(int from, int to, qint64 usedMs)> OnServerMove;
    /// Puts the opponent's promoted piece on the board (the PROMOTION line's arguments).
    std::function<void(const QStringList &args)> OnPromotion;
    /// The opponent offers a draw.
    std::function<void()> OnDrawOffer;
    /// The opponent asks to take back its last move.
    std::function<void()> OnTakebackAsked;
    /// The opponent answered the player's request to take back a move.
    std::function<void(bool accepted)> OnTakebackAnswered;
    /// A message from the game pages for the screen reader.
    std::function<void(const QString &text)> OnServerMessage;
    /// The ending's sound and spoken words, before anything is sent.
    std::function<void(const EndingNews &news)> OnHear;
    /// The ending's title, box and closing, once the closing line or page is sent.
    std::function<void(const EndingNews &news)> OnShow;
    /// A queued request failed: the box "Ocorreu um erro no envio das informações...".
    std::function<void(const QString &caption, const QString &text)> OnSendFailed;
    /// The relay has failed for a while, or works again after that: the words to say.
    std::function<void(const QString &words)> OnConnectionNews;
    /// The game's clock as the server keeps it (games with a clock only).
    std::function<void(const ClockReply &reading)> OnServerClock;
    /// True while the board is still carrying out a move (announcing it, testing for mate
    /// or a draw): its ending, when it has one, is not known to the window yet.
    std::function<bool()> MoveUnderWay;

private:
    void Receive(const QString &text);
    /// Acts on the received lines in order while no move is under way on the board.
    void HandleReceived();
    /// Acts on one received line.
    void Act(const QString &line);
    /// The lines of the relay's first read have all been acted on.
    void CaughtUp();
    /// Acts on a line of this seat's earlier window.
    void ActOnEarlierLine(const RelayLine::Received &line);
    /// Tells the player of lines the server did not take; a game the server closed ends.
    void LinesRefused(const std::vector<RefusedRelayLine> &refused);
    void ResendOwnLine();
    void PollServer();
    /// Reads the server's clock page, for a game with a clock; the reading, when one came.
    std::optional<ClockReply> ReadClock();
    /// Reads the server's clock after lines arrived through held reads, which the game pages'
    /// slow poll would read only much later, and again if no clock ran yet.
    void ReadClockAfterLines(bool again);
    void HandleReply(const GameReply &reply);
    QString PostRequest(const QString &item);
    /// Posts a game page through the window's client.
    TPageReply PostGamePage(const char *page, const QString &body);
    /// Writes the ending's closing line or page, and records the result when this window is
    /// the one to.
    void SendEnding(GameEnd end);
    void RecordResult(int winnerCode, int reporterCode);
    /// Writes the resignation now: the window closes right after.
    void WriteResignationNow();
    /// Hands the ending to OnShow from the event loop, once the relay has written the lines
    /// given, waiting `ticksLeft` more ticks at most.
    void ShowOnceWritten(const EndingNews &news, int ticksLeft);
    static constexpr int ShowWaitTicks = 50;
    static constexpr int ShowWaitTickMs = 100;

    PagePoster m_post;
    QString m_siteUrl;
    QString m_gameUrl;
    TKTComm m_relay;
    QTimer m_gamePoll;
    TRequestQueue m_queue;
    OnlineSeat m_seat;
    State m_state = NotStarted;
    std::optional<GameEnd> m_end;
    bool m_resultRecorded = false;
    bool m_ticking = false; ///< a game-page tick waits on the network
    qint64 m_byteCount = 0;
    QString m_ownLastMove; ///< the player's last move, for "Reenviar jogada"
    qint64 m_ownLastUsed = 0;
    bool m_timeOutClaimed = false; ///< since the last reading of the server's clock
    QStringList m_unhandled;       ///< received lines not yet acted on, in relay order
    bool m_handling = false;       ///< HandleReceived is acting on a line
    /// This window has written a line of the game: the seat's lines read after it are its
    /// own, read back.
    bool m_wroteLine = false;
    bool m_relayRead = false; ///< the relay has brought lines since this window began
    bool m_beginning = false; ///< BeginReading reads the relay, and the clock right after
    /// The lines of the relay's first read not yet acted on.
    qsizetype m_catchUpLeft = 0;
};
