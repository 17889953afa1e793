// Which menu items may run during and after an online game, and what is sent for them.
#include "gametextfile.h"
#include "onlinewindow.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <functional>

namespace {

class OnlineCommands : public OnlineWindow {
protected:
    /// A saved game, "1.e4", that "Abrir..." would put on the board.
    QString SavedGame() {
        GameText game;
        game.opponentName = "Bia";
        game.recordLines = {"E2E4"};
        game.moveTimes = {0};
        game.position =
            "rnbqkbnrpppppppp" + QString(20, ' ') + "P" + QString(11, ' ') + "PPPP PPPRNBQKBNR";
        const QString path = QDir(home.path()).filePath("salvo.xad");
        WriteFile(path, FormatGameText(game));
        return path;
    }
    /// Runs a menu item by its caption, or "Ctrl+L", the key that loads chess.txt.
    void Run(const QString &command) {
        if (command == "Ctrl+L")
            Press(Qt::Key_L, Qt::ControlModifier);
        else
            window->MenuItem(command)->trigger();
    }
};

} // namespace

TEST_F(OnlineCommands, ItemsThatMayNotRunNowSayWhyAndDoNothing) {
    const QString live = "durante um jogo pela internet.";
    const QString over = "A partida já terminou.";
    const struct {
        const char *item;
        std::function<void()> situation;
        QString reason;
    } cases[] = {
        {"Abrir...", [this] { OpenOnline(0); }, "Não é possível abrir um jogo " + live},
        {"Visualizar as jogadas", [this] { OpenOnline(0); },
         "Não é possível visualizar as jogadas " + live},
        {"Importar PGN...", [this] { OpenOnline(1); },
         "Não é possível importar uma partida " + live},
        {"Colar posição (FEN)", [this] { OpenOnline(1); },
         "Não é possível colar uma posição " + live},
        {"Ctrl+L", [this] { OpenOnline(0); }, "Não é possível carregar uma posição " + live},
        {"Reenviar jogada", [this] { OpenOnline(0); },
         "Você ainda não fez nenhuma jogada para reenviar."},
        {"Reenviar jogada",
         [this] {
             Open({"0", "0"});
         },
         "Não há partida pela internet: não há jogada para reenviar."},
        {"Forçar leitura no site",
         [this] {
             Open({"0", "0"});
         },
         "Não há partida pela internet para ler no site."},
        {"Sugerir empate...",
         [this] {
             OpenOnline(0);
             Receive({"1-ABANDON-"});
         },
         over},
        {"Aceitar convite de empate",
         [this] {
             OpenOnline(0);
             Receive({"1-EMPATE-", "1-ABANDON-"});
         },
         over},
        {"Reenviar jogada",
         [this] {
             OpenOnline(0);
             PlayByKeys("e2e4");
             Receive({"1-ABANDON-"});
         },
         over},
    };
    QGuiApplication::clipboard()->setText(
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // A saved position, kings only, that Ctrl+L would put on the board.
    WriteFile(QDir(home.path()).filePath("chess.txt"),
              QByteArray("    k   ") + QByteArray(48, ' ') + "    K   \r\n");
    for (const auto &test : cases) {
        SCOPED_TRACE(test.item);
        test.situation();
        const std::string position = window->xad.Position();
        const QStringList record = window->xad.PartidaTexto();
        server.posts.clear();
        speech.lines.clear();
        dialogs.shown.clear();
        dialogs.confirmations = {true};
        dialogs.fileNames = {SavedGame()};
        Run(test.item);
        Settle();
        EXPECT_EQ(speech.lines, QStringList({"text " + test.reason}));
        // Nothing asked, nothing sent, nothing changed on the board.
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(" / ").toStdString();
        EXPECT_EQ(dialogs.fileNames.size(), 1u);
        EXPECT_TRUE(server.posts.isEmpty()) << server.posts.join(" / ").toStdString();
        EXPECT_EQ(window->xad.Position(), position);
        EXPECT_EQ(window->xad.PartidaTexto(), record);
    }
}

TEST_F(OnlineCommands, AnOpenedOrReplayedGameSendsNoMove) {
    OpenOnline(0);
    PlayByKeys("e2e4");
    Receive({"1-PLAY-E7E5-10"});
    ASSERT_EQ(server.relay, QStringList({"0-PLAY-E2E4-0", "1-PLAY-E7E5-10"}));
    // During the game both are refused; once it is over nothing can be sent any more, so
    // the player may look at the game again or open another.
    for (const bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver);
        if (gameOver)
            Receive({"1-ABANDON-"});
        dialogs.fileNames = {SavedGame()};
        window->MenuItem("Abrir...")->trigger();
        window->MenuItem("Visualizar as jogadas")->trigger();
        Settle();
        window->online.Relay().RelayPoll();
        Settle();
        EXPECT_EQ(server.relay.mid(2), gameOver ? QStringList({"1-ABANDON-"}) : QStringList());
        EXPECT_EQ(window->xad.PieceAt(E4), 'P');
        EXPECT_EQ(window->xad.PieceAt(E5), gameOver ? ' ' : 'p'); // the file's game is 1.e4
    }
}

TEST_F(OnlineCommands, ForcingTheSiteReadSaysThatItAlwaysRuns) {
    OpenOnline(1);
    ASSERT_TRUE(window->online.GamePollTimer().isActive());
    window->MenuItem("Forçar leitura no site")->trigger();
    EXPECT_EQ(speech.lines.last(),
              "text O site já é lido a cada 5 segundos durante toda a partida pela internet.");
    EXPECT_TRUE(window->MenuItem("Forçar leitura no site")->isChecked());
}
