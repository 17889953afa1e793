#include "loginreply.h"

#include "textfields.h"
#include "wholenumbers.h"

QString LoginBody(const QString &login, const QString &password) {
    return QStringLiteral("txtlogin=") + login + QStringLiteral("&txtpws=") + password +
           QLatin1Char('&');
}

LoginOutcome ReadLoginReply(const TPageReply &reply) {
    LoginOutcome outcome;
    if (!reply.ok) {
        outcome.kind = LoginOutcome::NoAnswer;
        outcome.message = QString::fromUtf8(kNoServerText);
        return outcome;
    }
    if (reply.body == QLatin1String("NOUSER") || reply.body == QLatin1String("NOPASS")) {
        outcome.kind = LoginOutcome::Refused;
        outcome.message = QString::fromUtf8(kRefusalText);
        return outcome;
    }
    // A busy server answers at once with an empty page.
    if (reply.body.isEmpty()) {
        outcome.kind = LoginOutcome::NoAnswer;
        outcome.message = QString::fromUtf8(kBusyServerText);
        return outcome;
    }
    const QString codeField = GetField(reply.body, QLatin1Char('\t'), 0);
    const std::optional<int> code = ReadWholeNumber(codeField);
    if (!code) {
        outcome.kind = LoginOutcome::Unreadable;
        outcome.message = QStringLiteral("O servidor deu uma resposta inesperada: "
                                         "'%1' não é um número inteiro válido.")
                              .arg(codeField.left(40));
        return outcome;
    }
    outcome.kind = LoginOutcome::Accepted;
    outcome.userCode = *code;
    outcome.userName = GetField(reply.body, QLatin1Char('\t'), 1);
    outcome.session = GetField(reply.body, QLatin1Char('\t'), 2);
    return outcome;
}
