// When a failing connection is told, step by step, as the page's tests read the same cases.
#include "casefile.h"
#include "connectiontrouble.h"
#include "endingwords.h"

#include <gtest/gtest.h>

namespace {

// Replays each case from the shared JSON file on a fresh ConnectionTrouble. A step marked worked
// calls Worked(); any other step calls Failed with its "at" time and the file's afterMs. The news
// text maps "lost" and "back" to their values, and anything else to None.
TEST(ConnectionTroubleCases, EachOutcomeBringsTheNewsThePageBrings) {
    const QJsonObject file = CaseFile("connection-trouble-cases.json");
    const qint64 afterMs = file["afterMs"].toInteger();
    ASSERT_GT(afterMs, 0);
    // The file's wait must match DefaultAfterMs, so the cases and the class cannot drift apart.
    EXPECT_EQ(afterMs, ConnectionTrouble::DefaultAfterMs);
    const QJsonArray cases = file["cases"].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        SCOPED_TRACE(c["name"].toString().toStdString());
        ConnectionTrouble trouble;
        for (const QJsonValue step : c["steps"].toArray()) {
            const ConnectionTrouble::News news =
                step["worked"].toBool() ? trouble.Worked()
                                        : trouble.Failed(step["at"].toInteger(), afterMs);
            const QString expected = step["news"].toString();
            EXPECT_EQ(news, expected == "lost"   ? ConnectionTrouble::News::Lost
                            : expected == "back" ? ConnectionTrouble::News::Back
                                                 : ConnectionTrouble::News::None)
                << CaseText(step);
        }
    }
}

// Words reuses the ending table's text for Lost and Back and returns empty for None.
TEST(ConnectionTroubleCases, TheNewsInTheTablesWords) {
    EXPECT_EQ(ConnectionTrouble::Words(ConnectionTrouble::News::Lost),
              EndingText(EndingWord::ConnectionLost));
    EXPECT_EQ(ConnectionTrouble::Words(ConnectionTrouble::News::Back),
              EndingText(EndingWord::ConnectionBack));
    // The non-empty check keeps the Lost comparison from passing on two empty strings.
    EXPECT_FALSE(EndingText(EndingWord::ConnectionLost).isEmpty());
    EXPECT_TRUE(ConnectionTrouble::Words(ConnectionTrouble::News::None).isEmpty());
}

} // namespace
