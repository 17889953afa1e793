// The window's clock from tests/data/clock-cases.json, which the page's tests and the
// server's clock read too.
#include "casefile.h"
#include "clockreply.h"
#include "clocktext.h"
#include "clockwarnings.h"
#include "gameclock.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// Each "faces" case pairs a time in milliseconds with the text the clock face should show for it.
TEST(ClockCases, FacesRoundedDown) {
    const QJsonArray cases = CaseList("clock-cases.json", "faces");
    // An empty or missing list would leave the loop with nothing to check and the test would pass,
    // so the test stops here instead.
    ASSERT_FALSE(cases.isEmpty());
    // CaseText(c) is streamed into any failure message, so a mismatch is reported together with
    // the case that caused it.
    for (const QJsonValue c : cases)
        EXPECT_EQ(ClockFace(c["ms"].toInteger()), c["face"].toString()) << CaseText(c);
}

// Durations are given as 64-bit milliseconds, while warnings are given as whole seconds read with
// toInt().
TEST(ClockCases, DurationsAndWarningsInWords) {
    const QJsonArray durations = CaseList("clock-cases.json", "durations");
    ASSERT_FALSE(durations.isEmpty());
    for (const QJsonValue c : durations)
        EXPECT_EQ(SpokenDuration(c["ms"].toInteger()), c["words"].toString()) << CaseText(c);
    const QJsonArray warnings = CaseList("clock-cases.json", "warnings");
    ASSERT_FALSE(warnings.isEmpty());
    for (const QJsonValue c : warnings)
        EXPECT_EQ(ClockWarnings::Words(c["seconds"].toInt()), c["words"].toString()) << CaseText(c);
}

// Each "games" case starts a clock from its control text at tick 0, then replays its steps in
// order, so every check sees the moves made before it.
TEST(ClockCases, GamesCountedMoveByMove) {
    const QJsonArray cases = CaseList("clock-cases.json", "games");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        GameClock clock;
        clock.Start(ParseTimeControl(c["control"].toString().toStdString()).value(), true, 0);
        for (const QJsonValue stepValue : c["steps"].toArray()) {
            const QJsonArray step = stepValue.toArray();
            // A move step is [kind, side, tick] and any other step is [kind, tick, white, black],
            // so the tick's index depends on the kind. For example, ["move", "white", 12000] gives
            // a tick of 12000.
            const auto at = static_cast<quint32>(step[step[0] == "move" ? 2 : 1].toInteger());
            if (step[0] == "move") {
                // Only the text "white" counts as white's move, and any other side text is taken
                // as black.
                clock.MoveMade(step[1] == "white", at);
                continue;
            }
            // Figure(true, …) is compared with the step's third element and Figure(false, …) with
            // its fourth, so they are white's and black's figures.
            EXPECT_EQ(clock.Figure(true, at), step[2].toInteger()) << CaseText(c) << " at " << at;
            EXPECT_EQ(clock.Figure(false, at), step[3].toInteger()) << CaseText(c) << " at " << at;
        }
    }
}

TEST(ClockCases, ServerReadingsCountedDown) {
    const QJsonArray cases = CaseList("clock-cases.json", "countdowns");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto reading = ParseClockReply(c["reply"].toString().toStdString());
        // ASSERT rather than EXPECT is used because the next lines dereference the reading, which
        // must not happen when the reply failed to parse.
        ASSERT_TRUE(reading) << CaseText(c);
        GameClock clock;
        clock.TakeServerReading(*reading, static_cast<quint32>(c["readAt"].toInteger()));
        const auto now = static_cast<quint32>(c["now"].toInteger());
        EXPECT_EQ(clock.Figure(true, now), c["white"].toInteger()) << CaseText(c);
        EXPECT_EQ(clock.Figure(false, now), c["black"].toInteger()) << CaseText(c);
    }
}

// Each check is [milliseconds left, expected result], and the expected result is a threshold in
// seconds or 0 for none. The warner keeps its state from one check to the next within a case.
TEST(ClockCases, WarningsOnceForEachThreshold) {
    const QJsonArray cases = CaseList("clock-cases.json", "warners");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        QList<int> thresholds;
        for (const QJsonValue seconds : c["thresholds"].toArray())
            thresholds.append(seconds.toInt());
        ClockWarner warner;
        warner.Reset(thresholds, c["startMs"].toInteger());
        for (const QJsonValue check : c["checks"].toArray())
            EXPECT_EQ(warner.Check(check[0].toInteger()), check[1].toInt())
                << CaseText(c) << " at " << check[0].toInteger();
    }
}
