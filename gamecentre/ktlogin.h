#pragma once

#include "pagefetch.h"
#include "presencetable.h"
#include "ticker.h"

#include <QString>
#include <functional>
#include <memory>

/// The presence cycle: pings the presence page (at once on Start, then a fixed time after the
/// end of each ping), keeps who is on line and sends the invitation steps. Each request goes
/// on a client of its own and waits with the event loop running; a failed request is dropped.
class TKTLogin {
public:
    /// Sends a form post and returns its outcome (the programs use PostPage).
    using Poster = std::function<TPageReply(const QString &url, const QString &body, int timeOut)>;

    /// A cycle whose pings are timed by `timer` (not running until Start) and posted by
    /// `poster`.
    TKTLogin(std::unique_ptr<Ticker> timer, Poster poster = PostPage);

    /// Raised after every ping, whether it was answered or not.
    std::function<void()> OnPing;
    /// The presence page.
    QString URL;
    /// The invitation page.
    QString GamesURL;

    /// Who is on line and the user's own code and name.
    const PresenceTable &Table() const { return m_table; }
    /// The logged-in user's code; -1 when not connected.
    int UserCode() const { return m_table.UserCode; }
    /// Sets the logged-in user's code.
    void SetUserCode(int code) { m_table.UserCode = code; }

    /// Pings at once, which arms the timer.
    void Start();
    /// One ping: the timer is off while it runs, the reply fills the table, OnPing is raised,
    /// and the timer is armed again. A ping overtaken by Logoff while it waited changes
    /// nothing and does not arm the timer.
    void Ping();
    /// Stops the cycle, empties the table, tells the server and forgets the user's code.
    void Logoff();

    /// Invites another user.
    void SendInvite(int otherCode);
    /// Withdraws or refuses a game.
    void SendCancel(int game);
    /// Sends a step of starting a game: 1 accepted, 3 Enter on an accepted game, 4 the
    /// inviting side starts its window.
    void SendStart(int game, int step);

    /// The time from the end of one ping to the next, in milliseconds.
    static constexpr int kPingIntervalMs = 15000;
    /// How long each request may take, in milliseconds.
    static constexpr int kTimeOut = 40000;

private:
    TPageReply Send(const QString &url, const QString &body);

    std::unique_ptr<Ticker> m_timer;
    Poster m_poster;
    PresenceTable m_table;
    int m_session = 0; ///< grows at each Logoff, so a ping that outlived its session is dropped
};
