#include "gamewindowprocess.h"

#include "pagefetch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#ifndef KTCHESS_PROGRAM
#error "KTCHESS_PROGRAM names the game window program"
#endif

bool WaitUntil(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

GameWindowProcess::GameWindowProcess(const QStringList &parameters, const QString &siteUrl,
                                     const QString &gameUrl, int relayIntervalMs,
                                     const QByteArray &chessTxt, const QString &session) {
    if (!StartDisplay()) {
        m_problem = "Xvfb did not start, or its display took no client";
        return;
    }
    if (!chessTxt.isEmpty()) {
        QFile file(m_home.filePath("chess.txt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(chessTxt);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", m_home.path());
    environment.insert("ZIDODI_AUDIO", "null");
    environment.insert("ZIDODI_SPEECH_LOG", SpeechLogPath());
    environment.insert("ZIDODI_SITE_URL", siteUrl);
    environment.insert("ZIDODI_GAME_URL", gameUrl);
    if (relayIntervalMs > 0)
        environment.insert("ZIDODI_RELAY_INTERVAL_MS", QString::number(relayIntervalMs));
    if (!session.isEmpty())
        environment.insert(kSessionVariable, session);
    // Leaks at the abrupt end of the program are not what these tests look at.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    m_window.setProcessEnvironment(environment);
    m_window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_window.setStandardOutputFile(QProcess::nullDevice());
    m_window.start(KTCHESS_PROGRAM, parameters);
    if (!m_window.waitForStarted(10000))
        m_problem = "ktchess did not start";
}

bool GameWindowProcess::StartDisplay() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        StopDisplay();
        // Xvfb picks a free display and writes its number on standard output once it takes
        // clients. Its messages are thrown away: a pipe nobody reads would fill and stop the
        // X server. Without -noreset it starts over each time its last client leaves (every
        // xdotool call before the window connects).
        m_xvfb.setStandardErrorFile(QProcess::nullDevice());
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "1024x768x24",
                              "-nolisten", "tcp"});
        if (!m_xvfb.waitForStarted(5000) ||
            !WaitUntil([this] { return m_xvfb.canReadLine(); }, 10000))
            continue;
        m_display = ":" + QString::fromLatin1(m_xvfb.readLine()).trimmed();
        // A display that takes no client is given up for another: once, under a parallel
        // test run, the window could not connect to the display its server had just named.
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        probe.setProcessEnvironment(environment);
        probe.start("xdotool", {"getdisplaygeometry"});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return true;
        qWarning("Xvfb named display %s, which took no client; starting another",
                 qPrintable(m_display));
    }
    return false;
}

void GameWindowProcess::StopDisplay() {
    // The X server is asked to stop, so that it removes its lock file and sockets: one
    // killed outright leaves them for the next test's server to find on the same display.
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(5000))
        m_xvfb.kill();
    m_xvfb.waitForFinished(2000);
}

GameWindowProcess::~GameWindowProcess() {
    if (m_window.state() != QProcess::NotRunning) {
        m_window.kill();
        m_window.waitForFinished(5000);
    }
    StopDisplay();
}

QString GameWindowProcess::Xdotool(const QStringList &arguments) const {
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput());
}

void GameWindowProcess::Press(const QStringList &keys, const QString &window) {
    // There is no window manager: the window to type into is given the focus first.
    const QString id = Xdotool({"search", "--name", window}).split('\n').value(0);
    if (!id.isEmpty())
        Xdotool({"windowfocus", "--sync", id});
    Xdotool(QStringList{"key", "--delay", "60"} + keys);
}

void GameWindowProcess::Type(const QString &text) {
    QStringList keys;
    for (QChar c : text)
        keys.append(QString(c));
    Press(keys);
}

bool GameWindowProcess::Answer(const QString &boxTitle) {
    return PressOnBox(boxTitle, QStringLiteral("Return"));
}

bool GameWindowProcess::AnswerYes(const QString &boxTitle) {
    return PressOnBox(boxTitle, QStringLiteral("alt+s"));
}

bool GameWindowProcess::PressOnBox(const QString &boxTitle, const QString &key) {
    const QString exact = "^" + boxTitle + "$";
    if (!WaitForWindow(exact))
        return false;
    // A key that comes before the box has its focus is lost: press again while it stays.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Press({key}, exact);
        if (WaitUntil([&] { return !WindowTitles().contains(boxTitle); }, 2000))
            return true;
    }
    return false;
}

QStringList GameWindowProcess::WindowTitles() const {
    return Xdotool({"search", "--name", ".", "getwindowname", "%@"})
        .split('\n', Qt::SkipEmptyParts);
}

bool GameWindowProcess::WaitForWindow(const QString &title, int timeoutMs) const {
    const QRegularExpression pattern(title);
    return WaitUntil(
        [&] {
            for (const QString &name : WindowTitles())
                if (pattern.match(name).hasMatch())
                    return true;
            return false;
        },
        timeoutMs);
}

QStringList GameWindowProcess::Heard() const {
    QFile file(SpeechLogPath());
    QStringList heard;
    if (!file.open(QIODevice::ReadOnly))
        return heard;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString kind = line.section(' ', 1, 1);
        if (kind == "play" || kind == "now" || kind == "text")
            heard.append(line.section(' ', 2));
    }
    return heard;
}

bool GameWindowProcess::WaitToHear(const QString &clips, int timeoutMs) const {
    const QStringList wanted = clips.split(' ');
    return WaitUntil(
        [&] {
            const QStringList heard = Heard();
            for (qsizetype i = 0; i + wanted.size() <= heard.size(); ++i)
                if (heard.mid(i, wanted.size()) == wanted)
                    return true;
            return false;
        },
        timeoutMs);
}

bool GameWindowProcess::WaitToHearText(const QString &text, int timeoutMs) const {
    return WaitUntil([&] { return Heard().contains(text); }, timeoutMs);
}

bool GameWindowProcess::WaitForExit(int timeoutMs) {
    return WaitUntil([this] { return m_window.state() == QProcess::NotRunning; }, timeoutMs);
}
