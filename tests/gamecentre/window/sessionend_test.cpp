// The end of a session as the centre meets it: the server no longer knowing the session, and
// the player leaving while a game on line started here still runs.
#include "centrefakes.h"
#include "form1.h"
#include "loopbackserver.h"
#include "programcentre.h"
#include "serverfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The words both spoken and shown in the "Desconectado" box when the server no longer knows the
// session.
const QString kSessionEnded =
    "Você foi desconectado do servidor: sua conta entrou em outro computador, ou a conexão "
    "ficou muito tempo interrompida. Para continuar, conecte de novo.";
// Shown as the confirmation that is asked before leaving while an on-line game window is open.
const QString kOnlineGameOpen = "Desconectar: Uma partida on-line ainda está aberta. Se você "
                                "desconectar, ela perde a ligação com o servidor. Desconectar "
                                "mesmo assim?";

// Builds a 403 reply that carries the reason in an X-Refusal header. An empty reason sends no
// header at all, which the ping test uses as a failure that must not disconnect.
QByteArray Refusal(const QByteArray &reason) {
    return HttpReply("403 Forbidden", reason.isEmpty() ? "" : "X-Refusal: " + reason + "\r\n", "");
}

/// A centre logged in as "Eu" (code 7) to a scripted site: Ana has invited it to game 40, the
/// presence page answers with `ping` and the invitation page with `games`; while `serverDown`
/// no connection is taken.
class ConnectedCentre : public ::testing::Test {
protected:
    // After logging in and checking Ana's invitation, SetUp clears the speech lines and posts, so
    // each test sees only what its own steps produce. timerSwitches is not cleared.
    void SetUp() override {
        form.show();
        Login();
        ASSERT_EQ(form.Session().UserCode(), 7);
        ASSERT_EQ(Items(), QStringList({"Ana Convite de jogo, para aceitar pressione enter."}));
        record.speech.lines.clear();
        record.posts.clear();
    }

    void Login() {
        WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "eu", "1234"); });
        form.mnuconnectClick();
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.lstuser->count(); ++i)
            items.append(form.lstuser->item(i)->text());
        return items;
    }

    // Routes each request by its start or its content. The login post gets code 7, the name Eu and
    // a session; gameid gets the version page; a logoff gets an empty 200; games.asp gets games.
    // Everything else, presence posts included, gets ping. A logoff is matched before the
    // fallback, so it never receives the ping reply.
    void Answer(QTcpSocket &connection, const QByteArray &request) {
        QByteArray reply = ping;
        if (request.startsWith("POST /xadrez/login.asp"))
            reply = HttpReply("200 OK", "", "7\tEu\tsessao-de-teste");
        else if (request.startsWith("GET /xadrez/gameid.html"))
            reply = HttpReply("200 OK", "", "[XADREZ]\r\nVER=1.0\r\n");
        else if (request.contains("act=logoff&"))
            reply = HttpReply("200 OK", "", "");
        else if (request.startsWith("POST /xadrez/games.asp"))
            reply = games;
        LoopbackServer::ReplyAndClose(connection, reply);
    }

    // The default presence lists Eu as code 7 and Ana as code 12, the line that puts her
    // invitation to game 40 in the list.
    QByteArray ping = HttpReply("200 OK", "", "7\tEu\t0\t0\r\n12\tAna\t1\t40\r\n");
    QByteArray games = HttpReply("200 OK", "", "");
    bool serverDown = false;
    std::function<void()> beforeNextPost; ///< runs once, inside the next request's wait
    // Every connection the loopback server accepts is handed to Answer along with the whole
    // request.
    LoopbackServer server{
        [this](QTcpSocket &connection, const QByteArray &request) { Answer(connection, request); }};
    CentreRecord record;
    // beforeNextPost runs at most once, because std::exchange empties the member before the call.
    // A callback that posts again, such as a tick or a close, therefore cannot run itself a second
    // time.
    TForm1 form{RecordingServices(
        record, server.Url(""), [this](const QString &url, const QString &body, int timeOut) {
            if (beforeNextPost)
                std::exchange(beforeNextPost, nullptr)();
            // While serverDown is set, the post goes to a closed port, which gives a connection
            // failure instead of an HTTP reply.
            if (serverDown)
                return PostPage(
                    QStringLiteral("http://127.0.0.1:%1/xadrez/logs.asp").arg(ClosedPort()), body,
                    timeOut);
            return PostPage(url, body, timeOut);
        })};
};

