#include "clocktext.h"

#include <gtest/gtest.h>

TEST(ClockText, UsedTimeWithoutALimitAndTimeLeftWithOne) {
    struct Case {
        qint64 total, whiteUsed, blackUsed;
        bool whiteToMove;
        qint64 sinceMove;
        const char *text;
    } cases[] = {
        {0, 0, 0, true, 999, "Brancas usaram 0:00, pretas usaram 0:00"},
        {0, 0, 0, true, 22000, "Brancas usaram 0:22, pretas usaram 0:00"},
        {0, 0, 0, false, 65000, "Brancas usaram 0:00, pretas usaram 1:05"},
        {0, 8500, 1000, false, 5000, "Brancas usaram 0:08, pretas usaram 0:06"},
        {600000, 60000, 0, true, 1000, "Brancas têm 8:59, pretas têm 10:00"},
        // Time run out shows none left; the time-out rule ends the game.
        {60000, 59000, 0, true, 3000, "Brancas têm 0:00, pretas têm 1:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClockText(c.total, c.whiteUsed, c.blackUsed, c.whiteToMove, c.sinceMove),
                  QString::fromUtf8(c.text));
}
