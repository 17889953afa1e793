/*
 * Checks that fields are taken between separators, empty ones included, and that separators are
 * counted.
 */
#include "textfields.h"

#include <gtest/gtest.h>

TEST(TextFields, GetFieldSplitsAtEverySeparator) {
    struct Case {
        const char *text;
        int number;
        const char *field;
    } cases[] = {
        {"12\tJoana", 0, "12"}, {"12\tJoana", 1, "Joana"}, {"12\tJoana", 2, ""}, {"a\t\tc", 1, ""},
        {"a\t\tc", 2, "c"},     {"a\t", 0, "a"},           {"a\t", 1, ""},       {"", 0, ""},
        {"abc", -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetField(c.text, '\t', c.number), QString(c.field)) << c.text << " #" << c.number;
}

TEST(TextFields, CountSeparators) {
    // Three dashes count 3, separators rather than the four fields.
    EXPECT_EQ(CountSeparators("1-PLAY-E2E4-8500", '-'), 3);
    EXPECT_EQ(CountSeparators("", '-'), 0);
}
