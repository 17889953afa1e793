#include "ktcomm.h"

#include "pages.h"
#include "relayline.h"
#include "requestbodies.h"
#include "wiretext.h"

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
    m_outbox.push_back({line});
    QMetaObject::invokeMethod(this, &TKTComm::SendWaiting, Qt::QueuedConnection);
}

void TKTComm::SendWaiting() {
    if (!m_outbox.empty())
        Exchange(false);
}

void TKTComm::RelayPoll() {
    Exchange(true);
}

void TKTComm::Exchange(bool poll) {
    // A request during another one (a key or a timer handled while it waits) is left to
    // the next tick.
    if (m_fileName.isEmpty() || m_busy || m_sessionRefused)
        return;
    m_busy = true;
    m_timer.stop();
    const qsizetype known = m_received.size();
    const bool inDoubt = !m_outbox.empty() && m_outbox.front().inDoubtFrom >= 0;
    if ((!poll && !inDoubt) || ReadNewLines()) {
        SettleDoubts();
        WriteWaiting();
    }
    const QStringList fresh = m_received.mid(known);
    // The lines are counted as received before anyone acts on them, so a handler that
    // waits (a message box) can never see them again.
    if (m_enabled && !fresh.isEmpty() && OnReceive)
        OnReceive(fresh.join(QLatin1Char('\n')));
    m_busy = false;
    Resume();
    if (m_sessionRefused) {
        if (OnSessionRefused)
            OnSessionRefused();
        return;
    }
    // Lines given while this exchange waited go out now rather than a tick later.
    if (!m_outbox.empty() && m_outbox.front().inDoubtFrom < 0)
        QMetaObject::invokeMethod(this, &TKTComm::SendWaiting, Qt::QueuedConnection);
}

bool TKTComm::ReadNewLines() {
    const TPageReply reply = m_post(
        m_siteUrl + QLatin1String(ServerPage::RelayRead),
        QtText(RequestBody::RelayRead(Utf8(RelayFile()), m_received.size())), RequestTimeOutMs);
    if (NoteSessionRefusal(reply))
        return false;
    // An error page is a failed poll, never new lines.
    const bool usable =
        reply.ok && reply.status == 200 && RelayLine::LooksLikeRelayReply(Utf8(reply.body));
    if (usable)
        m_received += QtTexts(RelayLine::SplitRelayReply(Utf8(reply.body)));
    NoteOutcome(usable);
    return usable;
}

void TKTComm::SettleDoubts() {
    qsizetype searchFrom = 0;
    while (!m_outbox.empty() && m_outbox.front().inDoubtFrom >= 0) {
        Outgoing &doubt = m_outbox.front();
        const qsizetype found =
            m_received.indexOf(doubt.line, std::max(searchFrom, doubt.inDoubtFrom));
        if (found < 0) {
            // Not stored: this line and every later one are written again, in order.
            for (Outgoing &waiting : m_outbox)
                waiting.inDoubtFrom = -1;
            return;
        }
        searchFrom = found + 1;
        m_outbox.pop_front();
    }
}

bool TKTComm::WriteLine(const QString &line) {
    const TPageReply reply =
        m_post(m_siteUrl + QLatin1String(ServerPage::RelayWrite),
               QtText(RequestBody::RelayWrite(Utf8(RelayFile()), Utf8(line))), RequestTimeOutMs);
    if (NoteSessionRefusal(reply))
        return false;
    const bool stored = reply.ok && reply.status == 200 && reply.body.trimmed() == "OK";
    // A line the server refuses as malformed would be refused for ever.
    const bool refused = reply.ok && reply.status == 400;
    NoteOutcome(stored || refused);
    return stored || refused;
}

bool TKTComm::SendLastLineNow() {
    if (!m_busy) {
        SendWaiting();
        return m_outbox.empty();
    }
    // Inside another exchange's wait (a key handled while it waited), which cannot end
    // before this returns: the last line goes out directly, unless it is the very line that
    // exchange is writing.
    if (m_fileName.isEmpty() || m_sessionRefused || m_outbox.empty() ||
        m_outbox.back().inDoubtFrom >= 0 || (m_writingFront && m_outbox.size() == 1))
        return false;
    if (!WriteLine(m_outbox.back().line))
        return false;
    m_outbox.pop_back();
    return true;
}

void TKTComm::WriteWaiting() {
    while (!m_outbox.empty() && m_outbox.front().inDoubtFrom < 0) {
        m_writingFront = true;
        const bool written = WriteLine(m_outbox.front().line);
        m_writingFront = false;
        if (written) {
            m_outbox.pop_front();
            continue;
        }
        m_outbox.front().inDoubtFrom = m_received.size();
        return;
    }
}

bool TKTComm::NoteSessionRefusal(const TPageReply &reply) {
    if (::SessionRefused(reply))
        m_sessionRefused = true;
    return m_sessionRefused;
}

void TKTComm::NoteOutcome(bool worked) {
    if (worked && m_outbox.empty()) {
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
    if (!m_sessionRefused && (m_enabled || !m_outbox.empty()))
        m_timer.start();
    else
        m_timer.stop();
}
