#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <utility>
#include <vector>

/// A request the relay client should make next.
struct RelayRequest {
    enum class Kind { Nothing, Write, Read };
    Kind kind = Kind::Nothing;
    /// The number its reply must carry; a reply with another number is stale and ignored.
    int id = 0;
    /// Write: the line, in wire form, exactly as the relay will store it.
    QString line = {};
    /// Read: the first line number asked for.
    qsizetype from = 0;
};

/// How the server answered a write.
enum class RelayWriteReply {
    Stored,      ///< "OK": the line is in the relay
    Answered,    ///< another page without an error: the line may be stored, the read-back says
    Malformed,   ///< 400: this line can never be stored
    GameClosed,  ///< 409 saying the game is closed (or giving no reason): no line can be stored
    LineRefused, ///< 409 refusing this line alone (a repeated move, an offer out of place)
    NoAnswer,    ///< no reply, a cut reply or an error page: the line may or may not be stored
};

/// How a 409 counts, by the reason the server gave with it (empty when it gave none): a
/// reason that closes the game closes it, any other refuses the one line it answers.
RelayWriteReply ConflictReply(const QString &reason);

/// Why a line given to the outbox will never reach the relay.
enum class RelayLineRefusal {
    Malformed,   ///< the server refused the line itself
    GameClosed,  ///< the game takes no more lines
    NotStored,   ///< the server kept answering without storing it
    LineRefused, ///< the server refused this line for itself; the lines after it go on
};

/// A line the outbox gave up, in wire form, with the reason.
struct RefusedRelayLine {
    QString line;
    RelayLineRefusal reason;
    /// The server's own reason for a line it refused for itself, as it gave it.
    QString serverReason = {};
};

/// The relay client's bookkeeping, with no network and no timer: the lines given to be
/// written, the lines read back, and the choice of the next request.
///
/// Lines are kept in wire form and written one at a time in the order given. A line counts
/// as stored when the server answers "OK", or when a read-back shows it. After a write whose
/// outcome is unknown the relay is read back before anything else is written; the line is
/// written again only when a read-back that reaches the relay's end does not show it, so a
/// line whose reply alone was lost is never stored twice. Refusals that no retry can mend end
/// the line and are reported: a line refused for itself ends alone and the next goes on,
/// while a game the server closed ends every line; a session the server ended stops
/// everything.
///
/// The owner drives it in rounds (one per timer tick or per batch of new lines): it calls
/// `BeginRound`, then asks `Next` and makes each request until `Next` says nothing is left.
/// Within a round each line is written at most once and a failed request ends the round.
class RelayOutbox {
public:
    /// Takes a line to be written after every line given before it.
    void Give(const QString &line);
    /// Starts a round; `poll` asks for a read of new lines even when no write is in doubt.
    void BeginRound(bool poll);
    /// The next request of the round, marked as waiting for its reply; nothing while another
    /// request of the round waits, once the round is over, or when nothing is due.
    RelayRequest Next();
    /// The last line given, written out of turn while another request waits (a window about
    /// to close cannot wait for it); nothing when that line is being written, in doubt, or
    /// already out of turn.
    RelayRequest NextUrgent();

    /// The reply to write request `id`; `serverReason` is the reason a refusal gave.
    void WriteAnswered(int id, RelayWriteReply reply, const QString &serverReason = {});
    /// The reply to read request `id`: the relay's lines from the asked line number on
    /// (none when the relay holds no more).
    void ReadAnswered(int id, const QStringList &lines);
    /// Read request `id` got no usable reply.
    void ReadFailed(int id);
    /// The server refused a request for want of a live session: nothing is sent any more.
    void EndSession();

    /// Every line read so far, in relay order, in wire form.
    const QStringList &Received() const { return m_received; }
    /// Lines given that are not known to be stored and not given up.
    int Waiting() const { return static_cast<int>(m_pending.size()); }
    /// Whether the server ended the session.
    bool SessionEnded() const { return m_sessionEnded; }
    /// Whether the server said the game takes no more lines.
    bool GameClosed() const { return m_gameClosed; }
    /// Whether a round started now would write a line at once: one given waits for its
    /// first write and no write is in doubt. After a failed round it is false, so that a
    /// server that is down is not asked again before the next tick.
    bool HasLineToWriteNow() const;
    /// Whether the line that request `id` wrote is still not known to be stored.
    bool StillPending(int id) const;
    /// The lines given up since the last call, in the order they were given up.
    std::vector<RefusedRelayLine> TakeRefused() { return std::exchange(m_refused, {}); }

    /// How many reads in a row may bring lines yet settle no doubt in one round; further
    /// reads are left to the next round, so a relay that never ends cannot hold a round.
    static constexpr int MaximumReadsWithoutProgress = 4;
    /// How often the server may answer a write of a line it then does not hold before the
    /// line is given up.
    static constexpr int MaximumUnstoredAnswers = 3;

private:
    enum class LineState { Waiting, Writing, InDoubt };
    /// A line given and not yet known stored.
    struct Pending {
        QString line;
        int serial = 0;
        LineState state = LineState::Waiting;
        /// The write request waiting for its reply, while Writing.
        int request = 0;
        /// While InDoubt: the first request number made after the write's reply; a read
        /// from then on that reaches the relay's end settles the doubt.
        int doubtSince = 0;
        /// While InDoubt: whether the server answered the write with a page.
        bool answered = false;
        int unstoredAnswers = 0;
        /// The round in which it was last written.
        int round = -1;
    };
    /// A line written and not yet seen in a read-back.
    struct Unseen {
        QString line;
        int serial = 0;
    };

    RelayRequest Request(RelayRequest::Kind kind);
    /// A write of `line`, which from now on waits for its reply and for the read-back.
    RelayRequest Write(Pending &line);
    bool AnyInDoubt() const;
    Pending *Find(int serial);
    void RemovePending(int serial);
    void RemoveUnseen(int serial);
    void Refuse(int serial, RelayLineRefusal reason, const QString &serverReason = {});
    /// Takes a line just read: the first unseen line equal to it is in the relay.
    void Notice(const QString &line);
    /// A read from request `id` reached the relay's end: the doubts it covers are settled.
    void SettleDoubts(int id);
    void RefuseWaitingWhenClosed();

    QStringList m_received;
    std::deque<Pending> m_pending;
    std::deque<Unseen> m_unseen;
    std::vector<RefusedRelayLine> m_refused;
    int m_nextSerial = 1;
    int m_nextRequest = 1;
    /// The round's request waiting for its reply, 0 when none; likewise the out-of-turn one.
    int m_request = 0;
    int m_urgentRequest = 0;
    int m_round = 0;
    bool m_roundOver = true;
    bool m_pollWanted = false;
    int m_readsWithoutProgress = 0;
    bool m_sessionEnded = false;
    bool m_gameClosed = false;
};
