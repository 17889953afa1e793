#include "ktlogin.h"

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
    const TPageReply reply = Send(URL, QStringLiteral("txtcod=%1&act=ping&").arg(UserCode()));
    if (session != m_session)
        return;
    m_table.LoadUsers(reply.ok ? reply.body : QStringLiteral("NO"));
    if (OnPing)
        OnPing();
    if (session == m_session)
        m_timer->SetEnabled(true);
}

void TKTLogin::Logoff() {
    ++m_session;
    m_timer->SetEnabled(false);
    m_table.Users.clear();
    Send(URL, QStringLiteral("txtcod=%1&act=logoff&").arg(UserCode()));
    m_table.UserCode = -1;
}

void TKTLogin::SendInvite(int otherCode) {
    Send(GamesURL, QStringLiteral("txtcod=%1&txtcod2=%2&act=new&").arg(UserCode()).arg(otherCode));
}

void TKTLogin::SendCancel(int game) {
    Send(GamesURL, QStringLiteral("txtcod=%1&act=remove&").arg(game));
}

void TKTLogin::SendStart(int game, int step) {
    Send(GamesURL, QStringLiteral("txtcod=%1&txtcod2=%2&act=start&").arg(game).arg(step));
}

TPageReply TKTLogin::Send(const QString &url, const QString &body) {
    return m_poster(url, body, kTimeOut);
}
