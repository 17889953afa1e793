// The question asked when the desktop does not make clear whether a screen reader runs.
#include "screenreaderquestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

/// Presses `key` in the question's box once it shows.
void WhenTheQuestionShows(Qt::Key key) {
    // AskScreenReaderQuestion blocks in the box's own loop, so this timer only runs once that loop
    // is processing events.
    QTimer::singleShot(0, [key] {
        // The box may not be active on the first pass, hence the wait; a failed ASSERT here leaves
        // only the lambda, not the test.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Você usa um leitor de tela?");
        QTest::keyClick(box, key);
    });
}

// S answers yes, while N and Escape both answer no; every case also checks that the question is
// spoken once, with its key hint.
TEST(ScreenReaderQuestion, SaidAndAnsweredBySOrN) {
    const std::pair<Qt::Key, bool> cases[] = {
        {Qt::Key_S, true}, {Qt::Key_N, false}, {Qt::Key_Escape, false}};
    for (const auto &[key, answer] : cases) {
        QStringList said;
        // The key press is scheduled before the call because the call does not return until a key
        // answers it.
        WhenTheQuestionShows(key);
        EXPECT_EQ(AskScreenReaderQuestion([&](const QString &text) { said.append(text); }), answer);
        EXPECT_EQ(said, QStringList({"Você usa um leitor de tela? Tecle S para sim ou N para "
                                     "não."}));
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