// A single tick with a no-session refusal puts the centre fully back in the disconnected state.
// The list is emptied and disabled, Connect shows again, the name leaves the title, both user
// codes become -1, the page session is cleared and the timer stops.
TEST_F(ConnectedCentre, APingRefusedForWantOfASessionDisconnectsAndSaysWhy) {
    ping = Refusal(kNoSessionRefusal);
    record.tick();
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_FALSE(form.lstuser->isEnabled());
    EXPECT_FALSE(form.cmdconnect->isHidden());
    EXPECT_TRUE(form.cmdsair->isHidden());
    EXPECT_TRUE(form.mnuconnect->isEnabled());
    EXPECT_FALSE(form.mnudisconnect->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.cmdconnect);
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
    EXPECT_EQ(form.Session().UserCode(), -1);
    EXPECT_EQ(form.Session().ktlog().UserCode(), -1);
    EXPECT_TRUE(PageSession().isEmpty());
    EXPECT_EQ(record.timerSwitches.last(), false);
    EXPECT_EQ(record.speech.lines, QStringList({"text " + kSessionEnded}));
    EXPECT_EQ(record.dialogs.shown, QStringList({"Desconectado: " + kSessionEnded}));
    // The message is spoken and shown once, and no logoff is posted.
    EXPECT_TRUE(record.posts.filter("act=logoff&").isEmpty()) << "the server has no session";
}

TEST_F(ConnectedCentre, ASessionRefusedAtTheFirstPingLeavesTheCentreDisconnected) {
    // Disconnecting first lets login run again, this time with the very first ping refused.
    form.mnudisconnectClick();
    ping = Refusal(kNoSessionRefusal);
    Login();
    EXPECT_EQ(form.Session().UserCode(), -1);
    EXPECT_FALSE(form.cmdconnect->isHidden());
    EXPECT_FALSE(form.lstuser->isEnabled());
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
    EXPECT_EQ(record.dialogs.shown, QStringList({"Desconectado: " + kSessionEnded}));
}

TEST_F(ConnectedCentre, TwoRequestsRefusedTogetherSayItOnceAndStartNoWindow) {
    // A ping runs inside the wait of the accepting Enter; both come back refused.
    ping = Refusal(kNoSessionRefusal);
    games = Refusal(kNoSessionRefusal);
    // The tick runs inside the post made by the accepting Enter, so the ping and the games request
    // are both refused during one handling. The message still comes once and no window is
    // launched.
    beforeNextPost = [this] { record.tick(); };
    QTest::keyClick(form.lstuser, Qt::Key_Return);
    // The start post itself is still made exactly once.
    EXPECT_EQ(record.posts.filter("act=start&").size(), 1);
    EXPECT_TRUE(record.launches.isEmpty());
    EXPECT_EQ(record.speech.lines, QStringList({"text " + kSessionEnded}));
    EXPECT_EQ(record.dialogs.shown, QStringList({"Desconectado: " + kSessionEnded}));
    EXPECT_EQ(form.Session().UserCode(), -1);
}

TEST_F(ConnectedCentre, APingThatFailsOtherwiseKeepsTheListAndTheConnection) {
    // For the first tick the server takes no connections, giving a failure that is neither an HTTP
    // error nor a refusal.
    serverDown = true;
    record.tick();
    serverDown = false;
    const QList<QByteArray> failures = {
        HttpReply("500 Internal Server Error", "", ""),
        Refusal("the caller does not play this game"),
        Refusal(""),
    };
    for (const QByteArray &failure : failures) {
        ping = failure;
        record.tick();
        EXPECT_EQ(record.timerSwitches.last(), true) << failure.constData();
    }
    // The count includes the ping made at login, because SetUp does not clear timerSwitches. That
    // gives 1 + 1 + 3 = 5 pings and two switches for each, 10 in all.
    EXPECT_EQ(record.timerSwitches.size(), 2 * (failures.size() + 2)) << "a ping at each tick";
    EXPECT_EQ(Items(), QStringList({"Ana Convite de jogo, para aceitar pressione enter."}));
    EXPECT_EQ(form.Session().UserCode(), 7);
    EXPECT_TRUE(record.speech.lines.isEmpty());
    EXPECT_TRUE(record.dialogs.shown.isEmpty());
}

