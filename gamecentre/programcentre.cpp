#include "programcentre.h"

#include "desktopscreenreaderprobe.h"
#include "gameparameters.h"
#include "ktlogin.h"
#include "pagefetch.h"
#include "programspeech.h"
#include "qtplayerdialogs.h"
#include "qtticker.h"
#include "screenreaderdetection.h"
#include "screenreaderquestion.h"
#include "serverhosts.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <signal.h>

namespace {

/// Whether the process still runs. A detached window is no child of ours, so its end is
/// reaped by another process; one that has ended but is not reaped yet (a zombie) does not
/// run either.
bool ProcessRunning(qint64 processId) {
    if (processId <= 0 || ::kill(static_cast<pid_t>(processId), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows
    // the last ")".
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd < 0 || line.mid(nameEnd + 2, 1) != "Z";
}

} // namespace

bool DesktopBrowser::Open(const QString &url) {
    return QDesktopServices::openUrl(QUrl(url));
}

QString ProcessGameLauncher::GameProgram() {
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ktchess")));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("ktchess"));
}

bool ProcessGameLauncher::Launch(const QStringList &parameters, bool online) {
    const QString program = m_program.isEmpty() ? GameProgram() : m_program;
    if (program.isEmpty())
        return false;
    QProcess game;
    game.setProgram(program);
    game.setArguments(parameters);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSessionVariable));
    if (const QString session = PageSession();
        (online || ActsAsPlayer(parameters)) && !session.isEmpty())
        environment.insert(QString::fromLatin1(kSessionVariable), session);
    game.setProcessEnvironment(environment);
    qint64 processId = 0;
    if (!game.startDetached(&processId))
        return false;
    // An online window's second parameter is its game's number.
    if (online)
        m_onlineGames.append({processId, parameters.value(1).toInt()});
    return true;
}

void ProcessGameLauncher::ForgetEnded() {
    m_onlineGames.removeIf(
        [](const OnlineWindow &window) { return !ProcessRunning(window.processId); });
}

bool ProcessGameLauncher::OnlineGameRunning() {
    ForgetEnded();
    return !m_onlineGames.isEmpty();
}

bool ProcessGameLauncher::GameWindowRunning(int game) {
    ForgetEnded();
    return std::ranges::any_of(m_onlineGames,
                               [game](const OnlineWindow &window) { return window.game == game; });
}

int PingIntervalMs(const QString &setting) {
    bool ok = false;
    const int value = setting.toInt(&ok);
    return ok && value > 0 ? value : TKTLogin::kPingIntervalMs;
}

CentreServices ProgramCentreServices() {
    CentreServices services;
    services.speaker = CreateCentreSpeaker();
    services.dialogs = std::make_unique<QtPlayerDialogs>();
    services.browser = std::make_unique<DesktopBrowser>();
    services.launcher = std::make_unique<ProcessGameLauncher>();
    const int pingMs = PingIntervalMs(qEnvironmentVariable("ZIDODI_PING_MS"));
    services.pingTimer = std::make_unique<QtTicker>(pingMs);
    // A ping shortened for tests is held no longer than it, or an arrival would wait for
    // the end of a 25 s wait.
    if (pingMs < TKTLogin::kPingIntervalMs)
        services.pingWaitSeconds = std::max(1, pingMs / 1000);
    const QtSettingsStore store(QString::fromLatin1(kServerSettingsGroup));
    const ServerHosts hosts(store);
    if (!hosts.Problems().isEmpty())
        qWarning("%s", qPrintable(hosts.Problems()));
    services.siteUrl = hosts.SiteUrl();
    services.heldPoster = HeldPagePoster();
    services.settings = std::make_unique<QtSettingsStore>();
    QtSettingsStore settings;
    DesktopScreenReaderProbe probe;
    Speaker &speaker = *services.speaker;
    services.screenReaderRunning =
        ScreenReaderDetection(settings, probe, [&speaker] {
            return AskScreenReaderQuestion(
                [&speaker](const QString &text) { speaker.SayText(text); });
        }).ScreenReaderRunning();
    return services;
}
