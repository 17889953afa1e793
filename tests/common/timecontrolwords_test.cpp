// The words of a time control, as the centre's list and the invitation say them.

#include "timecontrolwords.h"

#include <gtest/gtest.h>

// Controls hold milliseconds of base time and increment; 90'000 splits into one minute and 30
// seconds, and a value of one takes the singular form.
TEST(TimeControlWords, SaysMinutesSecondsAndTheIncrement) {
    const struct {
        TimeControl control;
        const char *words;
    } cases[] = {
        {{}, "Sem relógio"},
        {{60'000, 0}, "1 minuto"},
        {{300'000, 0}, "5 minutos"},
        {{600'000, 5'000}, "10 minutos mais 5 segundos por jogada"},
        {{90'000, 1'000}, "1 minuto e 30 segundos mais 1 segundo por jogada"},
        {{45'000, 0}, "45 segundos"},
        {{14'400'000, 60'000}, "4 horas mais 1 minuto por jogada"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeControlWords(c.control).toStdString(), c.words) << c.words;
}

// Typed text is minutes, then optional seconds per move, separated by blanks or "+"; "3+2" gives
// 180'000 and 2'000. The cases accept up to 240 minutes and 60 seconds, and refuse 0 or 241
// minutes, 61 seconds, signs, words, fractions, a third number and empty text.
TEST(TimeControlWords, ATypedControlIsMinutesAndSecondsPerMove) {
    const struct {
        const char *typed;
        std::optional<TimeControl> control;
    } cases[] = {
        {"10", TimeControl{600'000, 0}},
        {" 10  5 ", TimeControl{600'000, 5'000}},
        {"3+2", TimeControl{180'000, 2'000}},
        {"240 60", TimeControl{14'400'000, 60'000}},
        {"0 5", std::nullopt},
        {"241", std::nullopt},
        {"10 61", std::nullopt},
        {"-5", std::nullopt},
        {"dez", std::nullopt},
        {"10 5 1", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadTypedTimeControl(QString::fromUtf8(c.typed)), c.control) << c.typed;
}

TEST(TimeControlWords, TheChoicesStartWithoutAClockAndTravelOnTheWire) {
    const QList<TimeControl> choices = TimeControlChoices();
    ASSERT_EQ(choices.size(), 5);
    EXPECT_FALSE(choices.front().Limited());
    EXPECT_EQ(TimeControlWords(choices[3]), "15 minutos mais 10 segundos por jogada");
    // Formatting each choice for the wire and parsing it back must give the same control.
    for (const TimeControl &control : choices)
        EXPECT_EQ(ParseTimeControl(FormatTimeControl(control)), control);
}
