#pragma once

#include "heldpagepost.h"
#include "openchallenges.h"
#include "pagefetch.h"
#include "presencetable.h"
#include "ticker.h"
#include "timecontrol.h"
#include "waitingread.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

/// The presence cycle: pings the presence page (at once on Start, then a fixed time after the
/// end of each ping), keeps who is on line and sends the invitation steps. Each request goes
/// on a client of its own and waits with the event loop running; a failed request is dropped,
/// except one the server refuses for want of a live session, which ends the cycle.
///
/// With a held poster, the pings after the first are held pings: the server holds each until
/// an invitation to or from the user changes or its wait ends, and the next follows at once,
/// so an invitation is heard as soon as it is made while the list still refreshes at least
/// once a wait. They do not block the window. A held ping that failed, or that came back at
/// once with nothing new (a server that holds none), is followed a ping interval later.
class TKTLogin {
public:
    /// Sends a form post and returns its outcome (the programs use PostPage).
    using Poster = std::function<TPageReply(const QString &url, const QString &body, int timeOut)>;

    /// A cycle whose pings are timed by `timer` (not running until Start) and posted by
    /// `poster`.
    TKTLogin(std::unique_ptr<Ticker> timer, Poster poster = PostPage);
    ~TKTLogin();
    TKTLogin(const TKTLogin &) = delete;
    TKTLogin &operator=(const TKTLogin &) = delete;

    /// Raised after every ping, whether it was answered or not, unless the ping ended the
    /// session.
    std::function<void()> OnPing;
    /// Raised once when the server refuses a request because it no longer knows the session
    /// (the account logged in elsewhere, or the session lapsed): the cycle has already stopped
    /// as after Logoff, without telling the server, which has nothing left to end.
    std::function<void()> OnSessionEnded;
    /// The presence page.
    QString URL;
    /// The invitation page.
    QString GamesURL;
    /// The challenge page.
    QString ChallengesURL;
    /// The speed class whose ratings the pings ask for (SpeedClassing's key); empty for none.
    std::string RatingClass;

    /// Who is on line and the user's own code and name.
    const PresenceTable &Table() const { return m_table; }
    /// The challenges the last answered ping listed, the user's own among them.
    const QVector<OpenChallenge> &Challenges() const { return m_challenges; }
    /// The logged-in user's code; -1 when not connected.
    int UserCode() const { return m_table.UserCode; }
    /// Sets the logged-in user's code.
    void SetUserCode(int code) { m_table.UserCode = code; }

    /// Pings at once, which arms the timer.
    void Start();
    /// One ping: the timer is off while it runs, the reply fills the table, OnPing is raised,
    /// and the timer is armed again (or a held ping follows). A ping overtaken by Logoff or by
    /// the end of the session while it waited changes nothing and does not arm the timer.
    void Ping();
    /// Pings at once, or, when a ping is already on its way (its reply may predate what the
    /// player has just done), once more as soon as that one has ended. A held ping is cut
    /// for it.
    void PingSoon();
    /// How held pings are posted; none (as until set) pings every interval.
    void SetHeldPoster(HeldPoster post) { m_heldPost = std::move(post); }
    /// Whether a held ping waits for the server now.
    bool Holding() const { return m_holding; }
    /// The seconds the server may hold each held ping; the longest it holds unless set.
    void SetWaitSeconds(int seconds) { m_waitSeconds = seconds; }
    /// Stops the cycle, empties the table, tells the server and forgets the user's code.
    void Logoff();

    /// What became of an invitation request.
    enum class Outcome {
        Done,        ///< the server answered, read to its end, without an error status
        Failed,      ///< no answer (time-out, closed connection) or a refusal (409, 404, ...)
        SessionEnded ///< the session ended while it waited, or the server no longer knows it
    };

    // A caller goes on with what follows a request (a sound, a game window) only when it is
    // Done; after SessionEnded it does nothing more.

    /// Invites another user to a game with `control` (none: a game without a clock), rated
    /// when `rated`, private (only its players find it among the games being played) when
    /// `privateGame`.
    Outcome SendInvite(int otherCode, const TimeControl &control = {}, bool rated = false,
                       bool privateGame = false);
    /// Withdraws or refuses a game.
    Outcome SendCancel(int game);
    /// Sends a step of starting a game: 1 accepted, 3 Enter on an accepted game, 4 the
    /// inviting side starts its window. An acceptance repeats the invitation's `control` and
    /// whether it is `rated`.
    Outcome SendStart(int game, int step, const TimeControl &control = {}, bool rated = false);

    /// Posts a request of the challenge page; nothing when the session ended meanwhile.
    std::optional<TPageReply> SendChallenge(const QString &body) {
        return Send(ChallengesURL, body);
    }

    /// The time from the end of one ping to the next, in milliseconds.
    static constexpr int kPingIntervalMs = 15000;
    /// How long each request may take, in milliseconds.
    static constexpr int kTimeOut = 40000;

private:
    /// Posts a request of the session; no reply when the session ended while it waited
    /// (Logoff, or this very request refused for want of a session).
    std::optional<TPageReply> Send(const QString &url, const QString &body);
    /// Sends an invitation request and says what became of it.
    Outcome SendStep(const QString &body);
    /// Stops the timer, empties the table and drops the replies still on their way.
    void Stop();
    /// The timer's tick: a held ping when one may be made, else a ping.
    void Tick();
    bool MayHold() const;
    /// Posts a held ping.
    void HoldPing();
    /// The held ping `turn` of `session` ended with `reply`.
    void HeldPingEnded(int session, quint64 turn, const TPageReply &reply);
    /// Cuts the held ping, if one waits; it changes nothing.
    void CutHeldPing();
    /// Takes a ping's reply into the table and tells of it; false when the cycle stopped.
    bool TakePing(int session, const TPageReply &reply);
    /// Whether a ping was made since the one of `turn` began: while a ping's news is told
    /// (the window says it, a request waits with the event loop running) the player may ask
    /// for a ping, which then goes on with the cycle; the older one arms nothing more, or a
    /// second held ping would cut the first and neither reply would be taken.
    bool TakenOver(quint64 turn) const;

    std::unique_ptr<Ticker> m_timer;
    Poster m_poster;
    PresenceTable m_table;
    QVector<OpenChallenge> m_challenges;
    int m_session = 0;      ///< grows when a session stops, so a reply that outlived it is dropped
    quint64 m_turn = 0;     ///< grows with each ping and held ping made
    bool m_pinging = false; ///< a ping waits for its reply
    bool m_pingAgain = false; ///< PingSoon came while it waited
    HeldPoster m_heldPost;
    bool m_holding = false;
    bool m_waitRefused = false; ///< the server took no held ping: pings every interval
    bool m_heldLost = false;    ///< the last held ping failed: the next ping is a plain one
    int m_waitSeconds = WaitingRead::MaximumSeconds;
    std::function<void()> m_cutHeld;
    QElapsedTimer m_heldFor;
    QString m_lastList; ///< the last list the server sent, as it sent it
};
