/*
 * Checks how PresenceTable turns a tab-separated reply of users into its own name and a list of
 * other users. Each test sets the user's own code and then loads a reply through Loaded, or loads
 * more replies into the same table, and reads back UserName, UserCount and Users. The cases cover
 * dropped lines, numbers that are only partly digits, replies that leave the table as it was, and
 * the capacity limit.
 */
#include "presencetable.h"

#include <gtest/gtest.h>

namespace {

// UserCode must be set before LoadUsers, because the line whose code matches it fills UserName
// instead of becoming an entry.
PresenceTable Loaded(const QString &reply, int ownCode = 7) {
    PresenceTable table;
    table.UserCode = ownCode;
    table.LoadUsers(reply);
    return table;
}

TEST(LoadUsers, OwnLineNamesTheUserAndOtherLinesBecomeEntries) {
    const PresenceTable table = Loaded("7\tEu Mesmo\t0\t0\r\n"
                                       "12\tAna\t1\t30\r\n"
                                       "0\tZero\t0\t0\r\n"
                                       "-3\tNegativo\t0\t0\r\n"
                                       "abc\tLetras\t0\t0\r\n"
                                       "\r\n"
                                       " 13xy\tBia \"B\" & Cia\tx\t\n"
                                       "14\tÇão\t2\t31");
    EXPECT_EQ(table.UserName, "Eu Mesmo");
    ASSERT_EQ(table.UserCount(), 3);
    EXPECT_EQ(table.Users[0].Code, 12);
    EXPECT_EQ(table.Users[0].Name, "Ana");
    EXPECT_EQ(table.Users[0].State, 1);
    EXPECT_EQ(table.Users[0].Game, 30);
    // Numbers are read up to the first other character; no digits give 0.
    EXPECT_EQ(table.Users[1].Code, 13);
    EXPECT_EQ(table.Users[1].Name, "Bia \"B\" & Cia");
    EXPECT_EQ(table.Users[1].State, 0);
    EXPECT_EQ(table.Users[1].Game, 0);
    EXPECT_EQ(table.Users[2].Name, "Ção");
}

TEST(LoadUsers, ShortRepliesKeepTheTableAndErrorPagesEmptyIt) {
    PresenceTable table = Loaded("12\tAna\t0\t0\r\n");
    // None of these three replies changes the table, so the one entry loaded earlier is still
    // there.
    for (const QString &shortReply : {QStringLiteral("NO"), QString(), QStringLiteral("1\tA\t")})
        table.LoadUsers(shortReply);
    EXPECT_EQ(table.UserCount(), 1);

    table.LoadUsers("<html><body>500 Erro interno</body></html>");
    EXPECT_EQ(table.UserCount(), 0);
}

TEST(LoadUsers, LinesBeyondTheTablesSizeAreIgnored) {
    QString reply = "7\tEu\t0\t0\r\n";
    // Writes kCapacity + 50 lines after the user's own line, so 50 of them do not fit.
    for (int code = 100; code < 100 + PresenceTable::kCapacity + 50; ++code)
        reply += QStringLiteral("%1\tJogador %1\t0\t0\r\n").arg(code);
    const PresenceTable table = Loaded(reply);
    EXPECT_EQ(table.UserCount(), PresenceTable::kCapacity);
    // The first kCapacity lines are kept in order, so the last entry kept is code 100 + kCapacity
    // - 1.
    EXPECT_EQ(table.Users.last().Code, 100 + PresenceTable::kCapacity - 1);
}

} // namespace
