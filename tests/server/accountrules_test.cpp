// What an account may hold, and the command line.

#include "accountrules.h"
#include "serveroptions.h"
#include "utf8text.h"

#include <gtest/gtest.h>

TEST(AccountRules, LoginsFitTheLoginDialog) {
    struct Case {
        const char *login;
        bool accepted;
    } cases[] = {
        {"ana", true},          {"Joao.Silva", true}, {"joão_1", true},     {"abcdefghij", true},
        {"abcdefghijk", false}, {"", false},          {"ana maria", false}, {"a&b", false},
        {"a=b", false},         {"a\tb", false},      {"a\"b", false},      {"\xff", false},
        {"çãõéíúâêô", true},    {"a×b", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoginProblem(c.login).empty(), c.accepted) << c.login;
}

TEST(AccountRules, PasswordsAndNames) {
    EXPECT_TRUE(PasswordProblem("a&b=c d").empty());
    EXPECT_TRUE(PasswordProblem("12345678").empty());
    EXPECT_TRUE(PasswordProblem("çççç").empty());
    EXPECT_FALSE(PasswordProblem("123").empty());
    EXPECT_FALSE(PasswordProblem("123456789").empty());
    EXPECT_FALSE(PasswordProblem("ab\ncd").empty());
    EXPECT_TRUE(NameProblem("Ana & Bia = amigas").empty());
    EXPECT_FALSE(NameProblem("   ").empty());
    EXPECT_FALSE(NameProblem("Ana\tBia").empty());
    EXPECT_FALSE(NameProblem("Ana \"Bia\"").empty());
    EXPECT_FALSE(NameProblem(std::string(31, 'a')).empty());
}

TEST(Utf8Text, DecodesOnlyValidText) {
    EXPECT_EQ(DecodeUtf8("aç€😀")->size(), 4u);
    for (const char *bad :
         {"\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "a\xe2\x82"})
        EXPECT_FALSE(DecodeUtf8(bad)) << bad;
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

TEST(ServerOptions, ReadsTheCommandLine) {
    const ServerOptions options =
        ParseServerOptions({"--listen", "0.0.0.0:9000", "--db", "/var/x.db", "--news", "n.txt"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.host, "0.0.0.0");
    EXPECT_EQ(options.port, 9000);
    EXPECT_EQ(options.databasePath, "/var/x.db");
    EXPECT_EQ(options.newsPath, "n.txt");
    EXPECT_EQ(ParseServerOptions({"--db", "x"}).port, 8080);
    for (const std::vector<std::string> &bad :
         std::vector<std::vector<std::string>>{{},
                                               {"--news", "n"},
                                               {"--db"},
                                               {"--db", "x", "--listen", "host"},
                                               {"--db", "x", "--listen", "h:70000"},
                                               {"--db", "x", "--verbose"}})
        EXPECT_FALSE(ParseServerOptions(bad).error.empty());
}
