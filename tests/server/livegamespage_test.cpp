// The list of games being played: who finds which game, in what order, how long it gets,
// and what a body it cannot use gets.

#include "fieldtext.h"
#include "livegameline.h"
#include "livegamespage.h"
#include "pagesfixture.h"
#include "requestbodies.h"

#include <string>

namespace {

// A fixed instant in milliseconds: the page's clock returns it and Rate stamps each rating row
// with it, so every rating is as new as the page's own now.
constexpr long long NowMs = 1'800'000'000'000;

} // namespace

// Four accounts and a page that lists their games; the helpers make games the way the game centres
// do and read the list back as parsed lines.
class LiveGamesPageTest : public PagesFixture {
protected:
    // The base SetUp opens the database, so it must run before the users are added.
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bruno = AddUser("bruno", "Bruno");
        cid = AddUser("cid", "Cid");
        dora = AddUser("dora", "Dora");
    }

    /// The list as `code` asks for it.
    PageReply All(int code) {
        // True asks for the whole list; false, as the private-game test uses it, answers with the
        // caller's own games alone, each as number, side, opponent's code and name, and control.
        return page.List(ReadPresenceRequest(RequestBody::LiveGames(code, true)));
    }

    /// The games of the list `code` is given, in its order; a line the reader refuses fails.
    std::vector<LiveGameLine::Game> Listed(int code) {
        const PageReply reply = All(code);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<LiveGameLine::Game> games;
        // EXPECT_TRUE rather than ASSERT lets the other lines still be read and compared after one
        // is refused; only the lines Read accepts are returned.
        for (const auto line : SplitLines(reply.body)) {
            const auto game = LiveGameLine::Read(line);
            EXPECT_TRUE(game) << line;
            if (game)
                games.push_back(*game);
        }
        return games;
    }

    /// A game `white` invited `black` to with `body`'s extra fields and `black` accepted, as
    /// the centres do it; its number.
    int Played(int white, int black, const std::string &control, bool privateGame = false) {
        // value() takes for granted that the control parses; an empty control is a game without a
        // clock.
        const TimeControl clock = ParseTimeControl(control).value();
        EXPECT_EQ(
            presencePages.Games(RequestBody::Invite(white, black, clock, false, privateGame)).body,
            "OK");
        // The new invitation is taken to be the inviter's last open game; the acceptance repeats
        // the same clock, as an accepting centre does.
        const int number = database.OpenGamesOf(white).back().number;
        EXPECT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::Accepted, clock)).body,
                  "OK");
        return number;
    }

    void Move(int game, const std::string &line) {
        // Stores the relay line straight in the database, past the relay page; a failed store
        // fails the test and returns from the helper.
        ASSERT_EQ(database.AppendRelayLine(game, line), GameDatabase::Outcome::Done);
    }

    void Rate(int player, const char *speed, double rating, double deviation) {
        // Writes a rating with plain SQL, so a player can hold one for a single speed class
        // without rated games; volatility and game count are fixed, and parameters 3 and 4 are
        // bound as reals so ratings keep their fraction.
        database.WithConnection([&](SqliteConnection &connection) {
            auto insert = connection.Prepare(
                "INSERT INTO ratings (player, speed, rating, deviation, volatility, games,"
                " updated_ms) VALUES (?1, ?2, ?3, ?4, 0.06, 5, ?5)");
            insert.Bind(1, player).Bind(2, speed).Bind(5, NowMs);
            insert.BindReal(3, rating).BindReal(4, deviation).Step();
            ASSERT_FALSE(insert.Failed());
        });
    }

    // This page's clock never moves; the sharing test builds its own page on the fixture's clock.
    LiveGamesPage page{database, [] { return NowMs; }};
    int ana = 0;
    int bruno = 0;
    int cid = 0;
    int dora = 0;
};

