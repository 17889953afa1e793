#pragma once

#include <QString>

/// The text and caret of a one-line spoken entry. Every key answers with the characters
/// to speak; the widget around it echoes them and shows the text. The caret counts from 1
/// (before the first character) to length + 1 (after the last).
class EditLabelText {
public:
    /// What a key did.
    struct Result {
        QString spoken;      ///< characters to echo, in order
        bool ok = false;     ///< Enter (or the length limit with AutoEnter)
        bool cancel = false; ///< Esc
    };

    /// Editing keys: Backspace, Enter, Esc, End, Home, Left, Right, Del (Qt::Key values).
    Result KeyDown(int key);
    /// A typed character: only digits, letters A..Z (either case) and the blank are taken.
    Result KeyPress(QChar c);

    QString Text() const { return m_text; }
    void Clear();
    int Caret() const { return m_caret; }
    void SetCaret(int caret) { m_caret = caret; }

    int MaxLength = 0; ///< 0 = no limit
    bool AutoEnter = false;

private:
    void ClampCaret();

    QString m_text;
    int m_caret = 1;
};
