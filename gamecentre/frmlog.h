#pragma once

#include "centreplatform.h"
#include "loginreply.h"
#include "playerdialogs.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

/// The login dialog: login and password, ENTRAR (the default button), CADASTRAR (the
/// registration page in the browser) and CANCELAR (also Escape). Three refused logins in
/// one showing close it with no login. A one-time password is changed here before the login
/// goes on.
class Tfrmlog : public QDialog {
    Q_OBJECT
public:
    /// A dialog that logs in at `siteUrl`, telling the player through `dialogs`.
    Tfrmlog(PlayerDialogs &dialogs, BrowserOpener &browser, const QString &siteUrl,
            QWidget *parent = nullptr);

    /// The code the server gave; -1 while no login has succeeded.
    int UserCode = -1;
    /// The name the server gave.
    QString UserName;
    /// Refused logins in this showing.
    int Failures = 0;

    /// Sends the login and acts on the answer.
    void cmdokClick();
    /// Opens the server's registration page; the dialog stays open.
    void cmdnewClick();

    /// Closing without a login (CANCELAR, Escape, the window's close button).
    void reject() override;

    // The dialog's controls (public so that tests can type into and press them).
    QLabel *lbllogin;
    QLabel *lblpass;
    QLineEdit *txtlogin;
    QLineEdit *txtpass;
    QPushButton *cmdok;
    QPushButton *cmdnew;
    QPushButton *cmdcancel;

    /// Refusals after which the dialog closes.
    static constexpr int kMaxFailures = 3;
    /// How long the login may take, in milliseconds.
    static constexpr int kTimeOut = 30000;

private:
    /// Asks the new password twice for a one-time `password` and sends it; the server's
    /// answer, or nothing when the player gave up or typed two different passwords.
    std::optional<LoginOutcome> ChangePassword(const QString &password, const QString &message);

    PlayerDialogs &m_dialogs;
    BrowserOpener &m_browser;
    QString m_siteUrl;
    bool m_sending = false; ///< a login is on its way; ENTRAR waits for it
    bool m_closed = false;  ///< closed while a login was on its way: its answer is ignored
};
