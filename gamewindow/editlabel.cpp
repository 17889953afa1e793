#include "editlabel.h"

TEditLabel::TEditLabel(const QString &accessibleName, QWidget *parent)
    : QLabel(parent), m_accessibleName(accessibleName) {
    setAccessibleName(accessibleName);
    setVisible(false);
}

void TEditLabel::HandleKeyDown(int key) {
    Apply(m_text.KeyDown(key));
}

void TEditLabel::HandleKeyPress(QChar c) {
    Apply(m_text.KeyPress(c));
}

void TEditLabel::Clear() {
    m_text.Clear();
    ShowText();
}

void TEditLabel::SetActive(bool active) {
    m_active = active;
    setVisible(active);
}

void TEditLabel::Apply(const EditLabelText::Result &result) {
    for (QChar c : result.spoken) {
        if (EchoCharacter)
            EchoCharacter(c == QLatin1Char(' ') ? QStringLiteral("lesp") : QStringLiteral("l") + c);
    }
    ShowText();
    if (result.ok)
        emit OnOk();
    if (result.cancel)
        emit OnCancel();
}

void TEditLabel::ShowText() {
    setText(m_accessibleName + QStringLiteral(": ") + m_text.Text());
    setAccessibleDescription(m_text.Text());
}
