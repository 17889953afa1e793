#include "centredirectplay.h"

void TCentreDirectPlay::Say(const QString &text, bool Interruptible) {
    Enqueue(text, Interruptible);
    if (m_busy && !m_currentProtected)
        StopPlayer();
    if (!m_busy)
        PlayNext();
}

bool TCentreDirectPlay::WaitForPlayer() {
    const quint64 handovers = m_handovers;
    while (m_playing) {
        ProcessEventsOnce();
        if (TakenOver(handovers))
            return false;
    }
    return true;
}