TEST_F(ConnectedCentre, LeavingWhileAGameOnLineRunsAsksAndNoKeepsTheConnection) {
    // Enter on Ana's invitation accepts it and opens one on-line game window.
    QTest::keyClick(form.lstuser, Qt::Key_Return);
    ASSERT_EQ(record.onlineWindowsOpen, 1);

    // Confirmations are answered in order: no to the Sair button's question, no to the first
    // close, yes to the second close.
    record.dialogs.confirmations = {false, false, true};
    form.cmdsair->click();
    form.close();
    // Both refused questions show the same box, and the window, the session and the Sair button
    // all stay.
    EXPECT_EQ(record.dialogs.shown, QStringList(2, kOnlineGameOpen));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Session().UserCode(), 7);
    EXPECT_FALSE(form.cmdsair->isHidden());
    EXPECT_TRUE(record.posts.filter("act=logoff&").isEmpty());

    form.close();
    EXPECT_EQ(record.dialogs.shown.size(), 3);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(record.posts.filter("act=logoff&"), QStringList({"txtcod=7&act=logoff&"}));
    EXPECT_EQ(form.Session().UserCode(), -1);
}

// The close runs inside the wait of the next post after login starts; a single logoff for code 7
// is still expected.
TEST_F(ConnectedCentre, ClosingWhileTheFirstPingWaitsLogsOff) {
    form.mnudisconnectClick();
    record.posts.clear();
    beforeNextPost = [this] { form.close(); };
    Login();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(record.posts.filter("act=logoff&"), QStringList({"txtcod=7&act=logoff&"}));
    // ktlog keeps its own user code, and it must be cleared as well.
    EXPECT_EQ(form.Session().ktlog().UserCode(), -1);
}

// A game against the computer does not count as on-line, so disconnecting asks nothing and logs
// off once.
TEST_F(ConnectedCentre, WithOnlyAComputerGameOpenNothingIsAsked) {
    form.cmdmicro->click();
    form.mnudisconnect->trigger();
    EXPECT_TRUE(record.dialogs.shown.isEmpty());
    EXPECT_EQ(record.posts.filter("act=logoff&").size(), 1);
    EXPECT_EQ(form.Session().UserCode(), -1);
}

/// A real server that requires sessions.
class CentreWithSessions : public CentreAgainstServer {
protected:
    void SetUp() override {
        // sessions has to be set before the base SetUp starts the server.
        server.sessions = true;
        CentreAgainstServer::SetUp();
    }
};

TEST_F(CentreWithSessions, ALoginOfTheSameAccountElsewhereEndsTheCentresConnection) {
    ASSERT_TRUE(Register("ana", "Ana", "1234"));
    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "ana", "1234"); });
    form.mnuconnectClick();
    ASSERT_GT(form.Session().UserCode(), 0);
    record.tick();
    ASSERT_GT(form.Session().UserCode(), 0)
        << "the session works until the account logs in elsewhere";

    const TPageReply elsewhere =
        PostPage(Site() + "/xadrez/login.asp", "txtlogin=ana&txtpws=1234&", 30000);
    // A second login of the same account through the page; a body with exactly two tabs shows that
    // it succeeded, so the next tick finds the centre's session refused.
    ASSERT_EQ(elsewhere.body.count('\t'), 2);
    record.tick();
    EXPECT_EQ(form.Session().UserCode(), -1);
    EXPECT_EQ(record.dialogs.shown, QStringList({"Desconectado: " + kSessionEnded}));
}

