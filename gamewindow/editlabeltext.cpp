/*
 * Holds one line of text with a caret counted from 1, applies editing keys and typed characters to
 * it, and reports the characters to speak. Each call clamps the caret first, since SetCaret
 * accepts any value.
 */
#include "editlabeltext.h"

#include <Qt>

void EditLabelText::ClampCaret() {
    // Keeps the caret within 1..length+1: with "ab", 0 becomes 1 and 9 becomes 3.
    if (m_caret < 1)
        m_caret = 1;
    if (m_caret > m_text.size() + 1)
        m_caret = static_cast<int>(m_text.size()) + 1;
}

void EditLabelText::Clear() {
    m_text.clear();
    m_caret = 1;
}

EditLabelText::Result EditLabelText::KeyDown(int key) {
    ClampCaret();
    Result result;
    const int length = static_cast<int>(m_text.size());
    switch (key) {
    case Qt::Key_Backspace:
        // Removes the character before the caret, at index caret-2: with "ab" and caret 3, 'b' is
        // deleted and spoken.
        if (m_caret >= 2 && !m_text.isEmpty()) {
            result.spoken = m_text.at(m_caret - 2);
            m_text.remove(m_caret - 2, 1);
            --m_caret;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        result.ok = true;
        break;
    case Qt::Key_Escape:
        result.cancel = true;
        break;
    case Qt::Key_End:
        m_caret = length + 1;
        break;
    case Qt::Key_Home:
        m_caret = 1;
        break;
    case Qt::Key_Left:
        if (m_caret >= 2) {
            --m_caret;
            // After moving left, the character now to the right of the caret is spoken: with "ab",
            // caret 3 to 2 speaks 'b'.
            result.spoken = m_text.at(m_caret - 1);
        }
        break;
    case Qt::Key_Right:
        if (m_caret <= length) {
            ++m_caret;
            // Stepping onto the end position speaks nothing: with "ab", caret 2 to 3 is silent.
            if (m_caret <= length)
                result.spoken = m_text.at(m_caret - 1);
        }
        break;
    case Qt::Key_Delete:
        // Delete removes the character at the caret, speaks it and leaves the caret where it is.
        if (!m_text.isEmpty() && m_caret <= length) {
            result.spoken = m_text.at(m_caret - 1);
            m_text.remove(m_caret - 1, 1);
        }
        break;
    default:
        break;
    }
    return result;
}

EditLabelText::Result EditLabelText::KeyPress(QChar c) {
    ClampCaret();
    Result result;
    const QChar upper = c.toUpper();
    // The test uses the upper-case form so lower-case letters pass, but the original character is
    // inserted, keeping its case.
    const bool taken = (upper >= QLatin1Char('0') && upper <= QLatin1Char('9')) ||
                       (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) ||
                       upper == QLatin1Char(' ');
    if (!taken)
        return result;
    m_text.insert(m_caret - 1, c);
    ++m_caret;
    result.spoken = c;
    // With AutoEnter and MaxLength 4, the fourth character taken sets ok.
    if (AutoEnter && MaxLength > 0 && m_text.size() >= MaxLength)
        result.ok = true;
    return result;
}
