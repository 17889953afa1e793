/*
 * Tests the clip queues of the game window (TKTDirectPlay) and the centre (TCentreDirectPlay) on
 * fake parts. QueueFixture writes the clips, builds FakeOutput, HandTicker, ScriptedPump and
 * RecordingReader, hands them to the queue, and keeps raw pointers so the tests can drive them.
 * While Say waits for a clip, each wait runs one scripted step, standing for a key or a move
 * arriving mid-speech. With no steps left, the wait ends the sounding clip. The tests then compare
 * the speech log's play, cut, missing, bad, now and text events with the order expected.
 */
#include "centredirectplay.h"
#include "fakes.h"
#include "ktdirectplay.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A queue on fake pieces, with clips "a.wav" .. "d.wav", "n.wav", "p.wav", "i1.wav" ..
// "i4.wav" in a folder of their own and a speech log the tests read.
template <class Queue> class QueueFixture {
public:
    QueueFixture() {
        // 3200 data bytes are 1600 16-bit mono samples, 100 ms at 16 kHz.
        for (const char *name : {"a", "b", "c", "d", "n", "p", "i1", "i2", "i3", "i4"})
            WriteFile(dir.filePath(QString(name) + ".wav"), PcmWave(3200));
        WriteFile(dir.filePath("bad.wav"), "not a wave file at all");
        log = std::make_unique<SpeechLog>(dir.filePath("speech.log"));
        ClipQueueParts parts;
        auto fakeOutput = std::make_unique<FakeOutput>();
        auto fakeTicker = std::make_unique<HandTicker>();
        // The raw pointers are taken before the unique_ptrs move into parts. The queue owns the
        // objects from then on, so the pointers stay valid only as long as it does.
        output = fakeOutput.get();
        ticker = fakeTicker.get();
        auto scripted = std::make_unique<ScriptedPump>(*output, *ticker);
        pump = scripted.get();
        auto recording = std::make_unique<RecordingReader>();
        reader = recording.get();
        parts.output = std::move(fakeOutput);
        parts.ticker = std::move(fakeTicker);
        parts.pump = std::move(scripted);
        parts.reader = std::move(recording);
        parts.locator = ClipLocator({dir.path()});
        // The queue gets the log by pointer, while the fixture keeps ownership.
        parts.log = log.get();
        queue = std::make_unique<Queue>(std::move(parts));
    }

    /// Lets every clip end in turn until nothing sounds and nothing waits.
    void PlayOut() {
        // With no script left, each EndClip ends the sounding clip. The bound of 100 stops a queue
        // that never goes idle.
        for (int i = 0; i < 100 && queue->Playing(); ++i)
            pump->EndClip();
        EXPECT_FALSE(queue->Playing());
        EXPECT_FALSE(queue->Busy());
        EXPECT_TRUE(queue->Queue().isEmpty());
    }

    QStringList Events() const { return LogEvents(dir.filePath("speech.log")); }

    QTemporaryDir dir;
    std::unique_ptr<SpeechLog> log;
    FakeOutput *output = nullptr;
    HandTicker *ticker = nullptr;
    ScriptedPump *pump = nullptr;
    RecordingReader *reader = nullptr;
    // Members are destroyed in reverse order, so the queue goes before the log and the folder it
    // uses.
    std::unique_ptr<Queue> queue;
};

using GameQueue = QueueFixture<TKTDirectPlay>;
using CentreQueue = QueueFixture<TCentreDirectPlay>;

} // namespace

TEST(ClipQueue, PlaysTheClipsOfASequenceInOrder) {
    GameQueue f;
    f.queue->Say("a.wav b.wav c.wav", false);
    // Say returns once the last clip has started.
    EXPECT_TRUE(f.queue->Playing());
    EXPECT_FALSE(f.queue->Busy());
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "play b.wav", "play c.wav"}));
}

TEST(ClipQueue, InterruptibleItemIsCutByANewerOne) {
    GameQueue f;
    // The step runs while a.wav sounds. The newer interruptible item cuts a.wav, and b.wav is
    // never played.
    f.pump->steps.push_back([&] { f.queue->Say("c.wav", true); });
    f.queue->Say("a.wav b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "cut a.wav", "play c.wav"}));
}

TEST(ClipQueue, ProtectedItemPlaysToItsEndBeforeTheNewOne) {
    GameQueue f;
    f.pump->steps.push_back([&] { f.queue->Say("c.wav", true); });
    f.queue->Say("a.wav b.wav", false);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "play b.wav", "play c.wav"}));
}

