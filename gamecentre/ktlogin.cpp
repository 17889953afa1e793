#include "ktlogin.h"

#include "challengeline.h"
#include "requestbodies.h"
#include "waitingread.h"
#include "waitpacing.h"
#include "wiretext.h"

#include <utility>

TKTLogin::TKTLogin(std::unique_ptr<Ticker> timer, Poster poster)
    : m_timer(std::move(timer)), m_poster(std::move(poster)) {
    m_timer->OnTick = [this] { Tick(); };
}

TKTLogin::~TKTLogin() {
    // A held ping still out ends unheard: nothing is left to take its reply.
    CutHeldPing();
}

void TKTLogin::Start() {
    Ping();
}

void TKTLogin::Ping() {
    m_timer->SetEnabled(false);
    CutHeldPing();
    const int session = m_session;
    const quint64 turn = ++m_turn;
    m_pinging = true;
    // Every ping asks for the open challenges: they come after the users, in lines a reader
    // of users skips.
    const std::optional<TPageReply> reply =
        Send(URL, QtText(Challenge::AskingPing(RequestBody::Ping(UserCode(), 0, RatingClass))));
    m_pinging = false;
    if (!reply || !TakePing(session, *reply) || TakenOver(turn))
        return;
    if (std::exchange(m_pingAgain, false))
        Ping();
    else if (MayHold())
        HoldPing();
    else
        m_timer->SetEnabled(true);
}

bool TKTLogin::TakePing(int session, const TPageReply &reply) {
    // An error page (a proxy's, a server's) is no list of users: the one shown stays.
    const bool answered = reply.ok && reply.status < 400;
    if (answered) {
        m_lastList = reply.body;
        m_challenges = ReadOpenChallenges(reply.body);
    }
    m_table.LoadUsers(answered ? reply.body : QStringLiteral("NO"));
    if (OnPing)
        OnPing();
    return session == m_session;
}

bool TKTLogin::TakenOver(quint64 turn) const {
    return turn != m_turn;
}

void TKTLogin::PingSoon() {
    if (m_pinging)
        m_pingAgain = true;
    else
        Ping();
}

void TKTLogin::Tick() {
    // After a held ping that failed, a plain one: the server may count the reply that never
    // came (an invitation, an acceptance) as heard, and would hold the next ping its whole
    // wait over that news.
    const bool lost = std::exchange(m_heldLost, false);
    if (MayHold() && !lost)
        HoldPing();
    else
        Ping();
}

bool TKTLogin::MayHold() const {
    return m_heldPost && !m_waitRefused && UserCode() >= 0;
}

void TKTLogin::HoldPing() {
    m_timer->SetEnabled(false);
    // Never two at once: the poster may end the one under way as the new one starts, and
    // that ending must not pass for the new one's.
    CutHeldPing();
    m_holding = true;
    m_heldFor.start();
    const int session = m_session;
    const quint64 turn = ++m_turn;
    const int wait = m_waitSeconds;
    auto cut = m_heldPost(
        URL, QtText(Challenge::AskingPing(RequestBody::Ping(UserCode(), wait, RatingClass))),
        WaitPacing::HeldTimeOutMs(wait),
        [this, session, turn](const TPageReply &reply) { HeldPingEnded(session, turn, reply); });
    // A post that ended before it returned has nothing left to cut.
    if (m_holding)
        m_cutHeld = std::move(cut);
}

void TKTLogin::HeldPingEnded(int session, quint64 turn, const TPageReply &reply) {
    // Cut, replaced by a newer ping, or overtaken by Logoff or the end of the session:
    // nothing to take.
    if (!m_holding || session != m_session || turn != m_turn)
        return;
    m_holding = false;
    m_cutHeld = nullptr;
    if (SessionRefused(reply)) {
        Stop();
        m_table.UserCode = -1;
        if (OnSessionEnded)
            OnSessionEnded();
        return;
    }
    // A limit reached, or a wait the server does not take: it is pinged every interval.
    if (reply.status == 400 || reply.status == 429)
        m_waitRefused = true;
    const QString before = m_lastList;
    const bool answered = reply.ok && reply.status < 400;
    m_heldLost = !answered;
    if (!TakePing(session, reply) || TakenOver(turn))
        return;
    const bool brought = answered && (reply.body != before ||
                                      WaitPacing::HeldLong(m_heldFor.elapsed(), m_waitSeconds));
    if (std::exchange(m_pingAgain, false))
        Ping();
    else if (brought && MayHold())
        HoldPing();
    else
        // Failed, or back at once with nothing new: the next comes a ping interval later,
        // so that a server that holds nothing is pinged as it always was.
        m_timer->SetEnabled(true);
}

void TKTLogin::CutHeldPing() {
    if (!m_holding)
        return;
    m_holding = false;
    if (const auto cut = std::exchange(m_cutHeld, nullptr))
        cut();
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
    CutHeldPing();
    ++m_session;
    m_pingAgain = false;
    m_timer->SetEnabled(false);
    m_table.Users.clear();
    m_challenges.clear();
}