TEST(ProcessGameLauncher, WatchesOnlyTheWindowsOfGamesOnLineAndHandsThemTheSession) {
    const QString shell = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(shell.isEmpty());
    QTemporaryDir folder;
    const QString computerFile = folder.filePath("computer");
    const QString onlineFile = folder.filePath("online");
    const QString puzzlesFile = folder.filePath("puzzles");
    ProcessGameLauncher launcher(shell);
    // The page session is cleared only after all three launches. The files therefore show what
    // each process received at launch: nothing for the computer game, "ficha" for the on-line game
    // and for the puzzles.
    SetPageSession("ficha");
    ASSERT_TRUE(launcher.Launch(
        {"-c", "printf '[%s]' \"$ZIDODI_SESSAO\" > " + computerFile + "; sleep 1"}, false));
    EXPECT_FALSE(launcher.OnlineGameRunning());
    ASSERT_TRUE(launcher.Launch(
        {"-c", "printf '[%s]' \"$ZIDODI_SESSAO\" > " + onlineFile + "; sleep 1"}, true));
    // A logged-in player's puzzles act as the player on the server too; the shell takes the
    // items after its script as its own parameters and leaves them alone.
    ASSERT_TRUE(launcher.Launch(
        {"-c", "printf '[%s]' \"$ZIDODI_SESSAO\" > " + puzzlesFile, "--exercicios", "--jogador=7"},
        false));
    SetPageSession(QString());
    EXPECT_TRUE(launcher.OnlineGameRunning());
    // The on-line game stops counting as running once its process ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launcher.OnlineGameRunning(); }, 10000));

    auto text = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_EQ(text(computerFile), "[]");
    EXPECT_EQ(text(onlineFile), "[ficha]");
    // The puzzles file is waited for separately, since the on-line check tells nothing about that
    // process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !text(puzzlesFile).isEmpty(); }, 10000));
    EXPECT_EQ(text(puzzlesFile), "[ficha]");
}

TEST(ProcessGameLauncher, TellsWhichGamesWindowStillRuns) {
    // A stand-in window that runs until the test lets it end, or its folder is gone: the
    // window the launcher does not watch may not see the stop file before the test ends, and
    // a stand-in left running would hold the test's output open.
    QTemporaryDir folder;
    // The script loops until the stop file exists or the temporary folder is removed.
    const QString program = folder.filePath("ktchess");
    const QString stop = folder.filePath("stop");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nwhile [ ! -e '" + stop + "' ] && [ -d '" + folder.path() +
                  "' ]; do sleep 0.1; done\n")
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    ProcessGameLauncher launcher(program);
    // The second parameter, 31, is the game number that GameWindowRunning is asked about. 32 was
    // never launched, and the launch made with online false is not watched.
    ASSERT_TRUE(launcher.Launch({"1", "31", "7", "15", "Ana", "Eu", "600+5"}, true));
    ASSERT_TRUE(launcher.Launch({"0", "0"}, false));
    EXPECT_TRUE(launcher.GameWindowRunning(31));
    EXPECT_FALSE(launcher.GameWindowRunning(32));
    EXPECT_FALSE(launcher.GameWindowRunning(0)) << "a game against the computer is not watched";
    // Creating the stop file ends the script's loop, so the watched window exits.
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launcher.GameWindowRunning(31); }, 10000));
}

} // namespace

TEST(SessionEndWithAScreenReader, TheBoxAloneSaysIt) {
    // The screen reader reads the box; the centre saying it too would talk over it.
    LoopbackServer server([](QTcpSocket &connection, const QByteArray &request) {
        // Every request except the login is refused for want of a session, so the first ping after
        // login already ends it.
        LoopbackServer::ReplyAndClose(connection,
                                      request.startsWith("POST /xadrez/login.asp")
                                          ? HttpReply("200 OK", "", "7\tEu\tsessao-de-teste")
                                          : Refusal(kNoSessionRefusal));
    });
    CentreRecord record;
    CentreServices services = RecordingServices(record, server.Url(""), PostPage);
    // With a screen reader running, the box alone carries the message, and no "text " speech line
    // may appear.
    services.screenReaderRunning = true;
    TForm1 form(std::move(services));
    form.show();
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "eu", "1234"); });
    form.mnuconnectClick();
    EXPECT_EQ(record.dialogs.shown, QStringList({"Desconectado: " + kSessionEnded}));
    EXPECT_TRUE(record.speech.lines.filter("text ").isEmpty())
        << record.speech.lines.join('|').toStdString();
    EXPECT_EQ(form.Session().UserCode(), -1);
}
