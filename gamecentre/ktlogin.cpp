#include "ktlogin.h"

#include "requestbodies.h"
#include "wiretext.h"
#include <utility>

TKTLogin::TKTLogin(std::unique_ptr<Ticker> timer, Poster poster)
    : m_timer(std::move(timer)), m_poster(std::move(poster)) {
    m_timer->OnTick = [this] { Ping(); };
}

void TKTLogin::Start() {
    Ping();
}

void TKTLogin::Ping() {
    m_timer->SetEnabled(false);
    const int session = m_session;
    m_pinging = true;
    const std::optional<TPageReply> reply = Send(URL, QtText(RequestBody::Ping(UserCode())));
    m_pinging = false;
    if (!reply)
        return;
    // An error page (a proxy's, a server's) is no list of users: the one shown stays.
    const bool answered = reply->ok && reply->status < 400;
    m_table.LoadUsers(answered ? reply->body : QStringLiteral("NO"));
    if (OnPing)
        OnPing();
    if (session != m_session)
        return;
    if (std::exchange(m_pingAgain, false))
        Ping();
    else
        m_timer->SetEnabled(true);
}

void TKTLogin::PingSoon() {
    if (m_pinging)
        m_pingAgain = true;
    else
        Ping();
}

void TKTLogin::Logoff() {
    Stop();
    // Not through Send: a logoff refused because the session had already lapsed ends it all
    // the same, and is no news for the player.
    m_poster(URL, QtText(RequestBody::Logoff(UserCode())), kTimeOut);
    m_table.UserCode = -1;
}

TKTLogin::Outcome TKTLogin::SendInvite(int otherCode, const TimeControl &control, bool rated,
                                       bool privateGame) {
    return SendStep(
        QtText(RequestBody::Invite(UserCode(), otherCode, control, rated, privateGame)));
}

TKTLogin::Outcome TKTLogin::SendCancel(int game) {
    return SendStep(QtText(RequestBody::Cancel(game)));
}

TKTLogin::Outcome TKTLogin::SendStart(int game, int step, const TimeControl &control, bool rated) {
    return SendStep(QtText(RequestBody::Start(game, step, control, rated)));
}

TKTLogin::Outcome TKTLogin::SendStep(const QString &body) {
    const std::optional<TPageReply> reply = Send(GamesURL, body);
    if (!reply)
        return Outcome::SessionEnded;
    // A time-out, a connection closed without a reply, or a refusal (the game was cancelled
    // meanwhile: 409) did not do what was asked.
    const bool taken = reply->ok && reply->status < 400;
    return taken ? Outcome::Done : Outcome::Failed;
}

std::optional<TPageReply> TKTLogin::Send(const QString &url, const QString &body) {
    // Asked for after the session ended (a question answered after the end): nothing to send.
    if (UserCode() < 0)
        return std::nullopt;
    const int session = m_session;
    TPageReply reply = m_poster(url, body, kTimeOut);
    if (session != m_session)
        return std::nullopt;
    if (SessionRefused(reply)) {
        Stop();
        m_table.UserCode = -1;
        if (OnSessionEnded)
            OnSessionEnded();
        return std::nullopt;
    }
    return reply;
}

void TKTLogin::Stop() {
    ++m_session;
    m_pingAgain = false;
    m_timer->SetEnabled(false);
    m_table.Users.clear();
}
