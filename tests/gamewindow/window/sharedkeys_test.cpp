// The board's keys pressed in the game window, from tests/data/key-cases.json: the page's
// tests read the same cases, so that the two clients keep the same keys and words.
#include "windowfixture.h"

#include "casefile.h"
#include "editlabel.h"
#include "fen.h"
#include "helpdialog.h"
#include "movetext.h"

#include <QMap>

namespace {

/// The Qt key of a DOM key name in the case file; Qt::Key_unknown for a name it lacks.
Qt::Key QtKeyOf(const QString &name) {
    // DOM names that are not single letters and their Qt keys. A name missing here gives
    // Key_unknown, and the first test stops on that.
    static const QMap<QString, Qt::Key> named = {
        {"ArrowUp", Qt::Key_Up},     {"ArrowDown", Qt::Key_Down},
        {"ArrowLeft", Qt::Key_Left}, {"ArrowRight", Qt::Key_Right},
        {"Home", Qt::Key_Home},      {"End", Qt::Key_End},
        {"PageUp", Qt::Key_PageUp},  {"PageDown", Qt::Key_PageDown},
        {"Enter", Qt::Key_Return},   {"Space", Qt::Key_Space},
        {"F2", Qt::Key_F2},          {"F3", Qt::Key_F3},
        {"F8", Qt::Key_F8},          {"F11", Qt::Key_F11},
        {"F12", Qt::Key_F12},
    };
    // Qt's letter keys run in alphabet order from Key_A. For example, "b" is uppercased to 'B',
    // 'B' - 'A' = 1, and Key_A + 1 is Key_B.
    if (name.size() == 1 && name[0].isLetter())
        return static_cast<Qt::Key>(Qt::Key_A + (name[0].toUpper().unicode() - 'A'));
    return named.value(name, Qt::Key_unknown);
}

// Only the shift and ctrl fields are read. A missing field reads as false through toBool, so a
// case without either field presses no modifier.
Qt::KeyboardModifiers ModifiersOf(const QJsonValue &c) {
    Qt::KeyboardModifiers modifiers;
    if (c["shift"].toBool())
        modifiers |= Qt::ShiftModifier;
    if (c["ctrl"].toBool())
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

} // namespace

TEST_F(WindowTest, SharedKeysSayTheCasesAnswers) {
    const QJsonArray cases = CaseList("key-cases.json", "keys");
    // Stops here so that an empty or misnamed list cannot pass the loop without checking anything.
    ASSERT_FALSE(cases.isEmpty());
    std::string error;
    const QString placement = CaseFile("key-cases.json")["placement"].toString();
    // The case file gives only the piece placement. The suffix completes the FEN: White to move,
    // no castling, no en passant square, halfmove 0, move 1.
    const auto state = ParseFen((placement + QStringLiteral(" w - - 0 1")).toStdString(), &error);
    ASSERT_TRUE(state) << error;
    Open({"0", "0"});
    // Autoplay is off so that no computer reply moves pieces between the key and the checks.
    window->xad.SetAutoPlay(false);
    for (const QJsonValue c : cases) {
        const Qt::Key key = QtKeyOf(c["key"].toString());
        // Every case's key must map, including the cases skipped just below.
        ASSERT_NE(key, Qt::Key_unknown) << CaseText(c);
        // A case without a cursor only checks that its key maps.
        if (!c.toObject().contains("cursor"))
            continue;
        // Speech is muted while each case resets the board and the cursor, so that the reset says
        // nothing. The record is then cleared and holds only what the key says.
        TChess::SetSpeechMuted(true);
        window->xad.StartFromPosition(state->position, true);
        window->xad.SetRealPosition(ParseSquareText(c["cursor"].toString()));
        TChess::SetSpeechMuted(false);
        speech.lines.clear();
        Press(key, ModifiersOf(c));
        EXPECT_EQ(window->xad.RealPosition(), ParseSquareText(c["to"].toString())) << CaseText(c);
        QStringList clips;
        QStringList words;
        // Lines are sorted by their prefix, keeping their order: "say " lines go to the clips and
        // "text " lines go to the words.
        for (const QString &line : speech.lines) {
            if (line.startsWith(QLatin1String("say ")))
                clips.append(line.mid(6));
            else if (line.startsWith(QLatin1String("text ")))
                words.append(line.mid(5));
        }
        // The clips are joined with spaces and simplified, so an empty clip or extra spaces do not
        // change the comparison. The words are compared exactly.
        EXPECT_EQ(clips.join(QLatin1Char(' ')).simplified(), c["clips"].toString()) << CaseText(c);
        EXPECT_EQ(words.join(QLatin1Char(' ')), c["words"].toString()) << CaseText(c);
    }
}

TEST_F(WindowTest, SharedKeysGoToTheTypedSquare) {
    const QJsonArray cases = CaseList("key-cases.json", "goTo");
    ASSERT_FALSE(cases.isEmpty());
    Open({"0", "0"});
    for (const QJsonValue c : cases) {
        // Each case starts on E4, so a text that names no square shows up as a cursor that stayed
        // on E4.
        window->xad.SetRealPosition(E4);
        Press(Qt::Key_F3);
        Type(c["typed"].toString());
        // The record is cleared after typing, so only what Enter causes is compared.
        speech.lines.clear();
        Press(Qt::Key_Return);
        const QString to = c["to"].toString();
        // An empty "to" marks a text that names no square: the cursor stays on E4 and the entry
        // stays open.
        EXPECT_EQ(window->xad.RealPosition(), to.isEmpty() ? E4 : ParseSquareText(to))
            << CaseText(c);
        EXPECT_EQ(window->txtgo->Active(), to.isEmpty()) << CaseText(c);
        if (!to.isEmpty())
            continue;
        // A text that names no square is said, and the entry waits for another try.
        EXPECT_EQ(speech.lines, QStringList({"text " + c["said"].toString()})) << CaseText(c);
        // The entry is still open, so "d5" is typed into it, and Enter moves the cursor and closes
        // the entry.
        Type("d5");
        Press(Qt::Key_Return);
        EXPECT_EQ(window->xad.RealPosition(), D5) << CaseText(c);
        EXPECT_FALSE(window->txtgo->Active()) << CaseText(c);
    }
}

TEST(SharedKeys, TheManualNamesEveryKeyOfTheTable) {
    const QString manual = THelpDialog::Manual().Text.join(QLatin1Char('\n'));
    // Keys that the manual names in other words. Any other key is searched under its own name, for
    // example "F2".
    const QMap<QString, QString> named = {
        {"ArrowUp", "setas"},    {"ArrowDown", "setas"}, {"ArrowLeft", "setas"},
        {"ArrowRight", "setas"}, {"PageUp", "Page Up"},  {"PageDown", "Page Down"},
        {"Space", "Espaço"},
    };
    const QJsonArray cases = CaseList("key-cases.json", "keys");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const QString key = c["key"].toString();
        // A piece's letter is named once, with a word on Shift for the black pieces.
        if (key.size() == 1) {
            EXPECT_TRUE(manual.contains(key + QLatin1Char(':'))) << CaseText(c);
            continue;
        }
        // For example, key "PageDown" with shift true and ctrl false gives "Shift+Page Down",
        // which is searched without regard to case.
        const QString name = QStringLiteral("%1%2%3").arg(
            c["ctrl"].toBool() ? QStringLiteral("Ctrl+") : QString(),
            c["shift"].toBool() ? QStringLiteral("Shift+") : QString(), named.value(key, key));
        EXPECT_TRUE(manual.contains(name, Qt::CaseInsensitive)) << CaseText(c);
    }
}
