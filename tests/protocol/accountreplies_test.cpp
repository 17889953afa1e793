#include "loginanswer.h"
#include "presenceline.h"

#include <gtest/gtest.h>

TEST(LoginAnswer, RefusalsAcceptancesAndAnswersThatCannotBeRead) {
    using Reading = LoginAnswer::Reading;
    struct Case {
        std::string body;
        Reading::Kind kind;
        int code;
        std::string name;
        std::string session;
    } cases[] = {
        {"NOUSER", Reading::Refused, -1, "", ""},
        {"NOPASS", Reading::Refused, -1, "", ""},
        {"15\tAna Maria", Reading::Accepted, 15, "Ana Maria", ""},
        {"15", Reading::Accepted, 15, "", ""},
        {"0\tZero", Reading::Accepted, 0, "Zero", ""},
        {"15\tJo\xc3\xa3o\t0a1b", Reading::Accepted, 15, "Jo\xc3\xa3o", "0a1b"},
        // A line end after the reply is no part of the name, nor of a refusal word.
        {"15\tAna\r\n", Reading::Accepted, 15, "Ana", ""},
        {"15\tAna\t0a1b\n", Reading::Accepted, 15, "Ana", "0a1b"},
        {"NOUSER\r\n", Reading::Refused, -1, "", ""},
        // No user has a negative code, and -1 means "not logged in".
        {"-1\tAna", Reading::Unreadable, -1, "", ""},
        {"-15\tAna", Reading::Unreadable, -1, "", ""},
        {"<html>Erro</html>", Reading::Unreadable, -1, "", ""},
        {"Default.htm", Reading::Unreadable, -1, "", ""},
        {"99999999999\tAna", Reading::Unreadable, -1, "", ""},
        {"", Reading::Empty, -1, "", ""},
        {"NOSTORE", Reading::NotStored, -1, "", ""},
        {"\r\n", Reading::Empty, -1, "", ""},
        // Words with what to show: never an acceptance, for an older program neither.
        {"DISABLED\tConta desativada.", Reading::Disabled, -1, "", ""},
        {"NEWPASS\tEscolha outra.\r\n", Reading::MustChangePassword, -1, "", ""},
        {"BADNEW\tCurta demais.", Reading::NewPasswordRefused, -1, "", ""},
        {"DISABLED", Reading::Disabled, -1, "", ""},
        {"DISABLEDX\tAna", Reading::Unreadable, -1, "", ""},
        // A try that must wait: the words first, so that a program that shows the first field
        // of a reply it cannot read shows them; a user named "WAIT" is still a user.
        {"Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11", Reading::Wait, -1, "", ""},
        {"Espere.\tWAIT", Reading::Wait, -1, "", ""},
        {"15\tWAIT", Reading::Accepted, 15, "WAIT", ""},
        {"15\tWAIT\t0a1b", Reading::Accepted, 15, "WAIT", "0a1b"},
    };
    for (const Case &c : cases) {
        const Reading reading = LoginAnswer::Read(c.body);
        EXPECT_EQ(reading.kind, c.kind) << c.body;
        EXPECT_EQ(reading.code, c.code) << c.body;
        EXPECT_EQ(reading.name, c.name) << c.body;
        EXPECT_EQ(reading.session, c.session) << c.body;
    }
    EXPECT_EQ(LoginAnswer::Read("NEWPASS\tEscolha outra.\r\n").message, "Escolha outra.");
    EXPECT_EQ(LoginAnswer::Read(LoginAnswer::Told(LoginAnswer::Disabled, "Fim.")).message, "Fim.");
    const Reading wait = LoginAnswer::Read(LoginAnswer::Waiting(11));
    EXPECT_EQ(wait.kind, Reading::Wait);
    EXPECT_EQ(wait.message, "Muitas tentativas. Tente de novo em 11 segundos.");
    EXPECT_EQ(wait.waitSeconds, 11);
    EXPECT_EQ(LoginAnswer::WaitText(1), "Muitas tentativas. Tente de novo em 1 segundo.");
}

TEST(PresenceLine, ReadsNumbersAsFarAsTheyGo) {
    struct Case {
        std::string line;
        int code, state, game;
        std::string name;
    } cases[] = {
        {"7\tAna Maria\t1\t40", 7, 1, 40, "Ana Maria"},
        {" 7x\tAna\t2z\t-3", 7, 2, -3, "Ana"},
        {"abc\tAna", 0, 0, 0, "Ana"},
        {"99999999999\tAna\t0\t0", 2147483647, 0, 0, "Ana"},
        {"", 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const PresenceLine::Entry entry = PresenceLine::Read(c.line);
        EXPECT_EQ(entry.code, c.code) << c.line;
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.state, c.state) << c.line;
        EXPECT_EQ(entry.game, c.game) << c.line;
    }
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(PresenceLine::Lines("a\r\nb\nc\rd\r\n"), Lines({"a", "b", "c", "d"}));
    EXPECT_EQ(PresenceLine::Lines(""), Lines());
}
