#pragma once

#include "editlabeltext.h"

#include <QLabel>
#include <QPointer>
#include <functional>

/// A label that edits its own caption from keys the window hands it, echoing each
/// character it speaks as a letter clip ("la", "l7", "lesp" for a blank). While active it
/// holds the keyboard focus, so that a screen reader meets it as a text field.
class TEditLabel : public QLabel {
    Q_OBJECT
public:
    explicit TEditLabel(const QString &accessibleName, QWidget *parent = nullptr);

    /// Editing keys (Qt::Key values): Backspace, Enter, Esc, End, Home, Left, Right, Del.
    void HandleKeyDown(int key);
    /// A typed character; only digits, letters and the blank are taken.
    void HandleKeyPress(QChar c);

    QString Text() const { return m_text.Text(); }
    /// The caret as a screen reader counts it: 0 before the first character.
    int CaretOffset() const { return m_text.Caret() - 1; }
    /// Empties the entry and puts the caret at its start.
    void Clear();

    /// Whether the window routes keys here (only one entry is active at a time). Activating
    /// shows the entry and gives it the focus; deactivating hides it and gives the focus back
    /// to the widget that had it.
    bool Active() const { return m_active; }
    void SetActive(bool active);

    void SetMaxLength(int maxLength) { m_text.MaxLength = maxLength; }
    void SetAutoEnter(bool autoEnter) { m_text.AutoEnter = autoEnter; }

    /// Plays one letter clip by name; the window connects it to the letter echo.
    std::function<void(const QString &clipName)> EchoCharacter;

signals:
    void OnOk();
    void OnCancel();

protected:
    /// Shows the entry's name and the typed text.
    void paintEvent(QPaintEvent *event) override;

private:
    void Apply(const EditLabelText::Result &result);
    void ShowText();
    /// Tells screen readers what changed in the text since they were last told, and where
    /// the caret is.
    void TellScreenReaders();

    EditLabelText m_text;
    QString m_accessibleName;
    bool m_active = false;
    QString m_toldText;
    int m_toldCaret = 0;
    QPointer<QWidget> m_focusBefore;
};
