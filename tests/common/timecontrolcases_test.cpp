// The time controls offered when inviting, from tests/data/wire-cases.json, which the page's
// tests read too.
#include "casefile.h"
#include "timecontrolwords.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(TimeControlCases, TheChoicesInWordsAndWireForm) {
    const QJsonArray cases = CaseList("wire-cases.json", "timeControlChoices");
    const QList<TimeControl> choices = TimeControlChoices();
    ASSERT_EQ(choices.size(), cases.size());
    for (qsizetype i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(TimeControlWords(choices[i]), cases[i]["words"].toString()) << i;
        EXPECT_EQ(FormatTimeControl(choices[i]), cases[i]["wire"].toString().toStdString()) << i;
    }
}
