// The pacing of waiting reads, from the case file the page's tests read too.
#include "casefile.h"
#include "waitpacing.h"

#include <gtest/gtest.h>

TEST(WaitPacingCases, RetryDelaysHeldReadsAndTimeOuts) {
    const QJsonArray delays = CaseList("wait-pacing-cases.json", "retryDelays");
    // Stops the test if the section is missing or empty, so a case file that is absent cannot pass
    // with no cases run.
    ASSERT_FALSE(delays.isEmpty());
    for (const QJsonValue c : delays)
        EXPECT_EQ(WaitPacing::RetryDelayMs(c["failures"].toInt()), c["ms"].toInt()) << CaseText(c);
    for (const QJsonValue c : CaseList("wait-pacing-cases.json", "heldLong"))
        EXPECT_EQ(WaitPacing::HeldLong(c["heldMs"].toInt(), c["waitSeconds"].toInt()),
                  c["long"].toBool())
            << CaseText(c);
    for (const QJsonValue c : CaseList("wait-pacing-cases.json", "heldTimeouts"))
        EXPECT_EQ(WaitPacing::HeldTimeOutMs(c["waitSeconds"].toInt()), c["ms"].toInt())
            << CaseText(c);
}

TEST(WaitPacingCases, AnAnsweredReadEndsTheGrowingPauses) {
    const QJsonArray sequences = CaseList("wait-pacing-cases.json", "sequences");
    ASSERT_FALSE(sequences.isEmpty());
    for (const QJsonValue c : sequences) {
        // Each sequence gets a fresh pacing object, so misses from an earlier sequence do not
        // carry into it.
        WaitPacing pacing;
        const QString reads = c["reads"].toString();
        const QJsonArray pauses = c["pauses"].toArray();
        // There is one expected pause per read. The reads string holds 'a' for an answered read
        // and any other character for a missed one.
        ASSERT_EQ(reads.size(), pauses.size()) << CaseText(c);
        // Each call's returned pause is compared in order, so the case checks how the pauses grow
        // over misses and what an answer does to them.
        for (qsizetype i = 0; i < reads.size(); ++i)
            EXPECT_EQ(reads[i] == 'a' ? pacing.Answered() : pacing.Missed(), pauses[i].toInt())
                << CaseText(c) << " read " << i;
    }
}
