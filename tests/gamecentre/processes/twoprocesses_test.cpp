// Two game centres as two real processes: both log in through their dialogs, one invites the
// other by Enter on the name and Enter on the clock, the other hears "convite.wav" and accepts
// by Enter, and each starts `ktchess` with its side of the game: once a stand-in that writes
// down its parameters, once the real game windows, which then play a game to mate while a
// third player with a session of her own can neither read nor write it.
#include "serverprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// Waits up to `ms` for `done`, checking every 50 ms.
bool WaitFor(const std::function<bool()> &done, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString FileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// A private X display with a window manager, so that windows can be activated.
class Display {
public:
    bool Start() {
        m_xvfb.setProgram("Xvfb");
        m_xvfb.setArguments(
            {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(5000))
            return false;
        // Xvfb writes its display number once it accepts clients.
        QElapsedTimer waited;
        waited.start();
        while (!m_xvfb.canReadLine() && waited.elapsed() < 10000)
            m_xvfb.waitForReadyRead(100);
        const QString number = QString::fromLatin1(m_xvfb.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        name = ":" + number;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", name);
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.start("openbox", {});
        return m_windowManager.waitForStarted(5000);
    }
    ~Display() {
        for (QProcess *process : {&m_windowManager, &m_xvfb}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }

    /// Runs xdotool on this display; true when it succeeded within 15 s. A search that meets
    /// a window closing under it fails with BadWindow, so a failure is tried again twice.
    bool Xdotool(const QStringList &arguments) const {
        QString error;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QProcess xdotool;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DISPLAY", name);
            xdotool.setProcessEnvironment(environment);
            xdotool.start("xdotool", arguments);
            if (!xdotool.waitForFinished(15000)) {
                xdotool.kill();
                xdotool.waitForFinished(2000);
                error = "timed out";
                break;
            }
            if (xdotool.exitCode() == 0)
                return true;
            error = QString::fromLocal8Bit(xdotool.readAllStandardError());
            QThread::msleep(200);
        }
        ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << ": "
                      << error.toStdString();
        return false;
    }

    /// Activates the first visible window that `search` (xdotool's search options) finds,
    /// then types `keys` (xdotool's key command and options) into the focused window.
    /// Typed in a call of their own: keys that follow a search go to the window it found,
    /// and xdotool fakes each key event only while that window has the focus, sending the
    /// others as events the server never counts as pressed keys. A Return that opens a
    /// dialog was pressed for the server but never released, so the server repeated it
    /// into whatever window came to have the focus (the dialog, the other centre).
    bool KeysIn(const QStringList &search, const QStringList &keys) const {
        return Xdotool(QStringList{"search", "--sync", "--onlyvisible"} + search +
                       QStringList{"windowactivate", "--sync"}) &&
               (keys.isEmpty() || Xdotool(keys));
    }

    QString name;

private:
    QProcess m_xvfb;
    QProcess m_windowManager;
};

/// One zebrun process with its own home, speech log and stand-in game window.
class CentreProcess {
public:
    CentreProcess(const Display &display, const QString &site, const QString &folder,
                  const QString &standIns)
        : m_display(display), speechLog(folder + "/speech.log") {
        QDir().mkpath(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display.name);
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("HOME", folder);
        environment.insert("XDG_CONFIG_HOME", folder);
        environment.insert("ZIDODI_SITE_URL", site);
        environment.insert("ZIDODI_GAME_URL", site);
        environment.insert("ZIDODI_PING_MS", "400");
        environment.insert("ZIDODI_AUDIO", "null");
        environment.insert("ZIDODI_SPEECH_LOG", speechLog);
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        environment.insert("PATH", standIns + ":" + environment.value("PATH"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(ZEBRUN_PROGRAM, {});
    }
    ~CentreProcess() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    /// Brings a window of this process whose title matches `title` to the front and types
    /// `keys` (an xdotool key command) into it.
    bool InWindow(const QString &title, const QStringList &keys) const {
        return m_display.KeysIn(
            {"--all", "--pid", QString::number(m_process.processId()), "--name", title}, keys);
    }

    /// Logs in through the dialog, as a player would: CONECTAR has the focus at start, and
    /// the window manager gives the new dialog the focus (activating it by name could pick
    /// the main window, which a modal dialog keeps from becoming active).
    bool Login(const QString &login, const QString &password, const QString &name) const {
        return InWindow("^ZEBRUN - V1.0$", {"key", "--delay", "80", "space"}) &&
               m_display.Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                                  QString::number(m_process.processId()), "--name", "^LOGIN$"}) &&
               m_display.Xdotool({"sleep", "0.5", "type", "--delay", "40", login}) &&
               m_display.Xdotool({"key", "Tab"}) &&
               m_display.Xdotool({"type", "--delay", "40", password}) &&
               m_display.Xdotool({"key", "Return"}) &&
               InWindow("^ZEBRUN - V1.0 \\(" + name + "\\)$", {});
    }

    bool Heard(const QString &clip) const { return FileText(speechLog).contains(clip); }
    /// True while the process lives (a process that ended is noticed here).
    bool Running() {
        return !m_process.waitForFinished(100) && m_process.state() == QProcess::Running;
    }

private:
    const Display &m_display;
    QProcess m_process;

public:
    const QString speechLog;
};

class TwoCentreProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *program : {"Xvfb", "openbox", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
                << program << " is missing (scripts/install-packages installs it)";
        // Sessions on: every request of the centres and of the windows they start must carry
        // the session of the player who logged in.
        server.sessions = true;
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        ASSERT_TRUE(display.Start());
        QFile standIn(folder.filePath("bin/ktchess"));
        QDir().mkpath(folder.filePath("bin"));
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\n"
                      "out=\"$(dirname \"$0\")/$1-$2.args\"\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                      "mv \"$out.tmp\" \"$out\"\n");
        standIn.close();
        standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Site() const { return QString::fromStdString(server.Url()); }

    void Register(const QString &login, const QString &name, const QString &password) {
        QProcess curl;
        auto encoded = [](const QString &text) { return QUrl::toPercentEncoding(text); };
        curl.start("curl", {"-s", "-o", "/dev/null", "--max-time", "10", "--data",
                            "txtlogin=" + encoded(login) + "&txtnome=" + encoded(name) +
                                "&txtpws=" + encoded(password) + "&txtpws2=" + encoded(password),
                            Site() + "/login/log_frm.asp?act=add"});
        ASSERT_TRUE(curl.waitForFinished(15000));
    }

    /// Posts a form body as a client of its own would, with a session token when given;
    /// returns the reply's status and body ("403 " for an empty refusal).
    QString Post(const QString &page, const QString &body, const QString &token = {}) {
        QProcess curl;
        QStringList arguments{"-s", "--max-time", "10", "-w", "%{http_code} ", "--data", body};
        if (!token.isEmpty())
            arguments += {"-H", "X-Zidodi-Sessao: " + token};
        curl.start("curl", arguments + QStringList{Site() + page});
        curl.waitForFinished(15000);
        const QString output = QString::fromUtf8(curl.readAllStandardOutput());
        // curl writes the status after the body.
        return output.right(4) + output.chopped(4);
    }

    /// The stand-in's parameters for that player and game, waiting up to 10 s.
    QStringList Parameters(int player, const QString &game) const {
        const QString path =
            folder.filePath(QStringLiteral("bin/%1-%2.args").arg(player).arg(game));
        WaitFor([&] { return QFile::exists(path); }, 10000);
        QStringList lines = FileText(path).split('\n');
        lines.removeLast();
        return lines;
    }

    /// The game numbers for which a stand-in was started.
    QStringList Games() const {
        QStringList games;
        for (const QString &file : QDir(folder.filePath("bin")).entryList({"*.args"}))
            games.append(file.section('-', 1).section('.', 0, 0));
        return games;
    }

    /// Both centres log in; Ana invites Bia by Enter on her name and on the clock, Bia hears
    /// the invitation and accepts by Enter.
    void AgreeOnAGame(CentreProcess &ana, CentreProcess &bia) {
        ASSERT_TRUE(ana.Login("ana", "a&b=c", "Ana Maria"));
        ASSERT_TRUE(bia.Login("bia", "5678", "Bia"));
        ASSERT_TRUE(WaitFor([&] { return ana.Heard("ola.wav"); }, 10000))
            << "Ana never saw Bia.\n" + Story(ana, bia);
        ASSERT_TRUE(ana.InWindow("Ana Maria", {"key", "--delay", "100", "Down", "Return"}));
        // Enter on Bia asks for the clock; Enter takes the first, "Sem relógio".
        ASSERT_TRUE(ana.InWindow("^Rel.*gio da partida com Bia$", {"key", "Return"}))
            << Story(ana, bia);
        ASSERT_TRUE(WaitFor([&] { return bia.Heard("convite.wav"); }, 10000))
            << "Bia never heard the invitation.\n" + Story(ana, bia);
        // Bia's ping may see the invitation before Ana's clip queue has come to its sound.
        EXPECT_TRUE(WaitFor([&] { return ana.Heard("convite2.wav"); }, 10000)) << Story(ana, bia);
        ASSERT_TRUE(bia.InWindow("\\(Bia\\)", {"key", "Return"}));
    }

    /// What each centre and the windows it started said, for a failure's message.
    static std::string Story(const CentreProcess &ana, const CentreProcess &bia) {
        return ("Ana's speech log:\n" + FileText(ana.speechLog) + "Bia's speech log:\n" +
                FileText(bia.speechLog))
            .toStdString();
    }

    ServerProcess server;
    Display display;
    QTemporaryDir folder;
};

TEST_F(TwoCentreProcesses, InviteByEnterAcceptByEnterAndBothGameWindowsStart) {
    Register("ana", "Ana Maria", "a&b=c");
    Register("bia", "Bia", "5678");
    const QString bin = folder.filePath("bin");
    CentreProcess ana(display, Site(), folder.filePath("ana"), bin);
    CentreProcess bia(display, Site(), folder.filePath("bia"), bin);
    AgreeOnAGame(ana, bia);
    if (HasFatalFailure())
        return;
    // Both centres start their windows within a few pings; a loaded machine (the test run
    // builds the fuzz targets meanwhile) may take many seconds over them.
    ASSERT_TRUE(WaitFor([&] { return Games().size() == 2; }, 30000))
        << "Game windows started: " << Games().join(' ').toStdString() << "\n"
        << Story(ana, bia);
    const QString game = Games().first();
    const QStringList bia1 = Parameters(1, game);
    const QStringList ana0 = Parameters(0, game);
    ASSERT_EQ(ana0.size(), 6);
    ASSERT_EQ(bia1.size(), 6);
    EXPECT_EQ(ana0[0], "0");
    EXPECT_EQ(bia1[0], "1");
    EXPECT_EQ(ana0[1], game);
    EXPECT_EQ(bia1[1], game);
    // Each passes its own code then the other's, the other's name then its own.
    EXPECT_EQ(ana0[2], bia1[3]);
    EXPECT_EQ(ana0[3], bia1[2]);
    EXPECT_EQ(ana0.mid(4), QStringList({"Bia", "Ana Maria"}));
    EXPECT_EQ(bia1.mid(4), QStringList({"Ana Maria", "Bia"}));

    // Later pings start nothing more.
    QThread::msleep(1500);
    EXPECT_EQ(Games().size(), 2);
    EXPECT_TRUE(ana.Running());
    EXPECT_TRUE(bia.Running());
}

/// True once the clips have been logged one right after another.
bool HeardInOrder(const QString &speechLog, const QString &clips) {
    QStringList heard;
    for (const QString &line : FileText(speechLog).split('\n'))
        if (line.section(' ', 1, 1) == "play" || line.section(' ', 1, 1) == "now")
            heard.append(line.section(' ', 2));
    const QStringList wanted = clips.split(' ');
    for (qsizetype i = 0; i + wanted.size() <= heard.size(); ++i)
        if (heard.mid(i, wanted.size()) == wanted)
            return true;
    return false;
}

TEST_F(TwoCentreProcesses, TheRealGameWindowsStartedByTheCentresPlayAGameToItsEnd) {
    Register("ana", "Ana Maria", "a&b=c");
    Register("bia", "Bia", "5678");
    // The game windows inherit the centres' settings, speech logs included.
    qputenv("ZIDODI_RELAY_INTERVAL_MS", "300");
    CentreProcess ana(display, Site(), folder.filePath("ana"), KTCHESS_FOLDER);
    CentreProcess bia(display, Site(), folder.filePath("bia"), KTCHESS_FOLDER);
    qunsetenv("ZIDODI_RELAY_INTERVAL_MS");
    AgreeOnAGame(ana, bia);
    if (HasFatalFailure())
        return;

    const QString white = "^Zidodi - partida com Bia - ";
    const QString black = "^Zidodi - partida com Ana Maria - ";
    auto keys = [&](const QString &window, const QStringList &pressed) {
        return display.KeysIn({"--name", window}, QStringList{"key", "--delay", "150"} + pressed);
    };
    ASSERT_TRUE(WaitFor([&] { return ana.Heard("vocebrancas.wav"); }, 30000)) << Story(ana, bia);
    ASSERT_TRUE(WaitFor([&] { return bia.Heard("vocepretas.wav"); }, 30000)) << Story(ana, bia);

    // Each side turns its text-move entry on, then types its moves; the other side hears them.
    for (const auto &[window, log] : {std::pair{white, ana.speechLog}, {black, bia.speechLog}}) {
        ASSERT_TRUE(keys(window, {"F2"}));
        ASSERT_TRUE(WaitFor([&] { return HeardInOrder(log, "textoon.wav dgtjogo.wav"); }, 10000));
    }
    auto play = [&](const QString &window, const QString &move, const QString &otherLog) {
        QStringList typed;
        for (const QChar key : move)
            typed.append(key);
        ASSERT_TRUE(keys(window, typed));
        const QString heard = QStringLiteral("%1.wav até.wav %2.wav")
                                  .arg(move.left(2).toUpper(), move.right(2).toUpper());
        EXPECT_TRUE(WaitFor([&] { return HeardInOrder(otherLog, heard); }, 20000))
            << move.toStdString() << " was not heard: " << FileText(otherLog).toStdString();
    };
    play(white, "f2f3", bia.speechLog);

    // A third player, logged in with a session of her own, guesses the game's number: she can
    // neither read its relay nor write a resignation into it as either side.
    Register("eva", "Eva", "9999");
    const QString token = Post("/xadrez/login.asp", "txtlogin=eva&txtpws=9999&").section('\t', 2);
    ASSERT_EQ(token.size(), 32);
    for (int guess = 1; guess <= 3; ++guess) {
        const QString relay = QStringLiteral("arq=\\xadrez\\games\\%1.txt").arg(guess);
        EXPECT_EQ(Post("/includes/rec.asp", relay + "&indexpos=0&", token), "403 ");
        for (const char *line : {"0-ABANDON-", "1-ABANDON-"})
            EXPECT_EQ(Post("/includes/env.asp", relay + "&msg=" + line, token), "403 ");
    }

    // The game goes on untouched to its end: the fool's mate, written by the mated side.
    play(black, "e7e5", ana.speechLog);
    play(white, "g2g4", bia.speechLog);
    play(black, "d8h4", ana.speechLog);
    EXPECT_TRUE(WaitFor([&] { return HeardInOrder(bia.speechLog, "parabensven.wav"); }, 20000))
        << FileText(bia.speechLog).toStdString();
    EXPECT_FALSE(HeardInOrder(ana.speechLog, "parabensaba.wav"));
    EXPECT_FALSE(HeardInOrder(bia.speechLog, "parabensaba.wav"));
}

} // namespace
