// What a screen reader is told while the player types the login: the text changes of the
// dialog's fields as an accessibility event listener (like Orca) receives them, on an X
// display with the accessibility bus running (see CMakeLists.txt).
#include "centrefakes.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// The listener of tests/support: one "kind<TAB>name<TAB>text" line per text change.
class TextChangeListener {
public:
    TextChangeListener() {
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ATSPI_LISTENER)});
        WaitFor(QStringLiteral("ready"));
    }
    ~TextChangeListener() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    /// Waits until a line equal to `line` has come; false after 10 seconds.
    bool WaitFor(const QString &line) {
        return QTest::qWaitFor([&] { return Lines().contains(line); }, 10000);
    }
    /// Every line so far.
    QStringList Lines() {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_output;
};

TEST(LoginDialogScreenReader, ThePasswordFieldTellsThatCharactersCameAndWentButNotWhich) {
    TextChangeListener listener;
    CentreRecord record;
    ScriptedDialogs dialogs(record.dialogs);
    RecordingBrowser browser(record);
    Tfrmlog form(dialogs, browser, "http://127.0.0.1:1");
    form.show();
    form.activateWindow(); // no window manager here to do it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Qt learns of a new listener a moment after it registers: the login field's letters are
    // typed until the listener hears them.
    form.txtlogin->setFocus();
    bool heard = false;
    for (int tries = 0; tries < 20 && !heard; ++tries) {
        QTest::keyClick(form.txtlogin, Qt::Key_A);
        heard = QTest::qWaitFor([&] { return listener.Lines().contains("insert\tLOGIN\ta"); }, 500);
    }
    ASSERT_TRUE(heard) << "the listener hears nothing";

    const QString password = "s3nh4";
    form.txtpass->setFocus();
    // On a real display the keys arrive through the window system, a moment later.
    QTest::keyClicks(form.txtpass, password);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.txtpass->text() == password; }));
    QTest::keyClick(form.txtpass, Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.txtpass->text() == password.chopped(1); }));
    form.txtlogin->setFocus();
    QTest::keyClick(form.txtlogin, Qt::Key_Z);
    ASSERT_TRUE(listener.WaitFor("insert\tLOGIN\tz"));

    const QStringList secret = listener.Lines().filter(QRegularExpression("^\\w+\tSENHA\t"));
    QStringList kinds;
    for (const QString &line : secret) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        kinds.append(fields[0]);
        for (const QChar typed : password)
            EXPECT_FALSE(fields.value(2).contains(typed)) << qPrintable(line);
        EXPECT_EQ(fields.value(2).size(), 1) << qPrintable(line);
    }
    EXPECT_EQ(kinds, QStringList({"insert", "insert", "insert", "insert", "insert", "delete"}));
}

} // namespace
