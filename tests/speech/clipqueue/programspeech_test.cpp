/*
 * Runs the clip queue on real parts instead of fakes: a silent output, a ticker driven by a Qt
 * timer and the Qt event pump carry two Say calls to the end, and the speech log shows each clip
 * in turn. The program's own game speaker, centre speaker and letter echo are then built for this
 * machine and must finish their work.
 */
#include "fakes.h"
#include "programspeech.h"
#include "qteventpump.h"
#include "qtticker.h"
#include "silentoutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WaitUntilQuiet(TKTDirectPlay &queue) {
    QtEventPump pump;
    // Pumps Qt events so the ticker's timer can fire, and stops once nothing plays, nothing is
    // busy and the queue is empty.
    while (queue.Playing() || queue.Busy() || !queue.Queue().isEmpty())
        pump.ProcessOnce();
}

} // namespace

TEST(ProgramSpeech, TheQtTimerAndEventLoopCarryASequenceThroughTheClipSet) {
    QTemporaryDir dir;
    SpeechLog log(dir.filePath("speech.log"));
    ClipQueueParts parts;
    parts.output = std::make_unique<SilentOutput>();
    parts.ticker = std::make_unique<QtTicker>(TDirectPlay::kTickMs);
    parts.pump = std::make_unique<QtEventPump>();
    parts.log = &log;
    TKTDirectPlay queue(std::move(parts));
    queue.Say("de.wav E2.wav", false);
    queue.Say("de.wav", true); // waits for the last clip of the first item
    WaitUntilQuiet(queue);
    // Each word of a Say text is logged as its own play event, in the order said.
    EXPECT_EQ(LogEvents(dir.filePath("speech.log")),
              QStringList({"play de.wav", "play E2.wav", "play de.wav"}));
}

TEST(ProgramSpeech, TheProgramsQueuesAndEchoWorkOnThisMachine) {
    // Whatever this machine has (a sound card, OpenAL's null device, nothing), saying goes on.
    auto game = CreateGameSpeaker();
    game->Say("check.wav", false);
    game->SayNow("de.wav");
    WaitUntilQuiet(*game);
    auto centre = CreateCentreSpeaker();
    centre->Say("ola.wav", true);
    WaitUntilQuiet(*centre);
    auto echo = CreateLetterEcho();
    EXPECT_TRUE(echo->EchoCharacter("lA"));
}
