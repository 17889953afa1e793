#include "fakes.h"
#include "speechdispatcherreader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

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

// A speech-dispatcher of its own on a private socket, whose only voice writes the language
// and the text it is given to a file instead of speaking.
class CaptureDaemon {
public:
    CaptureDaemon() {
        const QString program = QStandardPaths::findExecutable("speech-dispatcher");
        if (program.isEmpty())
            return;
        QDir(dir.path()).mkpath("conf/modules");
        WriteFile(dir.filePath("conf/speechd.conf"),
                  "LogLevel 3\nDefaultLanguage \"pt-BR\"\n"
                  "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"
                  "DefaultModule capture\nAudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n");
        WriteFile(dir.filePath("conf/modules/capture.conf"),
                  "GenericExecuteSynth \"echo \\'$LANGUAGE $DATA\\' >> " + Said().toUtf8() +
                      "\"\n"
                      "GenericLanguage \"pt-BR\" \"pt-br\" \"utf-8\"\n"
                      "GenericLanguage \"pt-br\" \"pt-br\" \"utf-8\"\n"
                      "AddVoice \"pt-BR\" \"MALE1\" \"pt-br\"\n");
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
