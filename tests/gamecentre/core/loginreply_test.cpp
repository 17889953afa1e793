#include "loginreply.h"

#include <gtest/gtest.h>

namespace {

TPageReply Answer(const QString &body) {
    return {true, body, {}};
}

TEST(LoginReply, TheBodyIsSentExactlyAsTyped) {
    EXPECT_EQ(LoginBody("ana", "a&b=c"), "txtlogin=ana&txtpws=a&b=c&");
}

TEST(LoginReply, RefusalsAcceptancesAndAnswersThatCannotBeRead) {
    struct Case {
        QString body;
        LoginOutcome::Kind kind;
        int code;
        QString name;
    };
    const Case cases[] = {
        {"NOUSER", LoginOutcome::Refused, -1, ""},
        {"NOPASS", LoginOutcome::Refused, -1, ""},
        {"15\tAna Maria", LoginOutcome::Accepted, 15, "Ana Maria"},
        {"15", LoginOutcome::Accepted, 15, ""},
        // A line end after the reply is no part of the name (it could not travel in a relay
        // line), nor of a refusal word.
        {"15\tAna\r\n", LoginOutcome::Accepted, 15, "Ana"},
        {"15\tAna\tresto", LoginOutcome::Accepted, 15, "Ana"},
        {"NOUSER\r\n", LoginOutcome::Refused, -1, ""},
        // No user has a negative code; -1 would read as "not logged in".
        {"-1\tAna", LoginOutcome::Unreadable, -1, ""},
        {"-7\tAna", LoginOutcome::Unreadable, -1, ""},
        {"<html>Erro</html>", LoginOutcome::Unreadable, -1, ""},
        {"", LoginOutcome::NoAnswer, -1, ""}, // a busy server's empty page
        {"NOSTORE", LoginOutcome::NoAnswer, -1, ""},
        {"DISABLED\tConta desativada.", LoginOutcome::Told, -1, ""},
        {"BADNEW\tCurta demais.", LoginOutcome::Told, -1, ""},
        {"NEWPASS\tEscolha outra.", LoginOutcome::MustChangePassword, -1, ""},
        {"Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11", LoginOutcome::Told, -1, ""},
    };
    for (const Case &c : cases) {
        const LoginOutcome outcome = ReadLoginReply(Answer(c.body));
        EXPECT_EQ(outcome.kind, c.kind) << c.body.toStdString();
        EXPECT_EQ(outcome.userCode, c.code) << c.body.toStdString();
        EXPECT_EQ(outcome.userName, c.name) << c.body.toStdString();
    }
    // A server that keeps sessions adds the token as a third field.
    EXPECT_EQ(ReadLoginReply(Answer("15\tAna\t0a1b")).session, "0a1b");
    EXPECT_EQ(ReadLoginReply(Answer("15\tAna")).session, "");
    EXPECT_EQ(ReadLoginReply(Answer("NOPASS")).message, "Login ou senha inválida!");
    EXPECT_EQ(ReadLoginReply(Answer("NOSTORE")).message,
              "O servidor está sem espaço para registrar a sua entrada agora. A senha está "
              "certa; tente de novo mais tarde.");
    // Not a wrong password: the server's own words are shown.
    EXPECT_EQ(ReadLoginReply(Answer("DISABLED\tConta desativada.")).message, "Conta desativada.");
    EXPECT_EQ(ReadLoginReply(Answer("DISABLED")).message,
              "O servidor recusou a entrada desta conta.");
    // A try during a lockout is told the wait, not that the password is wrong.
    EXPECT_EQ(ReadLoginReply(Answer("Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11"))
                  .message,
              "Muitas tentativas. Tente de novo em 11 segundos.");
    EXPECT_EQ(PasswordChangeBody("ana", "k2m&", "a=b"), "txtlogin=ana&txtpws=k2m&&txtnova=a=b&");
    EXPECT_EQ(ReadLoginReply(Answer("Default.htm")).message,
              "O servidor deu uma resposta inesperada: 'Default.htm' não é um número inteiro "
              "válido.");
}

TEST(LoginReply, AFailedRequestOrAnEmptyPageSaysTheServerDidNotAnswer) {
    EXPECT_EQ(ReadLoginReply(Answer("")).message,
              "O servidor está ocupado ou não respondeu. Tente de novo em instantes.");
    // Whatever part of a page arrived before the failure, it is no answer.
    const LoginOutcome outcome = ReadLoginReply({false, "NOPASS", "time-out"});
    EXPECT_EQ(outcome.kind, LoginOutcome::NoAnswer);
    EXPECT_EQ(outcome.message, "Não foi possível falar com o servidor. Verifique a conexão e "
                               "tente de novo.");
}

} // namespace
