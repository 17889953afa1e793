/*
 * Checks the clock's texts in Portuguese: the label line with both sides' figures, durations in
 * words, and the spoken clock with the player first.
 */
#include "clocktext.h"

#include <gtest/gtest.h>

TEST(ClockText, FiguresForTheLabel) {
    // With false the figures are used times ("usaram"); with true they are times left ("têm"). For
    // example, 65000 ms shows as 1:05.
    EXPECT_EQ(ClockText(false, 22000, 65000), "Brancas usaram 0:22, pretas usaram 1:05");
    EXPECT_EQ(ClockText(true, 539999, 600000),
              QString::fromUtf8("Brancas têm 8:59, pretas têm 10:00"));
    // A negative figure is shown as 0:00.
    EXPECT_EQ(ClockText(true, -3000, 0), QString::fromUtf8("Brancas têm 0:00, pretas têm 0:00"));
}

TEST(ClockText, DurationsInWords) {
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 segundos"},
        {999, "0 segundos"},
        {1000, "1 segundo"},
        {60000, "1 minuto"},
        {252000, "4 minutos e 12 segundos"},
        {3600000, "1 hora"},
        {3900000, "1 hora e 5 minutos"},
        {7263000, "2 horas, 1 minuto e 3 segundos"},
        {-5000, "0 segundos"},
    };
    for (const auto &[ms, words] : cases)
        EXPECT_EQ(SpokenDuration(ms), QString::fromUtf8(words)) << ms;
}

TEST(ClockText, TheClockInWordsPlayerFirst) {
    EXPECT_EQ(SpokenClock(true, 252000, 180000, "Bia"),
              QString::fromUtf8("Você tem 4 minutos e 12 segundos; Bia tem 3 minutos"));
    EXPECT_EQ(SpokenClock(false, 22000, 65000, "o computador"),
              QString::fromUtf8("Você usou 22 segundos; o computador usou 1 minuto e 5 segundos"));
    // An empty opponent name is spoken as "seu oponente".
    EXPECT_EQ(SpokenClock(true, 0, 1000, ""),
              QString::fromUtf8("Você tem 0 segundos; seu oponente tem 1 segundo"));
}
