#include "clocktext.h"

#include <gtest/gtest.h>

TEST(ClockText, CountsDownFromZeroWithTruncatingDivision) {
    struct Case {
        qint64 total, whiteUsed, blackUsed;
        bool whiteToMove;
        qint64 sinceMove;
        const char *text;
    } cases[] = {
        {0, 0, 0, true, 999, "Tempo das brancas = 0:0, tempo das pretas = 0:0"},
        {0, 0, 0, true, 3000, "Tempo das brancas = 0:-3, tempo das pretas = 0:0"},
        {0, 0, 0, false, 65000, "Tempo das brancas = 0:0, tempo das pretas = -1:-5"},
        {0, 8500, 0, false, 5000, "Tempo das brancas = 0:-8, tempo das pretas = 0:-5"},
        {600000, 60000, 0, true, 1000, "Tempo das brancas = 8:59, tempo das pretas = 10:0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClockText(c.total, c.whiteUsed, c.blackUsed, c.whiteToMove, c.sinceMove),
                  QString::fromUtf8(c.text));
}
