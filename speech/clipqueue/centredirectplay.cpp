/*
 * Say queues an item, cuts an unprotected sounding clip, and starts playing when idle.
 */
#include "centredirectplay.h"

void TCentreDirectPlay::Say(const QString &text, bool Interruptible) {
    Enqueue(text, Interruptible);
    if (m_busy && !m_currentProtected)
        StopPlayer();
    if (!m_busy)
        PlayNext();
}
