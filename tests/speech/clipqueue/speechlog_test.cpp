/*
 * Reads back the speech log's file. Each Write appends a line of program time, kind and name, and
 * a log reopened on the same path keeps what was already there. A log without a usable path
 * reports itself off and ignores writes. WriteClock writes a clock event holding the wall time in
 * milliseconds.
 */
#include "fakes.h"
#include "speechlog.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SpeechLog, AppendsOneLinePerEventWithTimeKindAndName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("speech.log");
    WriteFile(path, "1 play earlier.wav\n");
    {
        SpeechLog log(path);
        EXPECT_TRUE(log.IsOn());
        log.Write("play", "até.wav");
        log.Write("text", "duas\nlinhas");
    }
    SpeechLog again(path);
    again.Write("text", "Brancas: 10:00");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Four lines, each ended by a newline, plus the empty text after the last newline make five
    // parts.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "1 play earlier.wav");
    // The program time varies between runs, so only the shape is checked: digits, a kind without
    // spaces, then the rest.
    const QRegularExpression shape("^\\d+ \\S+ .*$");
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(shape.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(lines[4], "");
    // LogEvents drops the leading time; the newline inside "duas\nlinhas" has become a space, so
    // each event stays on one line.
    EXPECT_EQ(LogEvents(path), QStringList({"play earlier.wav", "play até.wav", "text duas linhas",
                                            "text Brancas: 10:00"}));
}

TEST(SpeechLog, WithoutAFileNothingIsWritten) {
    SpeechLog off{QString()};
    EXPECT_FALSE(off.IsOn());
    off.Write("play", "a.wav");
    QTemporaryDir dir;
    SpeechLog unwritable(dir.filePath("no/such/folder/speech.log"));
    EXPECT_FALSE(unwritable.IsOn());
    unwritable.Write("play", "a.wav");
}

TEST(SpeechLog, AClockLineGivesTheWallClockBesideTheProgramTime) {
    QTemporaryDir dir;
    const QString path = dir.filePath("speech.log");
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    {
        SpeechLog log(path);
        log.WriteClock();
    }
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QStringList events = LogEvents(path);
    ASSERT_EQ(events.size(), 1);
    ASSERT_EQ(events[0].section(' ', 0, 0), "clock");
    bool number = false;
    const qint64 wall = events[0].section(' ', 1).toLongLong(&number);
    ASSERT_TRUE(number) << events[0].toStdString();
    EXPECT_GE(wall, before);
    EXPECT_LE(wall, after);
}
