#include "programservices.h"

#include "programspeech.h"
#include "screenreaderstatus.h"

GameWindowServices ProgramServices(const QStringList &parameters) {
    std::shared_ptr<LetterEcho> echo = CreateLetterEcho();
    GameWindowServices services;
    services.speaker = CreateGameSpeaker();
    services.echoCharacter = [echo](const QString &name) { echo->EchoCharacter(name); };
    services.settings = std::make_unique<QtSettingsStore>();
    services.dialogs = std::make_unique<QtWindowDialogs>();
    services.ticks = std::make_unique<SystemTickSource>();
    services.parameters = parameters;
    services.screenReaderRunning = ScreenReaderStatus::ScreenReaderEnabled();
    return services;
}
