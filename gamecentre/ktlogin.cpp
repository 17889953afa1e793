#include "ktlogin.h"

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
    const std::optional<TPageReply> reply =
        Send(URL, QStringLiteral("txtcod=%1&act=ping&").arg(UserCode()));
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
    m_poster(URL, QStringLiteral("txtcod=%1&act=logoff&").arg(UserCode()), kTimeOut);
    m_table.UserCode = -1;
}

bool TKTLogin::SendInvite(int otherCode) {
    return Send(GamesURL,
                QStringLiteral("txtcod=%1&txtcod2=%2&act=new&").arg(UserCode()).arg(otherCode))
        .has_value();
}

bool TKTLogin::SendCancel(int game) {
    return Send(GamesURL, QStringLiteral("txtcod=%1&act=remove&").arg(game)).has_value();
}

bool TKTLogin::SendStart(int game, int step) {
    return Send(GamesURL, QStringLiteral("txtcod=%1&txtcod2=%2&act=start&").arg(game).arg(step))
        .has_value();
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
