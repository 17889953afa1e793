#include "programservices.h"

#include "programspeech.h"
#include "serverhosts.h"

GameWindowServices ProgramServices(const QStringList &parameters) {
    std::shared_ptr<LetterEcho> echo = CreateLetterEcho();
    GameWindowServices services;
    services.speaker = CreateGameSpeaker();
    services.echoCharacter = [echo](const QString &name) { echo->EchoCharacter(name); };
    services.settings = std::make_unique<QtSettingsStore>();
    services.dialogs = std::make_unique<QtWindowDialogs>();
    services.ticks = std::make_unique<SystemTickSource>();
    services.parameters = parameters;
    const ServerHosts hosts{QtServerSettingsStore()};
    services.siteUrl = hosts.SiteUrl();
    services.gameUrl = hosts.GameUrl();
    // Tests shorten the relay's poll; players always get the real second.
    bool ok = false;
    const int interval = qEnvironmentVariableIntValue("ZIDODI_RELAY_INTERVAL_MS", &ok);
    if (ok && interval > 0)
        services.relayIntervalMs = interval;
    return services;
}
