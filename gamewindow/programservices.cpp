/*
 * Builds the real platform's GameWindowServices in one pass: the clip queue and letter echo come
 * first, then the settings store, dialogs, tick source, window launcher, outside engine, server
 * hosts and held-page poster. The clip queue and the echo are shared by the tempo callback, so one
 * tempo change reaches both voices. Screen reader detection runs last because its question is
 * spoken through the speaker already placed in the services.
 */
#include "programservices.h"

#include "desktopscreenreaderprobe.h"
#include "heldpagepost.h"
#include "programspeech.h"
#include "qtplayerdialogs.h"
#include "screenreaderdetection.h"
#include "screenreaderquestion.h"
#include "serverhosts.h"
#include "settingsstore.h"
#include "strengthlevels.h"

#include <QCoreApplication>
#include <QProcess>

GameWindowServices ProgramServices(const QStringList &parameters) {
    std::shared_ptr<LetterEcho> echo = CreateLetterEcho();
    GameWindowServices services;
    std::unique_ptr<TKTDirectPlay> queue = CreateGameSpeaker();
    TKTDirectPlay *clips = queue.get(); // lives as long as the window that owns it
    services.speaker = std::move(queue);
    services.echoCharacter = [echo](const QString &name) { echo->EchoCharacter(name); };
    // Both the clip cache and the letter echo take the same tempo, so clips and echoed letters
    // keep pace with each other.
    services.setSpeechTempo = [clips, echo](double tempo) {
        clips->Player().Cache.SetTempo(tempo);
        echo->SetTempo(tempo);
    };
    services.settings = std::make_unique<QtSettingsStore>();
    services.dialogs = std::make_unique<QtPlayerDialogs>();
    services.ticks = std::make_unique<SystemTickSource>();
    services.parameters = parameters;
    services.startGameWindow = [](const QStringList &windowParameters) {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), windowParameters);
    };
    // Levels above 8 need the outside engine.
    services.strongEngine = StrengthLevels::InstalledEngine();
    const ServerHosts hosts{QtSettingsStore(QString::fromLatin1(kServerSettingsGroup))};
    services.siteUrl = hosts.SiteUrl();
    services.gameUrl = hosts.GameUrl();
    services.heldPost = HeldPagePoster();
    // Tests shorten the relay's poll; players always get the real second.
    bool ok = false;
    // An unset or non-numeric variable leaves ok false, and zero or a negative value is ignored,
    // so relayIntervalMs keeps its default in either case.
    const int interval = qEnvironmentVariableIntValue("ZIDODI_RELAY_INTERVAL_MS", &ok);
    if (ok && interval > 0)
        services.relayIntervalMs = interval;
    DesktopScreenReaderProbe probe;
    Speaker &speaker = *services.speaker;
    services.screenReaderRunning =
        ScreenReaderDetection(*services.settings, probe, [&speaker] {
            return AskScreenReaderQuestion(
                [&speaker](const QString &text) { speaker.SayText(text); });
        }).ScreenReaderRunning();
    return services;
}
