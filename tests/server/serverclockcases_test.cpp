// The server's clock against tests/data/clock-cases.json, the cases the game window's clock
// and the page's count too: each move reaches the opponent as soon as it is stored.
#include "casefile.h"
#include "refereeclock.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(ServerClockCases, GamesCountedMoveByMove) {
    const QJsonArray cases = CaseList("clock-cases.json", "games");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        RefereeClock clock(ParseTimeControl(c["control"].toString().toStdString()).value());
        long long line = 0;
        for (const QJsonValue stepValue : c["steps"].toArray()) {
            const QJsonArray step = stepValue.toArray();
            if (step[0] == "move") {
                const int player = step[1] == "white" ? 0 : 1;
                const long long at = step[2].toInteger();
                clock.MoveMade(player, line, at);
                clock.Delivered(1 - player, ++line, at);
                continue;
            }
            const ClockReply reply = clock.Reply(step[1].toInteger());
            EXPECT_EQ(reply.whiteMs, step[2].toInteger())
                << CaseText(c) << " at " << step[1].toInteger();
            EXPECT_EQ(reply.blackMs, step[3].toInteger())
                << CaseText(c) << " at " << step[1].toInteger();
        }
    }
}