TEST_F(LiveGamesPageTest, EveryoneFindsThePublicGamesWithPlayersRatingsClockAndMoves) {
    const int first = Played(cid, dora, "");
    const int second = Played(ana, bruno, "600+5");
    Rate(ana, "rapida", 1612.4, 60);
    Rate(bruno, "rapida", 1499.6, 200);
    // Another class's rating is no rating for this game.
    Rate(bruno, "blitz", 1800, 60);
    // Of these six lines only the three PLAY lines are moves, so the game shows 3 plies; the name
    // lines and the DRAW line add none.
    for (const char *line : {"Brancas=Bruno", "Pretas=Ana", "0-PLAY-E2E4-100", "1-PLAY-E7E5-100",
                             "0-DRAW-", "0-PLAY-G1F3-100"})
        Move(second, line);

    // As a player of neither game sees them, ownSide is empty. Ratings are rounded, 1612.4 to 1612
    // and 1499.6 to 1500, and Bruno's, with deviation 200 against Ana's 60, gets a question mark;
    // his "blitz" row is not shown for this game.
    const LiveGameLine::Game cidsGame{first, {cid, "Cid", ""}, {dora, "Dora", ""}, "", 0, {}};
    const LiveGameLine::Game anasGame{
        second, {ana, "Ana", "1612"}, {bruno, "Bruno", "1500?"}, "600+5", 3, {}};
    // Ana is white in the newer game, so it comes first with ownSide 0, ahead of the older game
    // she does not play.
    EXPECT_EQ(Listed(ana), (std::vector{LiveGameLine::Game{anasGame.number, anasGame.white,
                                                           anasGame.black, "600+5", 3, 0},
                                        cidsGame}))
        << "the caller's own game first, with the caller's side";
    // Bruno plays black in it, so his own line has ownSide 1.
    EXPECT_EQ(Listed(bruno).front().ownSide, 1);
    EXPECT_EQ(Listed(dora),
              (std::vector{LiveGameLine::Game{first, cidsGame.white, cidsGame.black, "", 0, 1},
                           anasGame}));
    // An account with no games gets the others by number, the older first, with no side marked.
    const int third = AddUser("eva", "Eva");
    EXPECT_EQ(Listed(third), (std::vector{cidsGame, anasGame}));
}

TEST_F(LiveGamesPageTest, OnlyItsPlayersFindAPrivateGame) {
    const int hidden = Played(ana, bruno, "300+0", true);
    const int open = Played(cid, dora, "300+0");
    const auto numbers = [this](int code) {
        std::vector<int> found;
        for (const auto &game : Listed(code))
            found.push_back(game.number);
        return found;
    };
    // Each player of the private game finds it first, as their own; the players of the public game
    // find only theirs.
    EXPECT_EQ(numbers(ana), (std::vector{hidden, open}));
    EXPECT_EQ(numbers(bruno), (std::vector{hidden, open}));
    EXPECT_EQ(numbers(cid), (std::vector{open}));
    EXPECT_EQ(numbers(dora), (std::vector{open}));
    // Its players still go back into it through their own list.
    EXPECT_EQ(page.List(ReadPresenceRequest(RequestBody::LiveGames(bruno, false))).body,
              std::to_string(hidden) + "\t1\t" + std::to_string(ana) + "\tAna\t300+0\r\n");
}

// None of these shows: a game ended by an ABANDON line through the relay page, one marked
// interrupted, and an invitation never accepted.
TEST_F(LiveGamesPageTest, GamesOverInterruptedOrNotAcceptedAreNotListed) {
    const int over = Played(ana, bruno, "");
    ASSERT_EQ(relay.Append("arq=" + std::to_string(over) + ".txt&msg=1-ABANDON-&").body, "OK");
    const int interrupted = Played(cid, dora, "");
    ASSERT_EQ(database.SetInterrupted(interrupted, Side::White), GameDatabase::Outcome::Done);
    ASSERT_EQ(presencePages.Games(RequestBody::Invite(ana, cid)).body, "OK");
    EXPECT_EQ(All(ana).body, "");
    EXPECT_EQ(All(dora).body, "");
}

TEST_F(LiveGamesPageTest, TheListIsBoundedButTheCallersOwnGamesAlwaysFit) {
    // More games than a list holds, between two players who are not the caller; the
    // caller's own game is the newest of all.
    for (std::size_t made = 0; made < LiveGameLine::MaximumLines + 20; ++made)
        AddStartedGame(cid, dora);
    // Made after MaximumLines + 20 games between Cid and Dora, Ana's game is the newest; it takes
    // the first line and only MaximumLines − 1 of the others fit.
    const int own = AddStartedGame(ana, bruno);
    const auto games = Listed(ana);
    ASSERT_EQ(games.size(), LiveGameLine::MaximumLines);
    EXPECT_EQ(games.front().number, own);
    EXPECT_EQ(games.front().ownSide, 0);
    EXPECT_EQ(Listed(bruno).size(), LiveGameLine::MaximumLines);
}

