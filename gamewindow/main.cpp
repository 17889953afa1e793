// ktchess: the game window. Started by the game centre with "0 0" (against the computer,
// player white), "1 0" (player black) or six items for a game on line.
#include "pagefetch.h"
#include "portuguesetoolkittexts.h"
#include "programquit.h"
#include "programservices.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ktchess"));
    QuitWhenTheLastWindowCloses(app);
    InstallPortugueseToolkitTexts(app);
    // The centre hands over the player's session; programs this one starts do not need it.
    SetPageSession(qEnvironmentVariable(kSessionVariable));
    qunsetenv(kSessionVariable);
    Tfrmchessdialog window(ProgramServices(QApplication::arguments().mid(1)));
    window.show();
    return QApplication::exec();
}
