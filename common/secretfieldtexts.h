#pragma once

#include <QObject>

class QAccessibleEvent;
class QLineEdit;

/// Keeps what is typed into a password field away from screen readers.
///
/// A password field tells assistive technology about every change of its text, and Qt hands
/// the typed characters themselves along with it: a screen reader would read the password
/// aloud as it is typed. While a guarded field has the focus, each text change of it is
/// passed on with the characters the field shows instead (its mask, or nothing when it shows
/// nothing), so the player still hears that a character came or went, never which.
class SecretFieldTexts : public QObject {
    Q_OBJECT
public:
    /// Guards `field` for as long as it lives (the guard is its child).
    static void Guard(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SecretFieldTexts(QLineEdit *field);
    ~SecretFieldTexts() override;

    /// Takes over the accessibility events while the field has the focus.
    void Begin();
    /// Hands them back to whoever had them before.
    void End();
    /// The accessibility update handler while the field has the focus.
    static void Mask(QAccessibleEvent *event);
};
