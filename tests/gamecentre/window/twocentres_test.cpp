// Two centres against one real server: one invites the other by Enter on the name, the other
// hears the invitation and accepts by Enter, and each starts the game window program (a
// stand-in that writes down its parameters) as its side of the game.
#include "centrefakes.h"
#include "form1.h"
#include "programcentre.h"
#include "serverfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// The real launcher, counting what it was asked.
class CountingLauncher : public GameLauncher {
public:
    explicit CountingLauncher(int &count) : m_count(count) {}
    bool Launch(const QStringList &parameters, bool online) override {
        ++m_count;
        return m_launcher.Launch(parameters, online);
    }
    bool OnlineGameRunning() override { return m_launcher.OnlineGameRunning(); }
    bool GameWindowRunning(int game) override { return m_launcher.GameWindowRunning(game); }

private:
    ProcessGameLauncher m_launcher;
    int &m_count;
};

/// A `ktchess` on the search path that writes its parameters, one per line, to
/// <folder>/<player>-<game>.args.
class StandInGameWindow {
public:
    StandInGameWindow() : m_oldPath(qgetenv("PATH")) {
        const QString script = m_folder.filePath("ktchess");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "out=\"$(dirname \"$0\")/$1-$2.args\"\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                   "mv \"$out.tmp\" \"$out\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_folder.path().toLocal8Bit() + ":" + m_oldPath);
    }
    ~StandInGameWindow() { qputenv("PATH", m_oldPath); }

    /// The parameters of the window started for that player and game, waiting up to 10 s.
    QStringList Parameters(int player, int game) const {
        QFile file(m_folder.filePath(QStringLiteral("%1-%2.args").arg(player).arg(game)));
        QElapsedTimer waited;
        waited.start();
        while (!file.exists() && waited.elapsed() < 10000)
            QTest::qWait(20);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

/// One centre whose game windows are started for real.
struct Centre {
    Centre(const QString &site) : form(Services(site)) {}

    CentreServices Services(const QString &site) {
        CentreServices services = RecordingServices(record, site);
        services.launcher = std::make_unique<CountingLauncher>(launches);
        return services;
    }

    void Login(const QString &login, const QString &password) {
        WhenLoginShows([=](Tfrmlog &dialog) { EnterLogin(dialog, login, password); });
        form.mnuconnectClick();
    }

    /// Presses a key on the list item that starts with `name`.
    void Press(const QString &name, Qt::Key key) {
        const auto items = form.lstuser->findItems(name, Qt::MatchStartsWith);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        form.lstuser->setCurrentItem(items[0]);
        QTest::keyClick(form.lstuser, key);
    }

    CentreRecord record;
    int launches = 0;
    TForm1 form;
};

TEST_F(CentreAgainstServer, TwoCentresAgreeOnAGameAndStartTheirGameWindows) {
    ASSERT_TRUE(Register("ana", "Ana Maria", "a&b=c"));
    ASSERT_TRUE(Register("bia", "Bia", "5678"));
    StandInGameWindow windows;
    Centre ana(Site());
    Centre bia(Site());
    ana.Login("ana", "a&b=c");
    bia.Login("bia", "5678");
    ASSERT_GT(ana.form.Session().UserCode(), 0);
    ASSERT_GT(bia.form.Session().UserCode(), 0);
    ana.record.tick();
    ASSERT_EQ(ana.form.lstuser->count(), 1);

    ana.Press("Bia", Qt::Key_Return);
    EXPECT_EQ(ana.record.speech.lines.last(), "say 0 convite2.wav");
    ana.record.tick();
    EXPECT_EQ(ana.form.lstuser->item(0)->text(), "Bia Aguarde a confirmação.");

    bia.record.tick();
    EXPECT_EQ(bia.form.lstuser->item(0)->text(),
              "Ana Maria Convite de jogo, para aceitar pressione enter.");
    EXPECT_EQ(bia.record.speech.lines.mid(bia.record.speech.lines.size() - 2),
              QStringList({"now convite.wav",
                           "text Ana Maria Convite de jogo, para aceitar pressione enter."}));
    bia.Press("Ana Maria", Qt::Key_Return);

    ana.record.tick();
    ana.record.tick();
    bia.record.tick();
    EXPECT_EQ(ana.launches, 1);
    EXPECT_EQ(bia.launches, 1);

    const QString game = ana.record.posts.filter("act=start&").value(0).section('&', 0, 0).mid(7);
    ASSERT_GT(game.toInt(), 0);
    const QString anaCode = QString::number(ana.form.Session().UserCode());
    const QString biaCode = QString::number(bia.form.Session().UserCode());
    EXPECT_EQ(windows.Parameters(0, game.toInt()),
              QStringList({"0", game, anaCode, biaCode, "Bia", "Ana Maria"}));
    EXPECT_EQ(windows.Parameters(1, game.toInt()),
              QStringList({"1", game, biaCode, anaCode, "Ana Maria", "Bia"}));
}

TEST(PingInterval, FifteenSecondsUnlessATestAsksForLess) {
    EXPECT_EQ(PingIntervalMs(""), 15000);
    EXPECT_EQ(PingIntervalMs("250"), 250);
    EXPECT_EQ(PingIntervalMs("-5"), 15000);
    EXPECT_EQ(PingIntervalMs("depressa"), 15000);
}

} // namespace
