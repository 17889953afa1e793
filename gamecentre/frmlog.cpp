/*
 * Implements the login dialog. The constructor builds the fields and buttons. ENTRAR posts the
 * login and acts on the reply, and a one-time password is first replaced with a new one typed
 * twice. CADASTRAR opens the registration page. m_sending and m_closed link cmdokClick to reject,
 * so that a reply arriving after the dialog was closed is dropped.
 */
#include "frmlog.h"

#include "secretfieldtexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmlog::Tfrmlog(PlayerDialogs &dialogs, BrowserOpener &browser, const QString &siteUrl,
                 QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_browser(browser), m_siteUrl(siteUrl) {
    setWindowTitle(QStringLiteral("LOGIN"));
    lbllogin = new QLabel(QStringLiteral("LOGIN:"), this);
    lblpass = new QLabel(QStringLiteral("SENHA:"), this);
    txtlogin = new QLineEdit(this);
    txtlogin->setMaxLength(10);
    txtlogin->setAccessibleName(QStringLiteral("LOGIN"));
    txtpass = new QLineEdit(this);
    txtpass->setMaxLength(8);
    txtpass->setEchoMode(QLineEdit::Password);
    txtpass->setAccessibleName(QStringLiteral("SENHA"));
    SecretFieldTexts::Guard(txtpass);
    lbllogin->setBuddy(txtlogin);
    lblpass->setBuddy(txtpass);
    cmdok = new QPushButton(QStringLiteral("ENTRAR"), this);
    // Enter in either field presses ENTRAR. The other buttons are not auto-default, so focusing
    // them does not take that role away.
    cmdok->setDefault(true);
    cmdnew = new QPushButton(QStringLiteral("CADASTRAR"), this);
    cmdnew->setAutoDefault(false);
    cmdcancel = new QPushButton(QStringLiteral("CANCELAR"), this);
    cmdcancel->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(lbllogin, 0, 0);
    fields->addWidget(txtlogin, 0, 1);
    fields->addWidget(lblpass, 1, 0);
    fields->addWidget(txtpass, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdnew);
    buttons->addWidget(cmdcancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The tab order follows the layout: login, password, then the buttons from left to right.
    setTabOrder(txtlogin, txtpass);
    setTabOrder(txtpass, cmdok);
    setTabOrder(cmdok, cmdnew);
    setTabOrder(cmdnew, cmdcancel);
    txtlogin->setFocus();

    connect(cmdok, &QPushButton::clicked, this, &Tfrmlog::cmdokClick);
    connect(cmdnew, &QPushButton::clicked, this, &Tfrmlog::cmdnewClick);
    connect(cmdcancel, &QPushButton::clicked, this, &Tfrmlog::reject);
}

void Tfrmlog::cmdokClick() {
    // m_sending stays set until the reply has been handled, so a click that arrives meanwhile does
    // nothing.
    if (m_sending)
        return;
    m_sending = true;
    LoginOutcome outcome =
        ReadLoginReply(PostPage(m_siteUrl + QLatin1String(ServerPage::Login),
                                LoginBody(txtlogin->text(), txtpass->text()), kTimeOut));
    // The change is offered only while the dialog is still open, because a reject during the post
    // sets m_closed.
    if (outcome.kind == LoginOutcome::MustChangePassword && !m_closed) {
        const auto changed = ChangePassword(txtpass->text(), outcome.message);
        // Giving up or typing two different passwords leaves the dialog open for another try.
        // ChangePassword has already said what went wrong.
        if (!changed) {
            m_sending = false;
            return;
        }
        outcome = *changed;
    }
    m_sending = false;
    // The dialog was closed while the post was on its way, so the reply is ignored and nothing is
    // shown.
    if (m_closed)
        return;
    switch (outcome.kind) {
    case LoginOutcome::Accepted:
        UserCode = outcome.userCode;
        UserName = outcome.userName;
        // Kept in memory only, like the code and name; every request carries it from now on.
        SetPageSession(outcome.session);
        accept();
        return;
    case LoginOutcome::Refused:
        UserCode = -1;
        m_dialogs.Inform(this, QStringLiteral("Erro"), outcome.message);
        // Failures counts the refusals in this showing. With kMaxFailures at 3, the first two
        // refusals keep the dialog open and the third rejects it.
        if (++Failures >= kMaxFailures)
            reject();
        return;
    case LoginOutcome::Told:
    // MustChangePassword can reach this point when the change's own reply asks for a change again.
    // It is only shown.
    case LoginOutcome::MustChangePassword:
    case LoginOutcome::NoAnswer:
    case LoginOutcome::Unreadable:
        m_dialogs.Inform(this, QStringLiteral("Erro"), outcome.message);
        return;
    }
}

// The server receives the login, the provisional password and the new one. Each question can end
// the change on its own.
std::optional<LoginOutcome> Tfrmlog::ChangePassword(const QString &password,
                                                    const QString &message) {
    const QString caption = QStringLiteral("Nova senha");
    m_dialogs.Inform(this, caption, message);
    const auto first = m_dialogs.AskText(this, caption, QStringLiteral("NOVA SENHA:"), true);
    // reject may have run while a question was open, so the change stops here.
    if (!first || m_closed)
        return std::nullopt;
    const auto again =
        m_dialogs.AskText(this, caption, QStringLiteral("REPITA A NOVA SENHA:"), true);
    if (!again || m_closed)
        return std::nullopt;
    if (*first != *again) {
        m_dialogs.Inform(this, QStringLiteral("Erro"),
                         QStringLiteral("As duas senhas são diferentes. Entre de novo com a "
                                        "senha provisória."));
        return std::nullopt;
    }
    const LoginOutcome changed =
        ReadLoginReply(PostPage(m_siteUrl + QLatin1String(ServerPage::PasswordChange),
                                PasswordChangeBody(txtlogin->text(), password, *first), kTimeOut));
    // The new password is the one to type from now on.
    if (changed.kind == LoginOutcome::Accepted)
        txtpass->setText(*first);
    return changed;
}

void Tfrmlog::cmdnewClick() {
    // The address is the site plus the registration page, with the action in its query.
    const QString page = m_siteUrl + QLatin1String(ServerPage::Registration) +
                         QStringLiteral("?act=") + QLatin1String(ServerPage::RegistrationAct);
    // When no browser opens, the message gives the address so the player can visit it some other
    // way.
    if (!m_browser.Open(page))
        m_dialogs.Inform(this, QStringLiteral("Erro"),
                         QStringLiteral("Não foi possível abrir o navegador. Para criar uma "
                                        "conta, visite ") +
                             page);
}

void Tfrmlog::reject() {
    UserCode = -1;
    // m_closed is set only when the dialog closes while a login is pending; closing at rest leaves
    // it false.
    m_closed = m_sending;
    QDialog::reject();
}
