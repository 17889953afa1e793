// Whether a screen reader reads the programs: the player's choice, the desktop's signs, and
// the question asked once when they are unclear; and what the game window then leaves to
// the screen reader.
#include "screenreaderdetection.h"
#include "windowfixture.h"

namespace {

class ScriptedProbe : public ScreenReaderProbe {
public:
    explicit ScriptedProbe(ScreenReaderSign sign) : m_sign(sign) {}
    ScreenReaderSign Look() override { return m_sign; }

private:
    ScreenReaderSign m_sign;
};

TEST(ScreenReaderDetection, TheChoiceThenTheDesktopThenTheAnswerKeptDecide) {
    using S = ScreenReaderSign;
    struct Case {
        QString stored;      ///< "leitor" before
        S sign;              ///< what the desktop shows
        bool answer;         ///< the player's answer, when asked
        bool running;        ///< the decision
        bool asked;          ///< whether the question came
        QString storedAfter; ///< "leitor" after
    };
    const Case cases[] = {
        {"", S::Running, false, true, false, ""},
        {"", S::Absent, true, false, false, ""},
        {"", S::Unclear, true, true, true, "1"},
        {"", S::Unclear, false, false, true, "0"},
        {"0", S::Running, true, false, false, "0"},
        {"1", S::Absent, false, true, false, "1"},
        {"0x1", S::Unclear, false, true, false, "0x1"},
        {"talvez", S::Unclear, true, true, true, "1"},
    };
    for (const Case &c : cases) {
        QMap<QString, QString> values;
        if (!c.stored.isEmpty())
            values["leitor"] = c.stored;
        MapSettings store(values);
        ScriptedProbe probe(c.sign);
        int asked = 0;
        ScreenReaderDetection detection(store, probe, [&] {
            ++asked;
            return c.answer;
        });
        const QString what = c.stored + " " + QString::number(int(c.sign));
        EXPECT_EQ(detection.ScreenReaderRunning(), c.running) << qPrintable(what);
        EXPECT_EQ(asked, c.asked ? 1 : 0) << qPrintable(what);
        EXPECT_EQ(values.value("leitor"), c.storedAfter) << qPrintable(what);
    }
}

/// A game window started as the program starts one, with the desktop showing `sign` and the
/// player answering `answer` when asked.
class DetectedScreenReaderTest : public WindowTest {
protected:
    void OpenDetecting(ScreenReaderSign sign, bool answer) {
        MapSettings store(settings);
        ScriptedProbe probe(sign);
        screenReaderRunning =
            ScreenReaderDetection(store, probe, [answer] { return answer; }).ScreenReaderRunning();
        Open({"0", "0"});
    }
    /// Walks the cursor and types a move as in the walk under Orca: what the clips say.
    QStringList WalkAndType() {
        speech.lines.clear();
        speech.echoes.clear();
        Press(Qt::Key_Up);
        Press(Qt::Key_F2);
        Type("e2e4");
        Press(Qt::Key_Escape);
        return speech.Said();
    }
};

TEST_F(DetectedScreenReaderTest, AScreenReaderTheDesktopShowsReadsTheSquaresAndLettersAlone) {
    OpenDetecting(ScreenReaderSign::Running, false);
    const QStringList said = WalkAndType();
    EXPECT_TRUE(speech.echoes.isEmpty()) << qPrintable(speech.echoes.join(' '));
    EXPECT_TRUE(said.filter("E3.wav").isEmpty()) << qPrintable(said.join(" | "));
    EXPECT_TRUE(said.contains("jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"));
}

TEST_F(DetectedScreenReaderTest, TheAnswerToTheQuestionIsKeptForTheNextStart) {
    OpenDetecting(ScreenReaderSign::Unclear, true);
    EXPECT_EQ(settings.value("leitor"), "1");
    EXPECT_TRUE(WalkAndType().filter("E3.wav").isEmpty());
    EXPECT_TRUE(speech.echoes.isEmpty());

    // Without the screen reader the clips say the square and the letters.
    window.reset();
    settings.remove("leitor");
    OpenDetecting(ScreenReaderSign::Absent, true);
    EXPECT_FALSE(WalkAndType().filter("E3.wav").isEmpty());
    EXPECT_FALSE(speech.echoes.isEmpty());
    EXPECT_FALSE(settings.contains("leitor"));
}

} // namespace
