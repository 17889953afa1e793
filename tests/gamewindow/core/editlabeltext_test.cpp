/*
 * Drives the text entry through typed characters and key presses and checks what each key speaks
 * back, together with the text and the caret.
 */
#include "editlabeltext.h"

#include <gtest/gtest.h>

TEST(EditLabelText, TypingEchoesAndAutoEnterAtTheLimit) {
    EditLabelText entry;
    entry.MaxLength = 4;
    entry.AutoEnter = true;
    QString spoken;
    bool ok = false;
    // The '-' is refused and spoken as nothing, so "e2e4" fills the four-character limit on the
    // last press. With AutoEnter set, that press returns ok, and ok keeps the result of the last
    // press.
    for (QChar c : QStringLiteral("e2-e4")) {
        const auto result = entry.KeyPress(c);
        spoken += result.spoken;
        ok = result.ok;
    }
    EXPECT_EQ(spoken, "e2e4");
    EXPECT_TRUE(ok);
    EXPECT_EQ(entry.Text(), "e2e4");
}

TEST(EditLabelText, CaretKeys) {
    EditLabelText entry;
    for (QChar c : QStringLiteral("abc"))
        entry.KeyPress(c);
    // The caret counts from 1 and can sit one past the last character. After typing "abc" it is at
    // 4, so the first Left moves it to 3 and speaks "c". At 1, Left and Backspace do nothing,
    // while Delete removes "a".
    struct Step {
        int key;
        const char *spoken;
        const char *text;
        int caret;
    } steps[] = {
        {Qt::Key_Left, "c", "abc", 3},     {Qt::Key_Left, "b", "abc", 2},
        {Qt::Key_Left, "a", "abc", 1},     {Qt::Key_Left, "", "abc", 1},
        {Qt::Key_Backspace, "", "abc", 1}, {Qt::Key_Delete, "a", "bc", 1},
        {Qt::Key_Right, "c", "bc", 2},     {Qt::Key_Right, "", "bc", 3},
        {Qt::Key_Right, "", "bc", 3},      {Qt::Key_Delete, "", "bc", 3},
        {Qt::Key_Backspace, "c", "b", 2},  {Qt::Key_Home, "", "b", 1},
        {Qt::Key_End, "", "b", 2},
    };
    // The steps share one entry, so each step starts from the state the step before it left.
    for (const Step &s : steps) {
        const auto result = entry.KeyDown(s.key);
        EXPECT_EQ(result.spoken, s.spoken) << s.key;
        EXPECT_EQ(entry.Text(), s.text) << s.key;
        EXPECT_EQ(entry.Caret(), s.caret) << s.key;
    }
    EXPECT_TRUE(entry.KeyDown(Qt::Key_Return).ok);
    EXPECT_TRUE(entry.KeyDown(Qt::Key_Escape).cancel);
}

TEST(EditLabelText, OnlyDigitsLettersAndBlanksAndAClampedCaret) {
    EditLabelText entry;
    // These four characters are each refused: nothing is spoken and the text stays empty.
    for (QChar c : QStringLiteral("ç!?\t"))
        EXPECT_TRUE(entry.KeyPress(c).spoken.isEmpty());
    EXPECT_TRUE(entry.Text().isEmpty());
    // A caret past the end is pulled back to the end. The caret at -4 later goes to the start, so
    // 'Z' lands before the blank.
    entry.SetCaret(50);
    EXPECT_EQ(entry.KeyPress(QLatin1Char(' ')).spoken, " ");
    entry.SetCaret(-4);
    entry.KeyPress(QLatin1Char('Z'));
    EXPECT_EQ(entry.Text(), "Z ");
}
