#include "speechlog.h"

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
