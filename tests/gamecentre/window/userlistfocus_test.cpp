// What a screen reader is told when someone arrives in the centre's list: the accessibility
// events of a real window, on an X display with the accessibility bus running.
#include "centrefakes.h"
#include "form1.h"
#include "programcentre.h"
#include "qtplayerdialogs.h"

#include <QAccessible>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// The names of the objects that focus events point at, in order.
QStringList s_focused;

void RecordFocus(QAccessibleEvent *event) {
    QAccessibleInterface *target = event->accessibleInterface();
    if (event->type() == QAccessible::Focus && target)
        s_focused.append(target->text(QAccessible::Name));
}

TEST(CentreListFocus, TheFirstToArriveInAnEmptyListIsNamedOnceByTheWordsThatSayWhoCame) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        << "no accessibility bus";
    QString presence = "7\tEu\t0\t0\r\n";
    CentreRecord record;
    TForm1 form(RecordingServices(
        record, "http://127.0.0.1:1", [&](const QString &, const QString &body, int) {
            return TPageReply{true, body.contains("act=ping&") ? presence : QString(), {}};
        }));
    form.Session().SetUser(7, "Eu");
    form.lstuser->setEnabled(true);
    form.show();
    form.activateWindow(); // no window manager here to do it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Session().ktlog().Ping();
    form.lstuser->setFocus();
    QCoreApplication::processEvents();

    s_focused.clear();
    record.speech.lines.clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&RecordFocus);
    presence += "12\tAna\t0\t0\r\n";
    form.Session().ktlog().Ping();
    QCoreApplication::processEvents();
    QAccessible::installUpdateHandler(before);
    EXPECT_EQ(s_focused, QStringList()) << "a focused item reads her name before the words";
    EXPECT_EQ(record.speech.lines, QStringList({"now ola.wav", "text Ana entrou."}));
    EXPECT_EQ(form.lstuser->currentRow(), 0);

    // Enter acts on her, and moving in the list reads each item as usual.
    presence += "13\tBia\t0\t0\r\n";
    form.Session().ktlog().Ping();
    s_focused.clear();
    QAccessible::installUpdateHandler(&RecordFocus);
    QTest::keyClick(form.lstuser, Qt::Key_Down);
    QCoreApplication::processEvents();
    QAccessible::installUpdateHandler(before);
    EXPECT_EQ(s_focused, QStringList({"Bia"}));
}

TEST(CentreListFocus, TheClockListNamesTheItemItOpensOn) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        << "no accessibility bus";
    s_focused.clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&RecordFocus);
    // Escape once the list has shown and its first events have gone out.
    QTimer poll;
    poll.setInterval(20);
    int ticksOpen = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *list = qobject_cast<QListWidget *>(QApplication::focusWidget());
        if (!QApplication::activeModalWidget() || !list || ++ticksOpen < 5)
            return;
        poll.stop();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    poll.start();
    QtPlayerDialogs dialogs;
    dialogs.Choose(nullptr, "Relógio da partida com Ana",
                   {"Sem relógio", "5 minutos", "30 minutos"}, 2, {});
    QAccessible::installUpdateHandler(before);
    EXPECT_EQ(s_focused.value(s_focused.size() - 1), "30 minutos")
        << s_focused.join('|').toStdString();
}

} // namespace
