/*
 * Checks how speech settings are read from a string map: stored text becomes an integer in decimal
 * or hex, and any missing or unreadable value falls back to that field's default. It also checks
 * that StoreSetting writes numbers back as decimal text.
 */
#include "mapsettings.h"
#include "speechsettings.h"

#include <gtest/gtest.h>

TEST(SpeechSettings, StoredIntegersDecimalHexOrDefault) {
    const std::pair<const char *, int> cases[] = {
        {"0", 0}, {"2", 2},    {"7", 7},   {"-1", -1},  {"0x1", 1},   {"0X1f", 31},
        {"", 99}, {"abc", 99}, {"0x", 99}, {"1.5", 99}, {"0xZZ", 99}, {"99999999999", 99},
    };
    // Decimal with a sign and 0x or 0X hex are read; an empty string, a bare "0x", a fraction, bad
    // hex digits or a number as large as 99999999999 all give the fallback 99.
    for (auto [text, expected] : cases)
        EXPECT_EQ(ParseStoredInteger(text, 99), expected) << text;
}

TEST(SpeechSettings, MissingOrJunkValuesGiveTheDefaults) {
    MapSettings store;
    SpeechSettings read = ReadSpeechSettings(store);
    EXPECT_EQ(read.modo, 0);
    EXPECT_FALSE(read.mute);
    EXPECT_TRUE(read.casa);
    EXPECT_FALSE(read.leitor.has_value());

    store.values = {{"modo", "0x2"}, {"mute", "1"}, {"casa", "0"}, {"leitor", "0"}};
    read = ReadSpeechSettings(store);
    EXPECT_EQ(read.modo, 2);
    EXPECT_TRUE(read.mute);
    EXPECT_FALSE(read.casa);
    EXPECT_EQ(read.leitor, false);

    // Each field falls back on its own: "sim" is neither "0" nor "1", so mute stays false and
    // leitor stays empty, and the empty casa returns to true.
    store.values = {{"modo", "talvez"}, {"mute", "sim"}, {"casa", ""}, {"leitor", "sim"}};
    read = ReadSpeechSettings(store);
    EXPECT_EQ(read.modo, 0);
    EXPECT_FALSE(read.mute);
    EXPECT_TRUE(read.casa);
    EXPECT_FALSE(read.leitor.has_value());

    store.values = {{"leitor", "1"}};
    EXPECT_EQ(ReadSpeechSettings(store).leitor, true);

    StoreSetting(store, "modo", 1);
    EXPECT_EQ(store.values["modo"], "1");
}
