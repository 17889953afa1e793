// ktchess: the game window. Started by the game centre with "0 0" (against the computer,
// player white), "1 0" (player black), six items for a game on line, or "assistir" and a
// game's number (and its players' names) to watch a game others play.
#include "pagefetch.h"
#include "portuguesetoolkittexts.h"
#include "programquit.h"
#include "programservices.h"
#include "spectatorwindow.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ktchess"));
    QuitWhenTheLastWindowCloses(app);
    InstallPortugueseToolkitTexts(app);
    // The centre hands over the player's session; programs this one starts do not need it.
    SetPageSession(qEnvironmentVariable(kSessionVariable));
    qunsetenv(kSessionVariable);
    const QStringList parameters = QApplication::arguments().mid(1);
    if (ParseStartParameters(parameters).mode == StartParameters::Watching) {
        SpectatorWindow window(ProgramServices(parameters));
        window.show();
        return QApplication::exec();
    }
    Tfrmchessdialog window(ProgramServices(parameters));
    window.show();
    return QApplication::exec();
}
