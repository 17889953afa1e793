// The server's parsing and reply formats, case by case.

#include "browserform.h"
#include "formbody.h"
#include "gamereply.h"
#include "loginanswer.h"
#include "newsini.h"
#include "presenceline.h"
#include "relayline.h"
#include "relayname.h"
#include "squarealphabet.h"
#include "wholenumber.h"

#include <gtest/gtest.h>

// Fields are split by the expected names in their order, not at every '&': the last field runs to
// the final '&', so "a&b=c" and "&" stay whole, a body without a trailing '&' still parses, and
// empty or space values are kept.
TEST(FormBody, ReadsFieldsByTheirKnownOrder) {
    struct Case {
        const char *body;
        std::vector<std::string> values;
    } cases[] = {
        {"txtlogin=ana&txtpws=segredo&", {"ana", "segredo"}},
        {"txtlogin=ana&txtpws=a&b=c&", {"ana", "a&b=c"}},
        {"txtlogin=a=b&txtpws=&&", {"a=b", "&"}},
        {"txtlogin=ana&txtpws=x", {"ana", "x"}},
        {"txtlogin=&txtpws=&", {"", ""}},
        {"txtlogin=a b&txtpws= &", {"a b", " "}},
    };
    for (const Case &c : cases) {
        const FormFields fields = ParseFormBody(c.body, {"txtlogin", "txtpws"});
        EXPECT_TRUE(fields.Ok()) << c.body;
        EXPECT_EQ(fields.values, c.values) << c.body;
    }
}

TEST(FormBody, RefusesBodiesWithoutTheExpectedFields) {
    // Refused bodies: empty, fields swapped, second field missing, a wrong name, a leading '&',
    // and no '=' after txtpws.
    for (const char *body : {"", "txtpws=x&txtlogin=y&", "txtlogin=ana&", "login=ana&txtpws=x&",
                             "&txtlogin=ana&txtpws=x&", "txtlogin=ana&txtpwsx&"}) {
        const FormFields fields = ParseFormBody(body, {"txtlogin", "txtpws"});
        EXPECT_FALSE(fields.Ok()) << body;
        // On refusal values is empty, never partly filled.
        EXPECT_TRUE(fields.values.empty()) << body;
    }
}

TEST(FormBody, RelayLineKeepsEqualsAndAmpersands) {
    const FormFields fields =
        ParseFormBody("arq=\\xadrez\\games\\12.txt&msg=Brancas=Ana#&#Bia&", {"arq", "msg"});
    ASSERT_TRUE(fields.Ok());
    EXPECT_EQ(fields.values[0], "\\xadrez\\games\\12.txt");
    EXPECT_EQ(fields.values[1], "Brancas=Ana#&#Bia");
}

TEST(WholeNumber, TakesOnlyPlainDigitsInRange) {
    struct Case {
        const char *text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"15", 15},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"0", {}},
        {"", {}},
        {"-3", {}},
        {"+3", {}},
        {" 3", {}},
        {"3 ", {}},
        {"3a", {}},
        {"0x10", {}},
        {"99999999999999999999", {}},
    };
    // With minimum 1 and MaximumCode, only plain decimal digits pass: leading zeros are accepted
    // ("007" gives 7); "0" is below the minimum; 2147483647 passes and 2147483648 does not; signs,
    // spaces, hex and overflow are refused.
    for (const Case &c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text, 1, MaximumCode), c.value) << c.text;
    // With minimum 0 the same "0" is accepted, so its earlier refusal came from the range alone.
    EXPECT_EQ(ParseWholeNumber("0", 0, 10), 0);
}

