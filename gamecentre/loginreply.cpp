/*
 * Builds the login and password-change form bodies from Qt text by way of UTF-8, and turns the
 * login page's reply into a LoginOutcome. A failed request is settled before the body is read.
 * Otherwise LoginAnswer::Read classifies the body, and each reading maps to a kind and the message
 * the dialog shows; the accepted reading carries code, name and session instead.
 */
#include "loginreply.h"

#include "loginanswer.h"
#include "requestbodies.h"
#include "wiretext.h"

QString LoginBody(const QString &login, const QString &password) {
    return QtText(RequestBody::Login(Utf8(login), Utf8(password)));
}

QString PasswordChangeBody(const QString &login, const QString &password,
                           const QString &newPassword) {
    return QtText(RequestBody::PasswordChange(Utf8(login), Utf8(password), Utf8(newPassword)));
}

LoginOutcome ReadLoginReply(const TPageReply &reply) {
    LoginOutcome outcome;
    // A failed fetch never reaches the body reader, so it gives NoAnswer whatever the body holds.
    if (!reply.ok) {
        outcome.kind = LoginOutcome::NoAnswer;
        outcome.message = QString::fromUtf8(kNoServerText);
        return outcome;
    }
    const LoginAnswer::Reading reading = LoginAnswer::Read(Utf8(reply.body));
    switch (reading.kind) {
    case LoginAnswer::Reading::Refused:
        outcome.kind = LoginOutcome::Refused;
        outcome.message = QString::fromUtf8(kRefusalText);
        break;
    // A busy server answers at once with an empty page.
    case LoginAnswer::Reading::Empty:
        outcome.kind = LoginOutcome::NoAnswer;
        outcome.message = QString::fromUtf8(kBusyServerText);
        break;
    case LoginAnswer::Reading::NotStored:
        outcome.kind = LoginOutcome::NoAnswer;
        outcome.message = QString::fromUtf8(kNotStoredText);
        break;
    // Too early after wrong passwords: the server's words say the wait, and a try that
    // waits is no refusal of the password.
    case LoginAnswer::Reading::Wait:
    case LoginAnswer::Reading::Disabled:
    case LoginAnswer::Reading::NewPasswordRefused:
    case LoginAnswer::Reading::MustChangePassword:
        // Four readings share this branch: only MustChangePassword keeps its own kind, the rest
        // become Told. All use the server's words, falling back to kToldFallbackText when those
        // are empty.
        outcome.kind = reading.kind == LoginAnswer::Reading::MustChangePassword
                           ? LoginOutcome::MustChangePassword
                           : LoginOutcome::Told;
        outcome.message = reading.message.empty() ? QString::fromUtf8(kToldFallbackText)
                                                  : QtText(reading.message);
        break;
    case LoginAnswer::Reading::Unreadable:
        outcome.kind = LoginOutcome::Unreadable;
        // The offending first field is cut to 40 characters so that a long reply does not flood
        // the message; a field "abc" gives "... 'abc' não é um número inteiro válido."
        outcome.message = QStringLiteral("O servidor deu uma resposta inesperada: "
                                         "'%1' não é um número inteiro válido.")
                              .arg(QtText(reading.codeField).left(40));
        break;
    case LoginAnswer::Reading::Accepted:
        // Only this branch fills userCode, userName and session; every other outcome keeps
        // userCode at -1.
        outcome.kind = LoginOutcome::Accepted;
        outcome.userCode = reading.code;
        outcome.userName = QtText(reading.name);
        outcome.session = QtText(reading.session);
        break;
    }
    return outcome;
}
