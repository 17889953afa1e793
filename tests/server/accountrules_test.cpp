// What an account may hold, and the command line.

#include "accountrules.h"
#include "loginkey.h"
#include "serveroptions.h"
#include "utf8text.h"

#include <gtest/gtest.h>

// Acceptance here means LoginProblem returns an empty message. Ten characters pass and eleven
// fail, and "çãõéíúâêô" passes with nine letters that take eighteen bytes, so the limit counts
// characters, not bytes. Spaces, tabs, double quotes, & and = are refused. Not every non-ASCII
// character is accepted: accented letters pass, but the multiplication sign does not.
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
    // The login is streamed into the failure message so that a broken case names itself.
    for (const Case &c : cases)
        EXPECT_EQ(LoginProblem(c.login).empty(), c.accepted) << c.login;
}

// Passwords follow other rules than logins: &, = and spaces are allowed, "12345678" passes, three
// and nine digits fail, and a newline is refused.
TEST(AccountRules, PasswordsAndNames) {
    EXPECT_TRUE(PasswordProblem("a&b=c d").empty());
    EXPECT_TRUE(PasswordProblem("12345678").empty());
    EXPECT_TRUE(PasswordProblem("çççç").empty());
    EXPECT_FALSE(PasswordProblem("123").empty());
    EXPECT_FALSE(PasswordProblem("123456789").empty());
    EXPECT_FALSE(PasswordProblem("ab\ncd").empty());
    // Names, unlike logins, may hold &, = and spaces. A name of blanks only, a tab or double
    // quotes is refused.
    EXPECT_TRUE(NameProblem("Ana & Bia = amigas").empty());
    EXPECT_FALSE(NameProblem("   ").empty());
    EXPECT_FALSE(NameProblem("Ana\tBia").empty());
    EXPECT_FALSE(NameProblem("Ana \"Bia\"").empty());
    // Thirty-one characters are refused, so a name may be at most thirty characters long.
    EXPECT_FALSE(NameProblem(std::string(31, 'a')).empty());
}

// A name must be something a listener can hear. A no-break space between two words passes, but a
// name made only of blanks, invisible format marks, direction overrides, line separators,
// private-use or C1 characters, fillers, joiners, selectors or soft hyphens is refused. So is a
// name that has any of these inside it.
TEST(AccountRules, NamesAreHeardInTheSpokenList) {
    struct Case {
        const char *name;
        bool accepted;
    } cases[] = {
        {"Zé Ninguém", true},
        {"Ana\u00a0Maria", true},
        {"\u00a0\u00a0\u00a0", false}, // only no-break spaces
        {"\u2003\u3000", false},       // only typographic blanks
        {"Ana\u200bBia", false},       // zero-width space
        {"\u202eairaM anA", false},    // right-to-left override
        {"Ana\u200e", false},          // left-to-right mark
        {"\u200b", false},             // nothing to hear at all
        {"Ana\u2028Bia", false},       // line separator
        {"Ana\ue000", false},          // private use
        {"Ana\u0085", false},          // a C1 control
        {"Ana\u3164Bia", false},       // Hangul filler
        {"\u115f\u1160", false},       // only Hangul choseong and jungseong fillers
        {"Ana\uffa0", false},          // half-width Hangul filler
        {"Ana\u2800Bia", false},       // braille blank
        {"Ana\u034f Bia", false},      // combining grapheme joiner
        {"Ana\ufe0f", false},          // variation selector
        {"Ana\u00ad", false},          // soft hyphen
    };
    // The name is streamed on failure so that the broken case shows in the output.
    for (const Case &c : cases)
        EXPECT_EQ(NameProblem(c.name).empty(), c.accepted) << c.name;
}

// A name must be written in one script with plain letters. An all-Cyrillic or all-Greek name
// passes, but one Cyrillic or Greek letter among Latin ones is refused. Full-width, mathematical,
// ordinal-indicator and ligature forms are refused too, while apostrophes, hyphens, diacritics and
// a digit are allowed.
TEST(AccountRules, NamesAreWrittenWithPlainLettersOfOneScript) {
    struct Case {
        const char *name;
        bool accepted;
    } cases[] = {
        {"João Conceição", true},
        {"Ângela D'Ávila-Müller", true},
        {"Ana Souza 2", true},
        {"Иван Петров", true},                     // all Cyrillic
        {"Νίκος", true},                           // all Greek
        {"\u0410na Souza", false},                 // a Cyrillic capital A among Latin letters
        {"Ana S\u043euza", false},                 // a Cyrillic o
        {"\u0391na Souza", false},                 // a Greek capital alpha
        {"\uff21\uff4e\uff41", false},             // full-width
        {"\U0001d400\U0001d427\U0001d41a", false}, // mathematical bold
        {"Ana \u00aa", false},                     // an ordinal indicator, a raised "a"
        {"\ufb01lipe", false},                     // the "fi" ligature
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameProblem(c.name).empty(), c.accepted) << c.name;
}

// NameKey folds names that a reader would take for the same one onto a single key. Letter case,
// doubled or no-break spaces, a look-alike letter from another script, full-width and mathematical
// letters, a Hangul filler, the digit 0 for o, and a Latin alpha for a all give the key of "Ana
// Souza".
TEST(AccountRules, NamesThatLookAlikeHaveOneKey) {
    for (const char *alike : {
             "ANA  SOUZA",
             "Ana\u00a0Souza",
             "\u0410na Souza",
             "\uff21\uff4e\uff41 \uff33\uff4f\uff55\uff5a\uff41",
             "\U0001d400\U0001d427\U0001d41a \U0001d412\U0001d428\U0001d42e\U0001d433\U0001d41a",
             "Ana\u3164 Souza",
             "Ana S0uza",
             "Ana Souz\u0251",
         })
        EXPECT_EQ(NameKey(alike), NameKey("Ana Souza")) << alike;
    // Folding stops at real differences in spelling. A different consonant, an accent or a
    // trailing number each keep the keys apart.
    for (const char *other : {"Ana Sousa", "Ána Souza", "Ana Souza 2"})
        EXPECT_NE(NameKey(other), NameKey("Ana Souza")) << other;
    // "rn" and "m" look alike, so "Sarnuel" and "Samuel" share a key.
    EXPECT_EQ(NameKey("Samuel"), NameKey("Sarnuel"));
}

