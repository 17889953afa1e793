#include "speechdispatcherreader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SpeechDispatcherReader, WithNoDaemonTextsAreDroppedQuietly) {
    QTemporaryDir dir;
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.filePath("absent.sock")).toUtf8());
    {
        SpeechDispatcherReader reader;
        reader.Speak("Jogo salvo");
        reader.Speak("jogo carregado");
        reader.WaitUntilIdle();
    }
    qunsetenv("SPEECHD_ADDRESS");
}
