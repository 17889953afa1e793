#include "ktdirectplay.h"

#include "textfields.h"

namespace {

const QChar kBlank(QLatin1Char(' '));
const QString kInterruptibleMark = QStringLiteral("0");
const QString kProtectedMark = QStringLiteral("1");

} // namespace

TKTDirectPlay::TKTDirectPlay(ClipQueueParts parts) : m_parts(std::move(parts)) {
    m_player = std::make_unique<TDirectPlay>(std::move(m_parts.output), std::move(m_parts.ticker));
    m_player->OnStop = [this] { PlayerStopped(); };
}

void TKTDirectPlay::Enqueue(const QString &text, bool Interruptible) {
    const QString item =
        (Interruptible ? kInterruptibleMark : kProtectedMark) + kBlank + text + kBlank;
    for (qsizetype i = m_queue.size() - 1; i >= 0; --i) {
        if (GetField(m_queue[i], kBlank, 0) == kInterruptibleMark)
            m_queue.removeAt(i);
    }
    m_queue.append(item);
}

void TKTDirectPlay::Say(const QString &text, bool Interruptible) {
    m_abort = false;
    Enqueue(text, Interruptible);
    // Cutting the interruptible item keeps the protected items waiting behind it: they are
    // move announcements and other news that no later announcement may cut. Pending
    // interruptible items are already gone, so the new item follows the protected ones.
    if (m_busy && !m_currentProtected) {
        m_abort = true;
        // Until the cut item has started a clip of its own, what sounds is the last clip of
        // an earlier item, which may be a move announcement: that clip plays to its end.
        if (m_currentItemSounding)
            StopPlayer();
    }
    // A wait buried under a modal loop would hold the new item until that loop ends.
    if (m_busy && !m_playing && WaitIsBuried())
        TakeOverBuriedItem();
    if (!m_busy)
        PlayNext();
}

void TKTDirectPlay::SayNow(const QString &clipName) {
    if (m_playing) {
        StopPlayer();
        while (m_playing)
            ProcessEventsOnce();
    }
    PlayClip(clipName, QStringLiteral("now"));
}

void TKTDirectPlay::SayText(const QString &text) {
    m_parts.log->Write(QStringLiteral("text"), text);
    if (m_parts.reader)
        m_parts.reader->Speak(text);
}

void TKTDirectPlay::PlayerStopped() {
    m_playing = false;
    if (m_busy && WaitIsBuried())
        TakeOverBuriedItem();
    if (!m_busy)
        PlayNext();
}

bool TKTDirectPlay::WaitIsBuried() const {
    return m_parts.pump->NestedLoops() > m_waitLoops;
}

void TKTDirectPlay::TakeOverBuriedItem() {
    const int blanks = CountSeparators(m_item, kBlank);
    if (!m_abort && m_nextField < blanks) {
        QString rest = GetField(m_item, kBlank, 0) + kBlank;
        for (int i = m_nextField; i < blanks; ++i)
            rest += GetField(m_item, kBlank, i) + kBlank;
        m_queue.prepend(rest);
    }
    m_abort = false;
    m_busy = false;
    ++m_handovers;
}

void TKTDirectPlay::PlayNext() {
    if (m_busy)
        return;
    // An item whose last clips were missing, or that was cut after its clip had already
    // been reported ended, leaves nothing sounding whose end would start the next item:
    // go on with it here, or it would wait until something else is said.
    while (!m_queue.isEmpty()) {
        m_busy = true;
        const quint64 handovers = m_handovers;
        PlayItem(m_queue.takeFirst());
        // A newer loop took the item over while this wait was buried: the queue is its now.
        if (TakenOver(handovers))
            return;
        m_busy = false;
        if (m_playing)
            return;
    }
}

void TKTDirectPlay::PlayItem(const QString &item) {
    m_item = item;
    m_currentProtected = GetField(item, kBlank, 0) == kProtectedMark;
    m_currentItemSounding = false;
    // The piece after the last blank is never a clip; items always end in a blank.
    const int blanks = CountSeparators(item, kBlank);
    for (int i = 1; i < blanks; ++i) {
        const QString clip = GetField(item, kBlank, i);
        if (clip.isEmpty())
            continue;
        m_nextField = i;
        m_waitLoops = m_parts.pump->NestedLoops();
        if (!WaitForPlayer())
            return;
        PlayClip(clip);
        m_currentItemSounding = m_playing;
    }
}

bool TKTDirectPlay::WaitForPlayer() {
    const quint64 handovers = m_handovers;
    while (m_playing) {
        ProcessEventsOnce();
        if (TakenOver(handovers))
            return false;
        if (m_abort)
            break;
    }
    if (m_abort) {
        m_abort = false;
        return false;
    }
    return true;
}

void TKTDirectPlay::PlayClip(const QString &clipName, const QString &kind) {
    const QString path = m_parts.locator.Find(clipName);
    if (path.isEmpty()) {
        m_parts.log->Write(QStringLiteral("missing"), clipName);
        return;
    }
    QString error;
    if (!m_player->LoadFromFile(path, error)) {
        m_parts.log->Write(QStringLiteral("bad"), clipName + QStringLiteral(": ") + error);
        return;
    }
    m_player->Play();
    m_playing = true;
    m_abort = false;
    m_currentClip = clipName;
    m_parts.log->Write(kind, clipName);
}

void TKTDirectPlay::StopPlayer() {
    if (m_player->Status() != 0)
        m_parts.log->Write(QStringLiteral("cut"), m_currentClip);
    m_player->Stop();
}
