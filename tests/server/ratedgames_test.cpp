// Rated and casual games: the invitation's optional txtrating, the presence line's sixth
// field, and the players' ratings, changed in the commit that records a rated game's result.

#include "pagesfixture.h"
#include "presenceline.h"
#include "ratingstore.h"
#include "requestbodies.h"

#include <vector>

namespace {

/// Fool's mate: black mates on its second move.
const std::vector<std::string> FoolsMate = {"0-PLAY-F2F3-1", "1-PLAY-E7E5-1", "0-PLAY-G2G4-1",
                                            "1-PLAY-D8H4-1"};

} // namespace

// Fixture for rated and casual games between two registered players, Ana and Bia, with helpers
// that agree a game, play relay lines in it and read the ratings stored for a player.
class RatedGamesTest : public PagesFixture {
protected:
    // The users are added after the base fixture is set up. Their ids are what invitations send as
    // txtcod and txtcod2.
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
    }

    /// Ana invites Bia with `invitation`'s body and Bia accepts with `acceptance`'s (both
    /// built for the game once known); returns the game, started by Ana's window.
    int Agree(const std::string &invitation, const std::function<std::string(int)> &acceptance) {
        EXPECT_EQ(presencePages.Games(invitation).body, "OK");
        // Takes Ana's first open game, so Ana must have only one open game at a time; the case
        // loop below aborts each game before inviting again.
        const int number = database.OpenGamesOf(ana).at(0).number;
        EXPECT_EQ(presencePages.Games(acceptance(number)).body, "OK");
        // Ana's window reporting that it started is the last step, after which the game counts as
        // started and can no longer be removed.
        EXPECT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::WindowStarted)).body,
                  "OK");
        return number;
    }
    // Invitation and acceptance both ask for a rated game with the same control, the only case in
    // the first test that ends up rated.
    int RatedGame(const TimeControl &control) {
        return Agree(RequestBody::Invite(ana, bia, control, true), [&](int number) {
            return RequestBody::Start(number, StartStep::Accepted, control, true);
        });
    }
    // Each line goes to the relay as "arq=N.txt&msg=LINE&". A failing ASSERT here leaves Play
    // only, not the calling test; the streamed line names the move that failed.
    void Play(int number, const std::vector<std::string> &lines) {
        for (const std::string &line : lines)
            ASSERT_EQ(relay.Append("arq=" + std::to_string(number) + ".txt&msg=" + line + "&").body,
                      "OK")
                << line;
    }
    // Dereferences what WithConnection returns, so a failing read of the ratings table ends the
    // test rather than yielding an empty list.
    std::vector<StoredRating> RatingsOf(int player) {
        return *database.WithConnection(
            [player](SqliteConnection &c) { return RatingStore::RatingsOf(c, player); });
    }

    int ana = 0;
    int bia = 0;
    // 180000 ms base and 2000 ms increment, written "180+2" in request bodies and presence lines.
    const TimeControl blitz{180000, 2000};
};

TEST_F(RatedGamesTest, AGameIsRatedOnlyWhenBothSaidSoAndItHasAClock) {
    // One row per way of asking: the invitation and acceptance bodies, and whether the stored game
    // should be rated.
    const struct {
        const char *name;
        std::string invitation;
        std::function<std::string(int)> acceptance;
        bool rated;
    } cases[] = {
        {"both rated, with a clock", RequestBody::Invite(ana, bia, blitz, true),
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted, blitz, true); }, true},
        {"an acceptance that knows no ratings", RequestBody::Invite(ana, bia, blitz, true),
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted, blitz); }, false},
        {"an acceptance that knows no clocks", RequestBody::Invite(ana, bia, blitz, true),
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted); }, false},
        {"an invitation that knows no ratings", RequestBody::Invite(ana, bia, blitz),
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted, blitz, true); }, false},
        {"rated asked for without a clock",
         "txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia) +
             "&act=new&txtrelogio=&txtrating=1&",
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted); }, false},
        {"casual said outright",
         "txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia) +
             "&act=new&txtrelogio=180+2&txtrating=0&",
         [&](int n) { return RequestBody::Start(n, StartStep::Accepted, blitz, true); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int number = Agree(c.invitation, c.acceptance);
        EXPECT_EQ(database.Game(number)->rated, c.rated);
        // A started game can no longer be removed (409), which shows Agree really started it.
        EXPECT_EQ(presencePages.Games("txtcod=" + std::to_string(number) + "&act=remove&").status,
                  409);
        Play(number, {"0-ABANDON-"}); // aborted: the next case may invite again
    }
    // A txtrating that is neither 1 nor 0 is refused with this text rather than read as casual.
    EXPECT_EQ(presencePages
                  .Games("txtcod=" + std::to_string(ana) + "&txtcod2=" + std::to_string(bia) +
                         "&act=new&txtrelogio=180+2&txtrating=sim&")
                  .refusal,
              "txtrating is neither 1 (rated) nor 0 (casual)");
}

