/*
 * Checks how a game left idle is ended and how the sweep finds such games. IdleEndingOf reads a
 * GameReplay fed with relay lines, together with whether the game has a time limit. It returns the
 * result, whether the game was lost on time, and the kind of ending. IdleGameSweep compares each
 * game's last stored line against a FakeClock and writes the ending once IdleLimit has passed.
 * Each call to SweepOnce returns how many games it ended.
 */
#include "fakeclock.h"
#include "gamereplay.h"
#include "idlegamesweep.h"
#include "randomgame.h"

#include <gtest/gtest.h>

TEST(IdleEnding, AnIdleGameEndsAsItsLinesPlayedIt) {
    const struct {
        std::vector<const char *> lines;
        bool limited;
        int result;
        bool timedOut;
    } cases[] = {
        {{}, true, AbortedResult, false},
        {{"0-PLAY-E2E4-1"}, true, AbortedResult, false},
        {{"0-PLAY-E2E4-1", "1-PLAY-E7E5-1"}, true, 2, true},
        {{"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "0-PLAY-G1F3-1"}, true, 1, true},
        {{"0-PLAY-E2E4-1", "1-PLAY-E7E5-1"}, false, 0, false},
        // White's pawn reached the last rank and its piece was never named: white is awaited.
        {{"0-PLAY-A2A4-1", "1-PLAY-B7B5-1", "0-PLAY-A4B5-1", "1-PLAY-G8F6-1", "0-PLAY-B5B6-1",
          "1-PLAY-F6G8-1", "0-PLAY-B6A7-1", "1-PLAY-G8F6-1", "0-PLAY-A7B8-1"},
         true,
         2,
         true},
    };
    for (const auto &test : cases) {
        GameReplay replay;
        for (const char *line : test.lines)
            ASSERT_TRUE(replay.Take(line).accepted) << line;
        const IdleEnding ending = IdleEndingOf(replay, test.limited);
        EXPECT_EQ(ending.result, test.result) << test.lines.size() << " lines";
        EXPECT_EQ(ending.timedOut, test.timedOut) << test.lines.size() << " lines";
    }
}

TEST(IdleEnding, LeavingASideThatCannotMateToWaitIsADrawOnTime) {
    // A random game that leaves white a bare king against black's queen, black to move.
    GameReplay replay;
    for (const ScriptedLine &scripted : RandomGame(4, 181))
        ASSERT_TRUE(replay.Take(scripted.line).accepted) << scripted.line;
    // Pins which side the replay waits for before the ending is judged.
    ASSERT_EQ(replay.Awaited(), 1);
    const IdleEnding ending = IdleEndingOf(replay, true);
    // A draw, not a win for the waiting side, because white has only a bare king.
    EXPECT_EQ(ending.result, 0);
    EXPECT_TRUE(ending.timedOut);
    EXPECT_EQ(ending.ending, GameEnding::TimeOut);
    // The same position without a limit ends as inactivity rather than on time.
    EXPECT_EQ(IdleEndingOf(replay, false).ending, GameEnding::Inactivity);
}

TEST(IdleGameSweep, ANewLineGivesTheGameTheWholeLimitAgain) {
    GameDatabase database;
    ASSERT_TRUE(database.Open(":memory:"));
    int white = 0;
    int black = 0;
    int game = 0;
    database.AddUser("ana", "Ana", "-", &white);
    database.AddUser("bia", "Bia", "-", &black);
    ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);
    FakeClock clock;
    IdleGameSweep sweep(database, clock);
    // A new game is not idle yet, so nothing is swept.
    EXPECT_EQ(sweep.SweepOnce(), 0);
    clock.Advance(IdleGameSweep::IdleLimit - std::chrono::minutes(1));
    ASSERT_EQ(database.AppendRelayLine(game, "0-PLAY-E2E4-1"), GameDatabase::Outcome::Done);
    // The stored line restarts the count, so the first minute-short wait does not end the game.
    EXPECT_EQ(sweep.SweepOnce(), 0);
    clock.Advance(IdleGameSweep::IdleLimit - std::chrono::minutes(1));
    // One minute short of the limit, counted from the line, is still not idle.
    EXPECT_EQ(sweep.SweepOnce(), 0);
    EXPECT_FALSE(database.Game(game)->result);
    clock.Advance(std::chrono::minutes(1));
    // Exactly IdleLimit after the line, the game is swept. Only white had moved, so it is aborted.
    EXPECT_EQ(sweep.SweepOnce(), 1);
    EXPECT_EQ(database.Game(game)->result, AbortedResult);
    // A line stored after the sweep looked keeps a game going.
    EXPECT_EQ(database.SetResultIfUnchanged(game, 0, false, 1, GameEnding::Inactivity),
              GameDatabase::Outcome::Refused);
}
