/*
 * Decides in order: the stored choice, then a clear probe sign, then the question; only the
 * question's answer is stored.
 */
#include "screenreaderdetection.h"

bool ScreenReaderDetection::ScreenReaderRunning() {
    if (const std::optional<bool> chosen = StoredScreenReaderChoice(m_store))
        return *chosen;
    switch (m_probe.Look()) {
    case ScreenReaderSign::Running:
        return true;
    case ScreenReaderSign::Absent:
        return false;
    case ScreenReaderSign::Unclear:
        break;
    }
    // With no question set the answer is false, and it is still stored.
    const bool answer = m_question && m_question();
    StoreScreenReaderChoice(m_store, answer);
    return answer;
}