TEST_F(RatedGamesTest, TheInvitationsLineSaysRatedInASixthFieldAFourFieldReaderNeverSees) {
    ASSERT_EQ(presencePages.Games(RequestBody::Invite(ana, bia, blitz, true)).body, "OK");
    // Ana's ping keeps her present, so Bia's reply lists her line.
    presence.Ping(ana, "Ana", "");
    const int number = database.OpenGamesOf(ana).at(0).number;
    const std::string reply = Ping(bia);
    const std::string line =
        PresenceLine::Write(ana, "Ana", PresenceLine::State::Invited, number, "180+2", true);
    EXPECT_NE(reply.find(line), std::string::npos) << reply;
    // Tab-separated fields: id, name, state 1 (invited), game number, control, and the rated flag,
    // ending in "\r\n".
    EXPECT_EQ(line, std::to_string(ana) + "\tAna\t1\t" + std::to_string(number) + "\t180+2\t1\r\n");
    // Drops the trailing "\r\n" (two characters) before reading the line back.
    const PresenceLine::Entry entry = PresenceLine::Read(line.substr(0, line.size() - 2));
    EXPECT_EQ(entry.game, number);
    EXPECT_EQ(entry.timeControl, "180+2");
    EXPECT_TRUE(entry.rated);
    // A line with only five fields reads as not rated.
    EXPECT_FALSE(PresenceLine::Read(std::to_string(ana) + "\tAna\t1\t7\t180+2").rated);
}

TEST_F(RatedGamesTest, ARatedResultRatesBothPlayersInItsOwnCommit) {
    const int number = RatedGame(blitz);
    Play(number, FoolsMate);
    // Black mated, which the game stores as result 2.
    ASSERT_EQ(database.Game(number)->result, 2);
    const auto white = RatingsOf(ana);
    const auto black = RatingsOf(bia);
    ASSERT_EQ(white.size(), 1u);
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(white[0].speed, RatingRules::SpeedClass::Blitz);
    EXPECT_EQ(white[0].games, 1);
    // White lost and fell below 1500 while black rose above it. The sum staying 3000 within 1e-6
    // means white lost exactly what black gained.
    EXPECT_LT(white[0].rating.rating, 1500);
    EXPECT_GT(black[0].rating.rating, 1500);
    EXPECT_NEAR(white[0].rating.rating + black[0].rating.rating, 3000, 1e-6);
    EXPECT_LT(white[0].rating.deviation, 350);

    // The next rated game's result cannot be stored without its ratings: a failing ratings
    // table leaves the mating line, the result and both ratings as they were.
    const int second = RatedGame(blitz);
    // The trigger aborts every UPDATE on ratings. Both players already have a row from the first
    // game, so rating the second one must update and fails.
    database.WithConnection([](SqliteConnection &c) {
        return c.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON ratings"
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    });
    Play(second, {FoolsMate[0], FoolsMate[1], FoolsMate[2]});
    // The mating line needs the ratings written in the same commit, so the append fails with 500.
    EXPECT_EQ(relay.Append("arq=" + std::to_string(second) + ".txt&msg=1-PLAY-D8H4-1&").status,
              500);
    // Everything rolled back: no result, only the three earlier relay lines, and Ana still has one
    // rated game.
    EXPECT_FALSE(database.Game(second)->result);
    EXPECT_EQ(database.StampedRelayLines(second)->size(), 3u);
    EXPECT_EQ(RatingsOf(ana)[0].games, 1);
}

TEST_F(RatedGamesTest, CasualAbortedAndInterruptedGamesChangeNoRating) {
    // A clock but no rated flag makes this game casual.
    const int casual = Agree(RequestBody::Invite(ana, bia, blitz), [&](int n) {
        return RequestBody::Start(n, StartStep::Accepted, blitz);
    });
    Play(casual, FoolsMate);
    const int aborted = RatedGame(blitz);
    Play(aborted, {"0-PLAY-E2E4-1", "1-ABANDON-"});
    EXPECT_EQ(database.Game(aborted)->result, AbortedResult);
    const int interrupted = RatedGame(blitz);
    Play(interrupted, {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1"});
    // The interrupt is sent through the game page after two moves, ending the game without a win.
    ASSERT_EQ(
        game.SetCommand(RequestBody::Interrupt(std::to_string(interrupted) + ".txt", true)).body,
        "OK");
    EXPECT_TRUE(RatingsOf(ana).empty());
    EXPECT_TRUE(RatingsOf(bia).empty());
}
