// ktchess: the game window. Started by the game centre with "0 0" (against the computer,
// player white), "1 0" (player black) or six items for a game on line.
#include "chessdialog.h"
#include "programspeech.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ktchess"));

    std::shared_ptr<LetterEcho> echo = CreateLetterEcho();
    GameWindowServices services;
    services.speaker = CreateGameSpeaker();
    services.echoCharacter = [echo](const QString &name) { echo->EchoCharacter(name); };
    services.settings = std::make_unique<QtSettingsStore>();
    services.dialogs = std::make_unique<QtWindowDialogs>();
    services.ticks = std::make_unique<SystemTickSource>();
    services.parameters = QApplication::arguments().mid(1);

    Tfrmchessdialog window(std::move(services));
    window.show();
    return QApplication::exec();
}
