#include "inifile32.h"

#include <gtest/gtest.h>

namespace {

const QString kNews = QStringLiteral("VER=0.9\r\n"
                                     "[Xadrez]\r\n"
                                     "Ver=1.0\r\n"
                                     "MSGCount=1\r\n"
                                     "\r\n"
                                     "MSG0=Bem-vindo\n"
                                     "MSG1=a=b=c\r"
                                     "NUM= -42\r\n"
                                     "HEX=$1F\r\n"
                                     "BAD=12x\r\n"
                                     "EMPTY=\r\n"
                                     "SPACED =9\r\n"
                                     "[OUTRA]\r\n"
                                     "MSG0=só um\r\n");

TEST(Inifile32, SectionsAndKeysMatchInAnyCaseAndValuesKeepEverythingAfterTheFirstEquals) {
    const tinifile32 ini(kNews);
    ASSERT_EQ(ini.Sections.size(), 2);
    EXPECT_EQ(ini.Sections[0].header, "[Xadrez]");
    EXPECT_EQ(ini.FindSection("xadrez"), 0);
    EXPECT_EQ(ini.FindSection("Outra"), 1);
    EXPECT_EQ(ini.FindSection(" outra"), -1); // the blank stays inside the brackets
    EXPECT_EQ(ini.FindSection("nada"), -1);
    EXPECT_EQ(ini.FindKey("XADREZ", "msgcount"), 1);
    EXPECT_EQ(ini.FindKey("XADREZ", "nada"), -1);

    struct Case {
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"VER", "1.0"},                           // the line above the first header is never found
        {"msg0", "Bem-vindo"}, {"MSG1", "a=b=c"}, // CR alone ends a line too
        {"EMPTY", ""},         {"SPACED", "padrão"}, // a blank before "=" does not match
        {"MISSING", "padrão"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString("xAdReZ", c.key, "padrão"), QString::fromUtf8(c.value)) << c.key;
    EXPECT_EQ(ini.ReadString("NADA", "VER", "x"), "x");
}

TEST(Inifile32, WholeNumbersAndTheirDefaults) {
    const tinifile32 ini(kNews);
    struct Case {
        const char *key;
        int expected;
    };
    const Case cases[] = {{"NUM", -42},   {"HEX", 31},     {"BAD", 7}, {"EMPTY", 7},
                          {"MISSING", 7}, {"MSGCount", 1}, {"MSG0", 7}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadInteger("XADREZ", c.key, 7), c.expected) << c.key;
    EXPECT_EQ(tinifile32("[A]\nN=99999999999\n").ReadInteger("A", "N", 7), 7);
}

TEST(Inifile32, ValuesOfSeveralLinesCountToTheLastLine) {
    struct Case {
        const char *text;
        const char *lines;
    };
    const Case cases[] = {
        {"[XADREZ]\nMSGCount=1\nMSG0=um\nMSG1=dois\n", "um\r\ndois\r\n"},
        {"[XADREZ]\nMSG0=só\n", "só\r\n"},                            // no count: one line
        {"[XADREZ]\nMSGCount=2\nMSG0=a\nMSG2=c\n", "a\r\n\r\nc\r\n"}, // a gap reads empty
        {"[XADREZ]\nVER=1.0\n", "\r\n"}, // no MSG at all: one empty line
        {"[XADREZ]\nMSGCount=-1\n", "padrão"},
        {"[XADREZ]\nMSGCount=2000000000\n", "padrão"}, // a broken count is not obeyed
        // An error page has no sections: the count reads 0, so one empty line.
        {"<html><body>Erro 500</body></html>", "\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tinifile32(QString::fromUtf8(c.text)).ReadLines("xadrez", "msg", "padrão"),
                  QString::fromUtf8(c.lines))
            << c.text;
}

} // namespace
