#include "rematchoffer.h"

#include "offerwords.h"
#include "pages.h"
#include "requestbodies.h"
#include "wiretext.h"

namespace {

/// The game pages' client waits this long for a reply.
constexpr int RequestTimeOutMs = 30000;
/// The window is closing when it says the player left: it waits only a moment.
constexpr int LeaveTimeOutMs = 3000;

} // namespace

RematchOffer::RematchOffer(PagePoster post, const QString &gameUrl, QObject *parent)
    : QObject(parent), m_post(std::move(post)), m_gameUrl(gameUrl) {
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &RematchOffer::PollTick);
}

void RematchOffer::Begin(const OnlineSeat &seat) {
    if (m_open || seat.gameId == 0)
        return;
    m_seat = seat;
    m_open = true;
    m_known = Rematch::State::None;
    m_reading.start();
    m_poll.start();
}

void RematchOffer::OfferOrAccept() {
    if (!m_open) {
        if (OnSay)
            OnSay(OfferWords::RematchNotNow());
        return;
    }
    // The answer to an offer comes within its lifetime: the state is read again meanwhile.
    m_reading.start();
    m_poll.start();
    Act(OfferedToPlayer() ? Rematch::Act::Accept : Rematch::Act::Offer);
}

void RematchOffer::Decline() {
    if (m_open && OfferedToPlayer())
        Act(Rematch::Act::Decline);
}

void RematchOffer::Leave() {
    if (!m_open)
        return;
    Close();
    // The answer does not matter: the window is closing.
    m_post(m_gameUrl + QLatin1String(ServerPage::Rematch),
           QtText(RequestBody::Rematch(Utf8(m_seat.relayFileName), m_seat.playerNumber == 0,
                                       Rematch::Act::Leave)),
           LeaveTimeOutMs);
}

void RematchOffer::PollTick() {
    if (m_reading.isValid() && m_reading.elapsed() > ReadForMs)
        m_poll.stop();
    else if (m_open && !m_acting)
        Act(Rematch::Act::Read);
}

void RematchOffer::Act(std::string_view act) {
    if (m_acting)
        return;
    m_acting = true;
    const TPageReply reply = m_post(
        m_gameUrl + QLatin1String(ServerPage::Rematch),
        QtText(RequestBody::Rematch(Utf8(m_seat.relayFileName), m_seat.playerNumber == 0, act)),
        RequestTimeOutMs);
    m_acting = false;
    if (!m_open)
        return;
    const bool read = act == Rematch::Act::Read;
    if (reply.ok && reply.status == 200) {
        if (const auto state = Rematch::ParseReply(Utf8(reply.body)))
            Take(*state);
        return;
    }
    // A read that fails is tried again at the next tick; an act of the player's is answered.
    if (read)
        return;
    if (reply.ok && reply.status == 409) {
        if (OnSay)
            OnSay(OfferWords::RematchRefused(Utf8(reply.refusal), m_seat.opponentName));
        return;
    }
    if (OnSay)
        OnSay(OfferWords::RematchNotSent());
}

void RematchOffer::Take(const Rematch::Reply &reply) {
    using Rematch::State;
    if (reply.state == m_known)
        return;
    m_known = reply.state;
    const QString words =
        OfferWords::RematchState(reply.state, m_seat.opponentName, m_seat.playerNumber == 1);
    if (!words.isEmpty() && OnSay)
        OnSay(words);
    if (reply.state == State::OfferedToCaller && OnOffered)
        OnOffered();
    if (reply.state == State::Made) {
        Close();
        OnlineSeat next = m_seat;
        next.playerNumber = 1 - m_seat.playerNumber;
        next.gameId = reply.game;
        next.relayFileName = QString::number(reply.game) + QStringLiteral(".txt");
        if (OnMade)
            OnMade(next);
    } else if (reply.state == State::OpponentLeft) {
        Close();
    }
}

void RematchOffer::Close() {
    m_open = false;
    m_poll.stop();
}
