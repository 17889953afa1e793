#include "ktcomm.h"

#include "pages.h"
#include "relayline.h"
#include "requestbodies.h"
#include "wiretext.h"

#include <QPointer>
#include <algorithm>

namespace {

/// How a reply to a relay write counts. Only "OK" proves the line stored; any other page
/// without an error leaves the read-back to decide, since a server need not answer with a
/// body at all. 400 and 409 are the server's final word on the line; a 409's reason says
/// whether it refuses the line alone or the whole game.
RelayWriteReply WriteOutcome(const TPageReply &reply) {
    if (reply.status == 400)
        return RelayWriteReply::Malformed;
    if (reply.status == 409)
        return ConflictReply(reply.refusal);
    const bool page =
        reply.ok && (reply.status == 0 || (reply.status >= 200 && reply.status < 300));
    if (!page)
        return RelayWriteReply::NoAnswer;
    return reply.body.trimmed() == QLatin1String("OK") ? RelayWriteReply::Stored
                                                       : RelayWriteReply::Answered;
}

} // namespace

TKTComm::TKTComm(PagePoster post, QObject *parent) : QObject(parent), m_post(std::move(post)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TKTComm::Follow);
}

TKTComm::~TKTComm() {
    // A read still held ends unheard: nothing is left to take its reply.
    m_holding = false;
    if (const auto cut = std::exchange(m_cutHeld, nullptr))
        cut();
}

void TKTComm::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // A game that no longer reads has nothing to wait for.
    if (!enabled)
        CutHeldRead();
    if (!m_busy && !m_holding)
        Resume();
}

void TKTComm::SetWaitSeconds(int seconds) {
    m_waitSeconds = seconds;
    // The next read waits: a poll already timed at the interval goes now.
    if (MayHold() && !m_busy && !m_holding && m_timer.isActive())
        m_timer.start(0);
}

QString TKTComm::RelayFile() const {
    return QtText(RequestBody::RelayFilePath(Utf8(m_path), Utf8(m_fileName)));
}

void TKTComm::RelaySend(const QString &line) {
    if (m_fileName.isEmpty())
        return;
    m_outbox.Give(line);
    // A line the game no longer takes is reported from the event loop too, never inside the
    // caller's move.
    QMetaObject::invokeMethod(this, &TKTComm::SendWaiting, Qt::QueuedConnection);
}

void TKTComm::SendWaiting() {
    if (m_outbox.Waiting() > 0) {
        // The player's line does not wait for the opponent's: a read held for that is cut.
        if (m_outbox.HasLineToWriteNow())
            CutHeldRead();
        Exchange(false, false);
    } else if (!m_busy && !m_holding) {
        ReportRefusals();
    }
}

void TKTComm::RelayPoll() {
    CutHeldRead();
    Exchange(true, false);
}

void TKTComm::Follow() {
    Exchange(true, MayHold());
}

bool TKTComm::MayHold() const {
    // Lines of the player's that wait go out first, by rounds that do not wait.
    return m_waitSeconds > 0 && m_heldPost && !m_waitRefused && m_enabled &&
           m_outbox.Waiting() == 0;
}

void TKTComm::Exchange(bool poll, bool hold) {
    // A request during another one (a key or a timer handled while it waits) is left to
    // the next tick, and so is one while a read is held: its round is not over.
    if (m_fileName.isEmpty() || m_busy || m_holding || m_outbox.SessionEnded())
        return;
    m_busy = true;
    m_timer.stop();
    m_known = m_outbox.Received().size();
    m_outbox.BeginRound(poll);
    Continue(hold);
}

void TKTComm::Continue(bool hold) {
    for (RelayRequest request = m_outbox.Next(); request.kind != RelayRequest::Kind::Nothing;
         request = m_outbox.Next()) {
        if (hold && request.kind == RelayRequest::Kind::Read) {
            Hold(request);
            return;
        }
        Make(request);
    }
    EndRound();
}

void TKTComm::EndRound() {
    const QStringList fresh = m_outbox.Received().mid(m_known);
    // The lines are counted as received before anyone acts on them, so a handler that
    // waits (a message box) can never see them again.
    if (m_enabled && !fresh.isEmpty() && OnReceive)
        OnReceive(fresh.join(QLatin1Char('\n')));
    m_busy = false;
    Resume();
    if (m_outbox.SessionEnded()) {
        if (OnSessionRefused)
            OnSessionRefused();
        return;
    }
    ReportRefusals();
    // The relay brought every line before the news, so an ending the game pages tell of is
    // never heard before the move that made it.
    if (std::exchange(m_news, false) && m_enabled && OnGameNews)
        OnGameNews();
    // Lines given while this exchange waited go out now rather than a tick later.
    if (m_outbox.HasLineToWriteNow())
        QMetaObject::invokeMethod(this, &TKTComm::SendWaiting, Qt::QueuedConnection);
}

void TKTComm::Hold(const RelayRequest &request) {
    // The round waits without blocking the window: keys, moves and the game pages go on.
    m_busy = false;
    m_holding = true;
    m_heldRequest = request.id;
    m_heldFor.start();
    const QPointer<TKTComm> self(this);
    const int id = request.id;
    auto cut =
        m_heldPost(m_siteUrl + QLatin1String(ServerPage::RelayRead),
                   QtText(RequestBody::RelayRead(Utf8(RelayFile()), static_cast<int>(request.from),
                                                 m_waitSeconds)),
                   WaitPacing::HeldTimeOutMs(m_waitSeconds), [self, id](const TPageReply &reply) {
                       if (self)
                           self->HeldReadEnded(id, reply);
                   });
    // A post that ended before it returned has nothing left to cut.
    if (m_holding && m_heldRequest == id)
        m_cutHeld = std::move(cut);
}

