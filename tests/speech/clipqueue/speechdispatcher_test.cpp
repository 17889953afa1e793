#include "fakes.h"
#include "speechdispatcherreader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Polls until done() holds or ten seconds pass; daemons start and write in their own time.
bool WaitFor(const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString ReadText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A speech-dispatcher of its own on a private socket. Its voices write what they are given to
// a file instead of speaking: `modules` holds each voice's name and its synth command, and
// `routing` chooses the voices (speechd.conf lines).
class CaptureDaemon {
public:
    using Voices = QList<std::pair<QByteArray, QByteArray>>;

    /// One voice that writes the language and the text.
    CaptureDaemon() : CaptureDaemon({{"capture", "echo \\'$LANGUAGE $DATA\\' >> SAID"}}, "") {}

    CaptureDaemon(const Voices &modules, const QByteArray &routing) {
        const QString program = QStandardPaths::findExecutable("speech-dispatcher");
        if (program.isEmpty())
            return;
        QDir(dir.path()).mkpath("conf/modules");
        QByteArray conf = "LogLevel 3\nDefaultLanguage \"pt-BR\"\nAudioOutputMethod \"alsa\"\n"
                          "AudioALSADevice \"null\"\nDefaultModule " +
                          modules.front().first + "\n" + routing;
        for (const auto &[name, command] : modules) {
            conf += "AddModule \"" + name + "\" \"sd_generic\" \"" + name + ".conf\"\n";
            QByteArray synth = command;
            synth.replace("SAID", Said().toUtf8());
            WriteFile(dir.filePath("conf/modules/" + name + ".conf"),
                      "GenericExecuteSynth \"" + synth +
                          "\"\n"
                          "GenericLanguage \"pt-BR\" \"pt-br\" \"utf-8\"\n"
                          "GenericLanguage \"pt-br\" \"pt-br\" \"utf-8\"\n"
                          "AddVoice \"pt-BR\" \"MALE1\" \"pt-br\"\n");
        }
        WriteFile(dir.filePath("conf/speechd.conf"), conf);
        // Its logs go to the private folder, not to the user's cache.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        daemon.setProcessEnvironment(environment);
        daemon.setStandardOutputFile(QProcess::nullDevice());
        daemon.setStandardErrorFile(QProcess::nullDevice());
        daemon.start(program, {"-s", "-C", dir.filePath("conf"), "-c", "unix_socket", "-S",
                               Socket(), "-t", "0"});
        started = daemon.waitForStarted() && WaitFor([&] { return QFile::exists(Socket()); });
    }
    ~CaptureDaemon() {
        if (daemon.state() == QProcess::NotRunning)
            return;
        daemon.terminate();
        if (!daemon.waitForFinished(5000)) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }

    QString Socket() const { return dir.filePath("speechd.sock"); }
    QString Said() const { return dir.filePath("said.txt"); }

    QTemporaryDir dir;
    QProcess daemon;
    bool started = false;
};

// A voice that takes a second to say anything, noting when it starts and when it ends; a text
// cut by the daemon has a start and no end.
QByteArray SpeakingVoice(const QByteArray &who) {
    // The module puts the text in place of the first $DATA only.
    return "t=\\'$DATA\\'; echo " + who + " start $t >> SAID; sleep 1; echo " + who +
           " end $t >> SAID";
}

// A daemon that speaks the screen reader's texts and ours with two such voices, telling ours
// by the client name the programs give ("zidodi").
class SharedDaemon : public CaptureDaemon {
public:
    SharedDaemon()
        : CaptureDaemon({{"orca", SpeakingVoice("ORCA")}, {"game", SpeakingVoice("GAME")}},
                        "BeginClient \"*:zidodi:*\"\n  DefaultModule game\nEndClient\n") {}

    /// Says text as Orca does: on a connection of its own (the daemon's address comes from
    /// SPEECHD_ADDRESS), at the priority Orca sets, "message".
    void ScreenReaderSays(const char *text) {
        char *error = nullptr;
        SPDConnection *orca =
            spd_open2("orca", "default", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        std::free(error);
        ASSERT_NE(orca, nullptr);
        spd_say(orca, SPD_MESSAGE, text);
        spd_close(orca);
    }

    /// The lines the voices wrote, in order.
    QStringList Lines() const { return ReadText(Said()).split('\n', Qt::SkipEmptyParts); }
    /// The same lines as one text, one line after another, for comparing and showing.
    std::string Log() const { return Lines().join('\n').toStdString(); }
    /// Waits until the voices have written line.
    bool WaitForLine(const QString &line) const {
        return WaitFor([&] { return Lines().contains(line); });
    }
};

} // namespace

TEST(SpeechDispatcherReader, WithNoDaemonTextsAreDroppedQuietly) {
    QTemporaryDir dir;
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.filePath("absent.sock")).toUtf8());
    // The library may try to start a daemon; its logs then go to the private folder.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    {
        SpeechDispatcherReader reader;
        reader.Speak("Jogo salvo");
        reader.Speak("jogo carregado");
        reader.WaitUntilIdle();
    }
    qunsetenv("SPEECHD_ADDRESS");
    if (cache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
}