// "aç€😀" takes one, two, three and four bytes but decodes to four code points, so the result's
// size counts code points, not bytes.
TEST(Utf8Text, DecodesOnlyValidText) {
    EXPECT_EQ(DecodeUtf8("aç€😀")->size(), 4u);
    // Any of these inputs makes the whole decode fail, even when valid text comes before the bad
    // bytes, as in the last case.
    for (const char *bad :
         {"\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "a\xe2\x82"})
        EXPECT_FALSE(DecodeUtf8(bad)) << bad;
    // HtmlEscape turns <, >, &, " and ' into entities and copies everything else unchanged.
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
}

// --listen is split at the colon into host and port. --db and --news are taken as given.
TEST(ServerOptions, ReadsTheCommandLine) {
    const ServerOptions options =
        ParseServerOptions({"--listen", "0.0.0.0:9000", "--db", "/var/x.db", "--news", "n.txt"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.host, "0.0.0.0");
    EXPECT_EQ(options.port, 9000);
    EXPECT_EQ(options.databasePath, "/var/x.db");
    EXPECT_EQ(options.newsPath, "n.txt");
    // Without --listen the port is 8080, and sessions are on unless --open-protocol turns them
    // off.
    EXPECT_EQ(ParseServerOptions({"--db", "x"}).port, 8080);
    EXPECT_TRUE(ParseServerOptions({"--db", "x"}).sessions);
    EXPECT_FALSE(ParseServerOptions({"--db", "x", "--open-protocol"}).sessions);
    // Refused: no arguments, no --db, --db without a value, --listen without a port, port 70000
    // (above 65535), and an unknown flag.
    for (const std::vector<std::string> &bad :
         std::vector<std::vector<std::string>>{{},
                                               {"--news", "n"},
                                               {"--db"},
                                               {"--db", "x", "--listen", "host"},
                                               {"--db", "x", "--listen", "h:70000"},
                                               {"--db", "x", "--verbose"}})
        EXPECT_FALSE(ParseServerOptions(bad).error.empty());
}

TEST(ServerOptions, ReadsTheLimitsAndTheProxySetting) {
    // With only --db given, every limit takes its default value, and no proxy is assumed.
    const ServerOptions defaults = ParseServerOptions({"--db", "x"});
    EXPECT_EQ(defaults.requestSeconds, 10);
    EXPECT_EQ(defaults.connectionsPerAddress, 64);
    EXPECT_EQ(defaults.connections, 16000);
    EXPECT_FALSE(defaults.behindProxy);
    EXPECT_EQ(defaults.clockSpeed, 1);
    EXPECT_EQ(defaults.firstMoveSeconds, 60);
    // A value of 0 connections per address is accepted; the bad cases below show that other limits
    // refuse 0. --behind-proxy takes no value.
    const ServerOptions options =
        ParseServerOptions({"--db", "x", "--request-seconds", "3", "--connections-per-address", "0",
                            "--connections", "4000", "--behind-proxy", "--clock-speed", "60", "--first-move-seconds", "90"});
    EXPECT_TRUE(options.error.empty()) << options.error;
    EXPECT_EQ(options.requestSeconds, 3);
    EXPECT_EQ(options.connectionsPerAddress, 0);
    EXPECT_EQ(options.connections, 4000);
    EXPECT_TRUE(options.behindProxy);
    EXPECT_EQ(options.clockSpeed, 60);
    EXPECT_EQ(options.firstMoveSeconds, 90);
    // --monitor-from may be repeated, and its addresses are kept in the order given, IPv4 and IPv6
    // alike.
    EXPECT_TRUE(options.monitorAddresses.empty());
    EXPECT_EQ(ParseServerOptions(
                  {"--db", "x", "--monitor-from", "10.0.0.5", "--monitor-from", "2001:db8::1"})
                  .monitorAddresses,
              (std::vector<std::string>{"10.0.0.5", "2001:db8::1"}));
    // Request seconds and first-move seconds must be positive. Connections must be a number, and
    // 99 is refused while 4000 passes. "yes" after --behind-proxy is a stray argument. Clock speed
    // must lie between 1 and 100000. --monitor-from takes only literal addresses, not host names
    // or ranges.
    for (const std::vector<std::string> &bad :
         std::vector<std::vector<std::string>>{{"--db", "x", "--request-seconds", "0"},
                                               {"--db", "x", "--request-seconds", "-1"},
                                               {"--db", "x", "--connections-per-address", "many"},
                                               {"--db", "x", "--connections", "99"},
                                               {"--db", "x", "--behind-proxy", "yes"},
                                               {"--db", "x", "--clock-speed", "0"},
                                               {"--db", "x", "--clock-speed", "100001"},
                                               {"--db", "x", "--first-move-seconds", "0"},
                                               {"--db", "x", "--monitor-from", "monitor.lan"},
                                               {"--db", "x", "--monitor-from", "10.0.0.0/8"}})
        EXPECT_FALSE(ParseServerOptions(bad).error.empty());
}