TEST(ClipQueue, LaterInterruptibleItemsBehindAProtectedOneLeaveOnlyTheNewest) {
    GameQueue f;
    f.pump->steps.push_back([&] {
        f.queue->Say("p.wav", false);
        f.queue->Say("i1.wav", true);
        f.queue->Say("i2.wav", true);
        f.queue->Say("i3.wav", true);
        // A leading 1 marks a protected entry and 0 an interruptible one. Each newer interruptible
        // item replaces the waiting one, and the protected p.wav stays ahead of it.
        EXPECT_EQ(f.queue->Queue(), QStringList({"1 p.wav ", "0 i3.wav "}));
        f.queue->Say("i4.wav", true);
        EXPECT_EQ(f.queue->Queue(), QStringList({"1 p.wav ", "0 i4.wav "}));
    });
    f.queue->Say("a.wav b.wav", false);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "play b.wav", "play p.wav", "play i4.wav"}));
}

TEST(ClipQueue, CuttingAnItemKeepsTheProtectedItemsWaitingBehindIt) {
    GameQueue f;
    // A move arrives and a key is pressed in the same round of events: the move announcement
    // cuts the cursor's item, and the key's answer must not cut the announcement in turn.
    f.pump->steps.push_back([&] {
        f.queue->Say("p.wav", false);
        f.queue->Say("c.wav", true);
        EXPECT_EQ(f.queue->Queue(), QStringList({"1 p.wav ", "0 c.wav "}));
    });
    f.queue->Say("a.wav b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "cut a.wav", "play p.wav", "play c.wav"}));
}

TEST(ClipQueue, ANewItemWaitsForTheLastClipOfAnEarlierOne) {
    GameQueue f;
    f.queue->Say("a.wav", true);
    EXPECT_FALSE(f.queue->Busy());
    // The first Say has returned with a.wav as its last clip, so b.wav waits for that clip to end
    // instead of cutting it.
    f.queue->Say("b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "play b.wav"}));
}

TEST(ClipQueue, CuttingAnItemStillWaitingDoesNotCutTheAnnouncementBeforeIt) {
    GameQueue f;
    // A key's answer waits for the last clip of a move announcement; the computer's move
    // arrives meanwhile. The key's answer goes, the announcement's clip is heard to its end.
    f.queue->Say("a.wav b.wav", false);
    // p.wav arrives while i1.wav waits for b.wav. The waiting i1.wav is dropped without a cut
    // event, and b.wav still plays to its end.
    f.pump->steps.push_back([&] { f.queue->Say("p.wav", false); });
    f.queue->Say("i1.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "play b.wav", "play p.wav"}));
}

TEST(ClipQueue, EveryClipMissingPlaysNothingAndLeavesTheQueueIdle) {
    GameQueue f;
    // Each missing clip is logged, nothing sounds, and the next Say plays at once.
    f.queue->Say("x.wav y.wav", true);
    EXPECT_FALSE(f.queue->Busy());
    EXPECT_FALSE(f.queue->Playing());
    EXPECT_EQ(f.Events(), QStringList({"missing x.wav", "missing y.wav"}));
    f.queue->Say("a.wav", true);
    EXPECT_TRUE(f.queue->Playing());
}

TEST(ClipQueue, EmptyFieldsAreSkippedWithoutAPause) {
    struct Case {
        const char *text;
        QStringList events;
    } cases[] = {
        {"a.wav  b.wav", {"play a.wav", "play b.wav"}},
        {" a.wav   b.wav ", {"play a.wav", "play b.wav"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case &c : cases) {
        GameQueue f;
        // Runs of spaces yield empty fields, which add no event. An empty or blank text logs
        // nothing.
        f.queue->Say(c.text, true);
        f.PlayOut();
        EXPECT_EQ(f.Events(), c.events) << c.text;
    }
}

TEST(ClipQueue, UnreadableClipFilesAreSkippedAndTheQueueMovesOn) {
    GameQueue f;
    WriteFile(f.dir.filePath("empty.wav"), {});
    // 60 bytes hold the headers but only 16 of the 3200 data bytes, which is reported as corrupt
    // rather than invalid.
    WriteFile(f.dir.filePath("cut.wav"), PcmWave(3200).left(60));
    f.queue->Say("bad.wav a.wav empty.wav cut.wav", false);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"bad bad.wav: Not a valid wave file", "play a.wav",
                                       "bad empty.wav: Not a valid wave file",
                                       "bad cut.wav: Corrupt wave file"}));
}

TEST(ClipQueue, AnItemQueuedBehindMissingLastClipsStillPlays) {
    GameQueue f;
    // c.wav arrives while a.wav sounds. Once x.wav turns out to be missing, the queue moves on to
    // c.wav.
    f.pump->steps.push_back([&] { f.queue->Say("c.wav", true); });
    f.queue->Say("a.wav x.wav", false);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "missing x.wav", "play c.wav"}));
}

