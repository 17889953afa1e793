// zebrun: the game centre. Logs in to the game web server, shows who is on line, and starts
// the game window ktchess against the computer or for a game on line.
// "zebrun --site" prints the site address the centre would use and exits (for the start
// script, which starts a local server when none answers there).
#include "form1.h"
#include "programcentre.h"
#include "programquit.h"
#include "serverhosts.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--site") == 0) {
        const QtSettingsStore store(QString::fromLatin1(kServerSettingsGroup));
        std::printf("%s\n", qPrintable(ServerHosts(store).SiteUrl()));
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zebrun"));
    QuitWhenTheLastWindowCloses(app);
    TForm1 window(ProgramCentreServices());
    window.show();
    return QApplication::exec();
}
