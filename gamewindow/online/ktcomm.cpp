#include "ktcomm.h"

#include "pages.h"
#include "relayline.h"
#include "requestbodies.h"
#include "wiretext.h"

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
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TKTComm::RelayPoll);
}

void TKTComm::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!m_busy)
        Resume();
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
    if (m_outbox.Waiting() > 0)
        Exchange(false);
    else if (!m_busy)
        ReportRefusals();
}

void TKTComm::RelayPoll() {
    Exchange(true);
}

void TKTComm::Exchange(bool poll) {
    // A request during another one (a key or a timer handled while it waits) is left to
    // the next tick.
    if (m_fileName.isEmpty() || m_busy || m_outbox.SessionEnded())
        return;
    m_busy = true;
    m_timer.stop();
    const qsizetype known = m_outbox.Received().size();
    m_outbox.BeginRound(poll);
    for (RelayRequest request = m_outbox.Next(); request.kind != RelayRequest::Kind::Nothing;
         request = m_outbox.Next())
        Make(request);
    const QStringList fresh = m_outbox.Received().mid(known);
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
    // Lines given while this exchange waited go out now rather than a tick later.
    if (m_outbox.HasLineToWriteNow())
        QMetaObject::invokeMethod(this, &TKTComm::SendWaiting, Qt::QueuedConnection);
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
    if (worked && m_outbox.Waiting() == 0) {
        m_failingFor.invalidate();
        m_troubleSaid = false;
        return;
    }
    if (worked)
        return;
    if (!m_failingFor.isValid())
        m_failingFor.start();
    if (!m_troubleSaid && m_failingFor.elapsed() >= TroubleAfterMs) {
        m_troubleSaid = true;
        if (OnTrouble)
            OnTrouble();
    }
}

void TKTComm::Resume() {
    if (!m_outbox.SessionEnded() && (m_enabled || m_outbox.Waiting() > 0))
        m_timer.start();
    else
        m_timer.stop();
}