void TKTComm::HeldReadEnded(int id, const TPageReply &reply) {
    if (!m_holding || id != m_heldRequest)
        return;
    m_holding = false;
    m_cutHeld = nullptr;
    m_busy = true;
    const bool cut = std::exchange(m_cutting, false);
    if (NoteSessionRefusal(reply)) {
        EndRound();
        return;
    }
    const bool usable =
        reply.ok && reply.status == 200 && RelayLine::LooksLikeRelayReply(Utf8(reply.body));
    if (usable) {
        const QStringList lines = QtTexts(RelayLine::SplitRelayReply(Utf8(reply.body)));
        m_outbox.ReadAnswered(id, lines);
        const bool heldLong = WaitPacing::HeldLong(m_heldFor.elapsed(), m_waitSeconds);
        if (lines.isEmpty())
            m_serverHolds = heldLong || reply.gameNews;
        m_news = lines.isEmpty() && reply.gameNews;
        if (!lines.isEmpty() || (heldLong && !m_news))
            m_pauseMs = m_pacing.Answered();
        else if (m_news)
            m_pauseMs = m_pacing.Missed();
        else
            // A server that holds nothing is read once an interval, as the relay always was.
            m_pauseMs = std::min(m_pacing.Missed(), m_intervalMs);
    } else {
        m_outbox.ReadFailed(id);
        if (cut) {
            // Cut for the player's line: the next read follows the write at once.
            m_pauseMs = m_pacing.Answered();
        } else if (reply.status == 400 || reply.status == 429) {
            // A limit reached, or a wait the server does not take: it is polled instead.
            m_waitRefused = true;
            m_serverHolds = false;
            m_pauseMs = m_intervalMs;
        } else {
            m_pauseMs = m_pacing.Missed();
        }
    }
    NoteOutcome(usable || cut || m_waitRefused);
    Continue(false);
}

void TKTComm::CutHeldRead() {
    if (!m_holding)
        return;
    m_cutting = true;
    if (const auto cut = std::exchange(m_cutHeld, nullptr))
        cut();
    // A poster that could not cut it at once: its reply, when it comes, is stale.
    if (m_holding)
        HeldReadEnded(m_heldRequest, TPageReply{false, {}, QStringLiteral("cut")});
    m_cutting = false;
}

int TKTComm::NextPauseMs() const {
    return MayHold() ? m_pauseMs : m_intervalMs;
}

void TKTComm::Make(const RelayRequest &request) {
    if (request.kind == RelayRequest::Kind::Read) {
        const TPageReply reply = m_post(
            m_siteUrl + QLatin1String(ServerPage::RelayRead),
            QtText(RequestBody::RelayRead(Utf8(RelayFile()), static_cast<int>(request.from))),
            RequestTimeOutMs);
        if (NoteSessionRefusal(reply))
            return;
        // An error page is a failed poll, never new lines.
        const bool usable =
            reply.ok && reply.status == 200 && RelayLine::LooksLikeRelayReply(Utf8(reply.body));
        if (usable)
            m_outbox.ReadAnswered(request.id,
                                  QtTexts(RelayLine::SplitRelayReply(Utf8(reply.body))));
        else
            m_outbox.ReadFailed(request.id);
        NoteOutcome(usable);
        return;
    }
    const TPageReply reply =
        m_post(m_siteUrl + QLatin1String(ServerPage::RelayWrite),
               QtText(m_announcesTakeback
                          ? RequestBody::RelayWriteTakeback(Utf8(RelayFile()), Utf8(request.line))
                          : RequestBody::RelayWrite(Utf8(RelayFile()), Utf8(request.line))),
               RequestTimeOutMs);
    if (NoteSessionRefusal(reply))
        return;
    const RelayWriteReply outcome = WriteOutcome(reply);
    m_outbox.WriteAnswered(request.id, outcome, reply.refusal);
    NoteOutcome(outcome != RelayWriteReply::NoAnswer);
}

bool TKTComm::SendLastLineNow() {
    CutHeldRead();
    if (!m_busy) {
        SendWaiting();
        return m_outbox.Waiting() == 0;
    }
    // Inside another exchange's wait (a key handled while it waited), which cannot end
    // before this returns: the last line goes out directly, unless it is the very line that
    // exchange is writing or its write is in doubt.
    if (m_fileName.isEmpty())
        return false;
    const RelayRequest request = m_outbox.NextUrgent();
    if (request.kind != RelayRequest::Kind::Write)
        return false;
    Make(request);
    return !m_outbox.SessionEnded() && !m_outbox.StillPending(request.id);
}

bool TKTComm::NoteSessionRefusal(const TPageReply &reply) {
    if (!::SessionRefused(reply))
        return false;
    m_outbox.EndSession();
    return true;
}

void TKTComm::ReportRefusals() {
    const std::vector<RefusedRelayLine> refused = m_outbox.TakeRefused();
    if (!refused.empty() && OnLinesRefused)
        OnLinesRefused(refused);
}

void TKTComm::NoteOutcome(bool worked) {
    // A relay that answers while lines still wait has not recovered yet for the player.
    if (worked && m_outbox.Waiting() > 0)
        return;
    if (!m_clock.isValid())
        m_clock.start();
    const ConnectionTrouble::News news =
        worked ? m_trouble.Worked() : m_trouble.Failed(m_clock.elapsed(), TroubleAfterMs);
    if (news == ConnectionTrouble::News::Lost && OnTrouble)
        OnTrouble();
    else if (news == ConnectionTrouble::News::Back && OnTroubleOver)
        OnTroubleOver();
}

void TKTComm::Resume() {
    if (!m_outbox.SessionEnded() && (m_enabled || m_outbox.Waiting() > 0))
        m_timer.start(NextPauseMs());
    else
        m_timer.stop();
}