TEST_F(LiveGamesPageTest, CallersHammeringTheListShareOneReadingOfTheOthersGames) {
    // Given the fixture's clock, this page keeps one reading of other players' games for
    // SharedFor.
    LiveGamesPage shared{database, [] { return NowMs; }, &clock};
    const auto numbers = [&shared](int code) {
        std::vector<int> found;
        const PageReply reply =
            shared.List(ReadPresenceRequest(RequestBody::LiveGames(code, true)));
        EXPECT_EQ(reply.status, 200) << reply.body;
        for (const auto line : SplitLines(reply.body))
            found.push_back(LiveGameLine::Read(line).value().number);
        return found;
    };
    const int first = Played(cid, dora, "");
    // The call for Bruno makes the shared reading, which holds only the Cid and Dora game.
    EXPECT_EQ(numbers(bruno), (std::vector{first}));
    // A flood of lists from several callers, while a new game starts: the games of others
    // are the ones read for the first caller; each caller's own are read afresh.
    const int second = Played(ana, bruno, "");
    Move(first, "0-PLAY-E2E4-100");
    // Each round adds SharedFor / 400, so all 200 stay near SharedFor / 2: Cid and Dora still get
    // only the first game, while Ana and Bruno see their new game, read afresh, ahead of it.
    for (int round = 0; round < 200; ++round) {
        for (int caller : {cid, dora})
            ASSERT_EQ(numbers(caller), (std::vector{first})) << round;
        ASSERT_EQ(numbers(ana), (std::vector{second, first})) << round;
        ASSERT_EQ(numbers(bruno), (std::vector{second, first})) << round;
        clock.Advance(std::chrono::milliseconds(LiveGamesPage::SharedFor) / 400);
    }
    // The further SharedFor / 2 brings the time since the first reading to about SharedFor, so a
    // new reading is made and Cid now sees both games by number.
    clock.Advance(std::chrono::milliseconds(LiveGamesPage::SharedFor) / 2);
    EXPECT_EQ(numbers(cid), (std::vector{first, second}));
    const auto line = LiveGameLine::Read(
        SplitLines(shared.List(ReadPresenceRequest(RequestBody::LiveGames(ana, true))).body)[1]);
    EXPECT_EQ(line.value().plies, 1) << "the moves are counted again with the new reading";
}

TEST_F(LiveGamesPageTest, BodiesItCannotUseAreRefusedWithAReason) {
    Played(ana, bruno, "");
    // Both act values todas and lista are served; any other act, a code that is zero, negative,
    // not a number or absent, an empty body and a 100 000-character one are refused.
    const struct {
        std::string body;
        int status;
    } cases[] = {
        {"txtcod=" + std::to_string(ana) + "&act=todas&", 200},
        {"txtcod=" + std::to_string(ana) + "&act=lista&", 200},
        {"txtcod=" + std::to_string(ana) + "&act=ping&", 400},
        {"txtcod=" + std::to_string(ana) + "&act=&", 400},
        {"txtcod=0&act=todas&", 400},
        {"txtcod=-3&act=todas&", 400},
        {"txtcod=ana&act=todas&", 400},
        {"act=todas&", 400},
        {"", 400},
        {std::string(100'000, 'x'), 400},
    };
    for (const auto &c : cases) {
        const PageReply reply = page.List(ReadPresenceRequest(c.body));
        // Only the first 60 characters of a body go into the message, so the long case stays
        // readable.
        EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 60) << ": " << reply.body;
        if (c.status >= 400)
            EXPECT_FALSE(reply.refusal.empty()) << "a refusal says why";
    }
}

TEST_F(LiveGamesPageTest, AnInvitationWithAnUnknownPrivacyIsRefusedAndMakesNoGame) {
    const std::string invite = "txtcod=" + std::to_string(ana) +
                               "&txtcod2=" + std::to_string(bruno) +
                               "&act=new&txtrelogio=&txtrating=0&txtprivada=";
    EXPECT_EQ(presencePages.Games(invite + "2&").status, 400);
    EXPECT_EQ(presencePages.Games(invite + "sim&").status, 400);
    // Neither refused value made a game.
    EXPECT_TRUE(database.OpenGamesOf(ana).empty());
    EXPECT_EQ(presencePages.Games(invite + "0&").body, "OK");
    const int number = database.OpenGamesOf(ana).back().number;
    ASSERT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::Accepted)).body, "OK");
    // Cid plays neither side, so his finding it shows that 0 makes the game public.
    EXPECT_EQ(Listed(cid).size(), 1u) << "txtprivada=0 is a game anybody finds";
}
