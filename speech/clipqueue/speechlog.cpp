#include "speechlog.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

// Started while the program's static objects are made, before main, so the times count
// from the program's start.
QElapsedTimer StartedClock() {
    QElapsedTimer clock;
    clock.start();
    return clock;
}
const QElapsedTimer programClock = StartedClock();

} // namespace

SpeechLog::SpeechLog(const QString &path) {
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        qWarning("Speech log %s cannot be opened: %s", qPrintable(path),
                 qPrintable(m_file.errorString()));
}

SpeechLog &SpeechLog::Process() {
    static SpeechLog log(qEnvironmentVariable("ZIDODI_SPEECH_LOG"));
    // Its first line ties the program's times to the wall clock, for tools that compare
    // them with another program's.
    static const bool clocked = [] {
        log.WriteClock();
        return true;
    }();
    Q_UNUSED(clocked);
    return log;
}

void SpeechLog::Write(const QString &kind, const QString &name) {
    if (!IsOn())
        return;
    QString flat = name;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = QStringLiteral("%1 %2 %3\n").arg(programClock.elapsed()).arg(kind, flat);
    m_file.write(line.toUtf8());
}

void SpeechLog::WriteClock() {
    Write(QStringLiteral("clock"), QString::number(QDateTime::currentMSecsSinceEpoch()));
}