TEST(ClipQueue, ACutThatFindsTheClipAlreadyEndedStillPlaysTheNewItem) {
    GameQueue f;
    // The key handler and the end-of-clip poll run in the same round of events.
    f.pump->steps.push_back([&] {
        f.queue->Say("c.wav", true);
        // The clip has already ended when the cut comes, and the log still shows the cut before
        // c.wav plays.
        f.pump->EndClip();
    });
    f.queue->Say("a.wav b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "cut a.wav", "play c.wav"}));
}

TEST(ClipQueue, SayNowCutsTheSoundingClipAndLeavesTheQueueAlone) {
    GameQueue f;
    f.pump->steps.push_back([&] {
        f.queue->SayNow("n.wav");
        // Busy is still true here because the outer Say has not returned, and b.wav plays after
        // n.wav.
        EXPECT_TRUE(f.queue->Busy());
    });
    f.queue->Say("a.wav b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "cut a.wav", "now n.wav", "play b.wav"}));
}

TEST(ClipQueue, SayNowWhenIdlePlaysAtOnce) {
    GameQueue f;
    f.queue->SayNow("n.wav");
    EXPECT_TRUE(f.queue->Playing());
    // SayNow stops the sounding n.wav before it finds that missing.wav is absent, so nothing
    // sounds afterwards.
    f.queue->SayNow("missing.wav");
    EXPECT_FALSE(f.queue->Playing());
    EXPECT_EQ(f.Events(), QStringList({"now n.wav", "cut n.wav", "missing missing.wav"}));
}

TEST(ClipQueue, SayTextGoesToTheScreenReaderAndTheLog) {
    GameQueue f;
    // SayText goes only to the screen reader and the log, with no clip.
    f.queue->SayText("Jogo salvo");
    EXPECT_EQ(f.reader->spoken, QStringList({"Jogo salvo"}));
    EXPECT_EQ(f.Events(), QStringList({"text Jogo salvo"}));
}

TEST(CentreClipQueue, ANewItemOnlyStopsTheSoundingClip) {
    CentreQueue f;
    // In the centre a newer item cuts only the sounding a.wav. The rest of the older item, b.wav,
    // still plays before c.wav.
    f.pump->steps.push_back([&] { f.queue->Say("c.wav", true); });
    f.queue->Say("a.wav b.wav", true);
    f.PlayOut();
    EXPECT_EQ(f.Events(), QStringList({"play a.wav", "cut a.wav", "play b.wav", "play c.wav"}));
}

TEST(CentreClipQueue, SayNowAndProtectedItemsBehaveAsInTheGameWindow) {
    CentreQueue f;
    // The protected c.wav arrives while a.wav sounds and is held behind the protected a.wav b.wav.
    f.pump->steps.push_back([&] { f.queue->Say("c.wav", false); });
    f.queue->Say("a.wav b.wav", false);
    // The pending item starts when the cut clip is reported ended; SayNow waits for it.
    f.queue->SayNow("n.wav");
    f.PlayOut();
    EXPECT_EQ(f.Events(),
              QStringList({"play a.wav", "play b.wav", "cut b.wav", "play c.wav", "now n.wav"}));
}
