/*
 * Times a run of failures from its first one, so that Lost is reported once after afterMs and Back
 * once when a request next works.
 */
#include "connectiontrouble.h"

#include "endingwords.h"

#include <utility>

ConnectionTrouble::News ConnectionTrouble::Failed(qint64 nowMs, qint64 afterMs) {
    if (!m_failing) {
        m_failing = true;
        m_failingSince = nowMs;
    }
    // With afterMs 30000 and a first failure at 1000, a failure at 31000 gives Lost; later
    // failures give None.
    if (m_lostSaid || nowMs - m_failingSince < afterMs)
        return News::None;
    m_lostSaid = true;
    return News::Lost;
}

ConnectionTrouble::News ConnectionTrouble::Worked() {
    m_failing = false;
    return std::exchange(m_lostSaid, false) ? News::Back : News::None;
}

QString ConnectionTrouble::Words(News news) {
    switch (news) {
    case News::None:
        break;
    case News::Lost:
        return EndingText(EndingWord::ConnectionLost);
    case News::Back:
        return EndingText(EndingWord::ConnectionBack);
    }
    return {};
}