TEST(RelayName, NamesAGameOnlyByNumberAndExtension) {
    struct Case {
        const char *name;
        std::optional<int> game;
    } cases[] = {
        {"1234.txt", 1234},
        {"\\xadrez\\games\\1234.txt", 1234},
        {"\\XADREZ\\Games\\7.TXT", 7},
        {"../1234.txt", {}},
        {"/etc/passwd", {}},
        {"..\\..\\1234.txt", {}},
        {"\\xadrez\\games\\..\\1.txt", {}},
        {"\\xadrez\\games\\", {}},
        {"1234", {}},
        {".txt", {}},
        {"0.txt", {}},
        {"-1.txt", {}},
        {"12 34.txt", {}},
        {"1234.txt.txt", {}},
        {"\\xadrez\\games\\\\xadrez\\games\\1.txt", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelayGameNumber(c.name), c.game) << c.name;
    // The explicit length keeps the embedded NUL, which a plain C string would cut off, and such a
    // name is refused.
    EXPECT_EQ(RelayGameNumber(std::string_view("12.txt\0", 7)), std::nullopt);
}

TEST(SquareAlphabet, NamesMoveSquaresAsTheGameWindowReadsThem) {
    struct Case {
        const char *move;
        std::optional<std::string> pair;
    } cases[] = {
        {"A8A8", "00"}, {"E2E4", "QA"}, {"e2e4", "QA"}, {"G1F3", "\\J"}, {"H1H1", ".."},
        {"J2J4", {}},   {"E9E4", {}},   {"E2E", {}},    {"E2E4x", {}},   {"", {}},
    };
    // Refused moves (a column past H, row 9, too short, too long, empty) come back as an empty
    // string, hence value_or(""); lower case encodes the same as upper case.
    for (const Case &c : cases)
        EXPECT_EQ(EncodeSquarePair(c.move), c.pair.value_or("")) << c.move;
}

TEST(ReplyText, WritesEachReplyExactly) {
    EXPECT_EQ(LoginAnswer::Accepted(15, "Ana Maria"), "15\tAna Maria");
    // Presence lines are tab-separated and end with CRLF; relay replies join with "<BR>" and use
    // "<NOT>" when there is none.
    EXPECT_EQ(PresenceLine::Write(3, "Bia", 1, 42), "3\tBia\t1\t42\r\n");
    EXPECT_EQ(RelayLine::JoinRelayReply({}), "<NOT>");
    EXPECT_EQ(RelayLine::JoinRelayReply({"0-PLAY-E2E4-8500"}), "0-PLAY-E2E4-8500");
    EXPECT_EQ(RelayLine::JoinRelayReply({"a", "b", "c"}), "a<BR>b<BR>c");
    EXPECT_EQ(MoveReply("QA", 8500), "1|QA|8500");
    EXPECT_EQ(InterruptedReply(), "130");
    EXPECT_EQ(GameOverReply(2), "150||2");
}

TEST(NewsIni, CountsTheNumberOfTheLastLine) {
    struct Case {
        const char *file;
        const char *ini;
    } cases[] = {
        {"", "[XADREZ]\r\nVER=1.0\r\nMSGCount=-1\r\n"},
        {"\n\r\n", "[XADREZ]\r\nVER=1.0\r\nMSGCount=-1\r\n"},
        {"Olá", "[XADREZ]\r\nVER=1.0\r\nMSGCount=0\r\nMSG0=Olá\r\n"},
        {"um\r\ndois\n\ntrês=3\n\n",
         "[XADREZ]\r\nVER=1.0\r\nMSGCount=3\r\nMSG0=um\r\nMSG1=dois\r\nMSG2=\r\nMSG3=três=3\r\n"},
        {"a\rb", "[XADREZ]\r\nVER=1.0\r\nMSGCount=1\r\nMSG0=a\r\nMSG1=b\r\n"},
    };
    // MSGCount is the index of the last line, so -1 when there are no lines; a file of blank lines
    // counts as empty; trailing blank lines are dropped but an inner one stays as MSG2=; a lone
    // '\r' also ends a line.
    for (const Case &c : cases)
        EXPECT_EQ(NewsIniText(c.file), c.ini) << c.file;
}

TEST(BrowserForm, DecodesWhatABrowserPosts) {
    const auto fields = DecodeBrowserForm(
        "txtlogin=jo%C3%A3o&txtnome=Ana+%26+Z%C3%A9&txtpws=a%3Db&txtpws=second&empty=&bare&%zz=1%");
    // %-escapes decode to UTF-8 bytes and '+' to a space; "%26" becomes '&' only after splitting,
    // so it stays inside the value.
    EXPECT_EQ(fields.at("txtlogin"), "joão");
    EXPECT_EQ(fields.at("txtnome"), "Ana & Zé");
    EXPECT_EQ(fields.at("txtpws"), "a=b") << "the first value of a name";
    EXPECT_EQ(fields.at("empty"), "");
    EXPECT_EQ(fields.at("bare"), "");
    // A name without '=' maps to an empty value, a repeated name keeps its first value, and an
    // empty body gives an empty map.
    EXPECT_EQ(fields.at("%zz"), "1%") << "broken escapes stay as they are";
    EXPECT_TRUE(DecodeBrowserForm("").empty());
}
