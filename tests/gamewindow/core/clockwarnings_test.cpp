#include "clockchoices.h"
#include "clockwarnings.h"
#include "mapsettings.h"

#include <gtest/gtest.h>

TEST(ClockWarnings, EachThresholdOnceUntilTheTimeClimbsBackWellAboveIt) {
    ClockWarner warner;
    warner.Reset({60, 30, 10}, 300000);
    const std::pair<qint64, int> steps[] = {
        {61000, 0},
        {60000, 60},
        {59000, 0},
        // An increment back above 1 minute, and down again: not warned twice.
        {64000, 0},
        {58000, 0},
        // A server reading that jumps past two thresholds says the nearer one.
        {9000, 10},
        {5000, 0},
        // Back above twice 30 s: the 30-second warning is ready again.
        {61000, 0},
        {30000, 30}};
    for (const auto &[left, passed] : steps)
        EXPECT_EQ(warner.Check(left), passed) << left;
    // A game that starts below a threshold is not warned of it.
    warner.Reset({60, 30}, 60000);
    EXPECT_EQ(warner.Check(59000), 0);
    EXPECT_EQ(warner.Check(30000), 30);
}

TEST(ClockWarnings, TheChoiceIsKeptAndBadTextIsLeftOut) {
    MapSettings store;
    EXPECT_EQ(ClockWarnings::Read(store), QList<int>({60, 30, 10}));
    ClockWarnings::Store(store, {});
    EXPECT_TRUE(ClockWarnings::Read(store).isEmpty());
    ClockWarnings::Store(store, {300, 10});
    EXPECT_EQ(ClockWarnings::Read(store), QList<int>({300, 10}));
    store.values["avisosrelogio"] = "10,abc,-5,45,120";
    EXPECT_EQ(ClockWarnings::Read(store), QList<int>({120, 10}));
    EXPECT_EQ(ClockWarnings::Words(60), QString::fromUtf8("Atenção: resta 1 minuto"));
    EXPECT_EQ(ClockWarnings::Words(30), QString::fromUtf8("Atenção: restam 30 segundos"));
    EXPECT_EQ(ClockWarnings::Caption(60), "Quando faltar 1 minuto");
    EXPECT_EQ(ClockWarnings::Caption(300), "Quando faltarem 5 minutos");
}

TEST(ClockChoices, TheStoredChoice) {
    MapSettings store;
    EXPECT_FALSE(ClockChoices::Read(store).Limited());
    ClockChoices::Store(store, {600000, 5000});
    EXPECT_EQ(store.values["relogio"], "600+5");
    EXPECT_EQ(ClockChoices::Read(store), (TimeControl{600000, 5000}));
    store.values["relogio"] = "-5";
    EXPECT_FALSE(ClockChoices::Read(store).Limited());
}