TEST(SpeechDispatcherReader, ARunningDaemonSpeaksTheTextInBrazilianPortuguese) {
    CaptureDaemon daemon;
    if (!daemon.started)
        GTEST_SKIP() << "speech-dispatcher did not start here";
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + daemon.Socket()).toUtf8());
    {
        SpeechDispatcherReader reader;
        reader.Speak("Abertura: peão do rei");
        reader.WaitUntilIdle();
    }
    qunsetenv("SPEECHD_ADDRESS");
    EXPECT_TRUE(WaitFor([&] { return ReadText(daemon.Said()).contains("peão do rei"); }))
        << ReadText(daemon.Said()).toStdString();
    EXPECT_TRUE(ReadText(daemon.Said()).startsWith("pt-br Abertura: peão do rei"))
        << ReadText(daemon.Said()).toStdString();
}

TEST(SpeechDispatcherReader, TextsGivenJustBeforeTheEndAreStillSpoken) {
    // A window that closes says its last words and ends at once.
    CaptureDaemon daemon;
    if (!daemon.started)
        GTEST_SKIP() << "speech-dispatcher did not start here";
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + daemon.Socket()).toUtf8());
    {
        SpeechDispatcherReader reader;
        reader.Speak("Xeque");
        reader.Speak("Empate por afogamento");
        reader.Speak("Você abandonou a partida");
    }
    qunsetenv("SPEECHD_ADDRESS");
    EXPECT_TRUE(WaitFor([&] { return ReadText(daemon.Said()).contains("abandonou"); }))
        << ReadText(daemon.Said()).toStdString();
}

// With a screen reader, its speech and our texts share one daemon: each must be heard whole,
// one after the other, whichever comes first.
class OneVoiceAtATime : public ::testing::Test {
protected:
    void SetUp() override {
        if (!daemon.started)
            GTEST_SKIP() << "speech-dispatcher did not start here";
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + daemon.Socket()).toUtf8());
    }
    void TearDown() override { qunsetenv("SPEECHD_ADDRESS"); }

    SharedDaemon daemon;
};

TEST_F(OneVoiceAtATime, ATextGivenWhileTheScreenReaderSpeaksWaitsForItsEnd) {
    daemon.ScreenReaderSays("tabuleiro");
    ASSERT_TRUE(daemon.WaitForLine("ORCA start tabuleiro"));
    SpeechDispatcherReader reader;
    reader.Speak("Pedido de empate enviado");
    ASSERT_TRUE(daemon.WaitForLine("GAME end Pedido de empate enviado")) << daemon.Log();
    EXPECT_EQ(daemon.Log(), "ORCA start tabuleiro\n"
                            "ORCA end tabuleiro\n"
                            "GAME start Pedido de empate enviado\n"
                            "GAME end Pedido de empate enviado");
}

TEST_F(OneVoiceAtATime, TheScreenReaderWaitsForTheTextBeingSpoken) {
    SpeechDispatcherReader reader;
    reader.Speak("Ana entrou.");
    ASSERT_TRUE(daemon.WaitForLine("GAME start Ana entrou."));
    daemon.ScreenReaderSays("lista");
    ASSERT_TRUE(daemon.WaitForLine("ORCA end lista")) << daemon.Log();
    EXPECT_EQ(daemon.Log(), "GAME start Ana entrou.\n"
                            "GAME end Ana entrou.\n"
                            "ORCA start lista\n"
                            "ORCA end lista");
}

TEST_F(OneVoiceAtATime, TextsInARowAreEachSpokenWhole) {
    SpeechDispatcherReader reader;
    reader.Speak("Pedido de empate enviado");
    reader.Speak("Ana abandonou a partida");
    ASSERT_TRUE(daemon.WaitForLine("GAME end Ana abandonou a partida")) << daemon.Log();
    EXPECT_EQ(daemon.Log(), "GAME start Pedido de empate enviado\n"
                            "GAME end Pedido de empate enviado\n"
                            "GAME start Ana abandonou a partida\n"
                            "GAME end Ana abandonou a partida");
}
