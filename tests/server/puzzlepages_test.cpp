// The puzzle record page: a logged-in player's rating computed by the server against its own
// puzzle file, only a puzzle's first outcome moving it, and every refusal reproduced as the
// attack it stops: another player's record, an invented puzzle, a flood, a damaged body.

#include "pagesfixture.h"
#include "puzzleid.h"
#include "puzzleoutcome.h"
#include "puzzlepages.h"
#include "puzzleset.h"
#include "puzzlestanding.h"
#include "puzzlestore.h"
#include "ratingrules.h"
#include "sessionguard.h"
#include "sessiontable.h"

#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

/// Two puzzles of the programs' file format, far apart in difficulty.
constexpr std::string_view PuzzleText =
    "7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1;c7c6 a2a8;mateIn1,backRank;1200\n"
    "r5r1/1ppk1p1p/p2b4/4N3/4P3/8/PPP2PPP/2KR3R b - - 0 15;d7e7 e5d3;defence;2100\n";

std::string IdOf(std::size_t index) {
    return PuzzleId(PuzzleSet::FromText(PuzzleText).Puzzles().at(index));
}

} // namespace

// Fixture giving each test a puzzle record page over the fixture's database, with two players Ana
// and Bia whose codes SetUp fills in.
class PuzzlePagesTest : public PagesFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first so the database the users are added to exists before AddUser
        // is called.
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
    }

    /// The reply's body, or the refusal's status and reason.
    std::string Do(std::string_view body) {
        // Flattens every reply to one string: a 200 gives its body, anything else gives "status
        // reason", so refusals compare as plain text such as "429 too many puzzle outcomes in a
        // minute".
        const PageReply reply = page.Act(body);
        return reply.status == 200 ? reply.body
                                   : std::to_string(reply.status) + " " + reply.refusal;
    }
    std::string Read(int player) { return Do(PuzzleStanding::ReadBody(player)); }
    std::string Keep(int player, const std::string &id, bool solved) {
        return Do(PuzzleStanding::KeepBody(player, id, solved));
    }
    // A reply that does not parse fails the current test with the reply text and yields a default
    // Standing, so the test's later checks still run instead of crashing on an empty optional.
    static PuzzleStanding::Standing Standing(const std::string &reply) {
        const auto standing = PuzzleStanding::Parse(reply);
        EXPECT_TRUE(standing) << reply;
        return standing.value_or(PuzzleStanding::Standing{});
    }

    // Built from the same text that IdOf parses, so the ids in easy and hard are ids this book
    // knows: 1200 for index 0 and 2100 for index 1.
    PuzzleBook book = PuzzleBook::FromText(PuzzleText);
    // The allowance counts against the fixture's clock, so clock.Advance(PuzzleAllowance::Window)
    // in a test reopens it.
    PuzzleAllowance allowance{clock};
    /// The time of day the page keeps with each outcome.
    long long wallMs = 1'700'000'000'000LL;
    // Members are initialized in declaration order, so book, allowance and wallMs must stay
    // declared above page, which takes them. The lambda reads wallMs at each call, so a test that
    // changes wallMs changes the time the page keeps and ages ratings to.
    PuzzlePages page{database, book, allowance, [this] { return wallMs; }};
    const std::string easy = IdOf(0);
    const std::string hard = IdOf(1);
    int ana = 0;
    int bia = 0;
};

TEST_F(PuzzlePagesTest, ANewPlayerReadsAProvisionalRatingAndNoOutcomes) {
    // The record of a player with no kept outcome; the same string is expected for Bia later and
    // after refused bodies, so it stands for an untouched record.
    EXPECT_EQ(Read(ana), "1500\t350\t1\r\n\r\n");
}

TEST_F(PuzzlePagesTest, TheServerRatesAgainstItsOwnDifficultyAndOnlyTheFirstOutcomeCounts) {
    // The expected rating is computed independently from an unrated player solving a puzzle of
    // difficulty 2100. The page must reach the same numbers from the id alone, rounded to
    // integers.
    const Glicko2::Rating afterHard = RateAfterPuzzle(Glicko2::Unrated, 2100, true);
    const PuzzleStanding::Standing first = Standing(Keep(ana, hard, true));
    EXPECT_EQ(first.rating, static_cast<int>(std::lround(afterHard.rating)));
    EXPECT_EQ(first.deviation, static_cast<int>(std::lround(afterHard.deviation)));
    EXPECT_EQ(first.outcomes, (decltype(first.outcomes){{hard, true}}));

    // Solved again, or failed later: practice, the standing stays.
    EXPECT_EQ(Keep(ana, hard, true), PuzzleStanding::Write(first));
    EXPECT_EQ(Keep(ana, hard, false), PuzzleStanding::Write(first));

    // A failed puzzle solved later is marked solved at the same rating.
    const PuzzleStanding::Standing failed = Standing(Keep(ana, easy, false));
    // Failing the 1200 puzzle after solving a 2100 one lowers the rating.
    EXPECT_LT(failed.rating, first.rating);
    const PuzzleStanding::Standing solvedLater = Standing(Keep(ana, easy, true));
    EXPECT_EQ(solvedLater.rating, failed.rating);
    EXPECT_EQ(solvedLater.outcomes, (decltype(first.outcomes){{hard, true}, {easy, true}}))
        << "the order first tried stays";
    EXPECT_EQ(Read(ana), PuzzleStanding::Write(solvedLater));
    EXPECT_EQ(Read(bia), "1500\t350\t1\r\n\r\n") << "each player has a record of their own";
}

// Each body below must be refused, and the closing Read shows none of them left a trace in Ana's
// record.
TEST_F(PuzzlePagesTest, BodiesThatDoNotFitAreRefusedAndChangeNothing) {
    const std::string code = std::to_string(ana);
    const struct {
        const char *name;
        std::string body;
        const char *reply;
    } cases[] = {
        {"no fields", "", "400"},
        {"an unknown act", "txtcod=" + code + "&act=apagar&", "400 unknown act"},
        {"the read with more after it", "txtcod=" + code + "&act=ler&txtexercicio=" + easy + "&",
         "400 unknown act"},
        {"a keep without its outcome", "txtcod=" + code + "&act=guardar&txtexercicio=" + easy + "&",
         "400 unknown act"},
        {"an outcome neither 1 nor 0",
         "txtcod=" + code + "&act=guardar&txtexercicio=" + easy + "&txtresolvido=2&",
         "400 txtresolvido is neither 1 (solved) nor 0 (failed)"},
        {"an id of another form",
         "txtcod=" + code + "&act=guardar&txtexercicio=" + easy + "0&txtresolvido=1&",
         "400 txtexercicio is not a puzzle's id"},
        {"an upper-case id", PuzzleStanding::KeepBody(ana, "ABCDEF01", true),
         "400 txtexercicio is not a puzzle's id"},
        {"a code that is not a user's", "txtcod=-3&act=ler&", "400 txtcod is not a user code"},
        {"a body far longer than a request", "txtcod=" + code + "&act=ler&" + std::string(200, 'x'),
         "400 the body is longer than a puzzle record request"},
        {"an invented puzzle", PuzzleStanding::KeepBody(ana, "0123abcd", true),
         "404 no such puzzle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = Do(c.body);
        // Only the expected prefix is compared, so "no fields" checks just the 400 status and
        // leaves its reason free.
        EXPECT_EQ(reply.substr(0, std::strlen(c.reply)), c.reply) << reply;
    }
    EXPECT_EQ(Read(ana), "1500\t350\t1\r\n\r\n");
}

TEST_F(PuzzlePagesTest, AFloodOfOutcomesIsRefusedPastTheMinutesAllowance) {
    // Alternates solved and failed on the same puzzle: only the first outcome moves the standing,
    // but every keep counts against the allowance.
    for (int i = 0; i < PuzzleAllowance::OutcomesPerMinute; ++i)
        ASSERT_TRUE(PuzzleStanding::Parse(Keep(ana, hard, i % 2 == 0))) << "outcome " << i;
    EXPECT_EQ(Keep(ana, easy, true), "429 too many puzzle outcomes in a minute");
    // The allowance is checked before the id is looked up, so an invented id is refused with 429
    // rather than 404.
    EXPECT_EQ(Keep(ana, "0123abcd", true), "429 too many puzzle outcomes in a minute")
        << "invented ids are held too";
    EXPECT_EQ(Standing(Read(ana)).outcomes.size(), 1u) << "the refused outcome was not kept";
    // The allowance is per player: Bia's first keep goes through while Ana is held.
    EXPECT_EQ(Standing(Keep(bia, easy, true)).outcomes.size(), 1u) << "others are not held";
    clock.Advance(PuzzleAllowance::Window);
    EXPECT_EQ(Standing(Keep(ana, easy, true)).outcomes.size(), 2u);
}

TEST_F(PuzzlePagesTest, AFloodOfReadsIsRefusedPastTheMinutesAllowanceAndHoldsNoOutcome) {
    const std::string standing = Read(ana);
    // The Read at the start of the test is the first of the minute, so the loop from 1 brings the
    // count to exactly ReadsPerMinute.
    for (int i = 1; i < PuzzleAllowance::ReadsPerMinute; ++i)
        ASSERT_EQ(Read(ana), standing) << "read " << i;
    EXPECT_EQ(Read(ana), "429 too many puzzle record reads in a minute");
    EXPECT_EQ(Read(ana), "429 too many puzzle record reads in a minute") << "refused, not counted";
    EXPECT_EQ(Standing(Keep(ana, easy, true)).outcomes.size(), 1u)
        << "the outcomes have an allowance of their own";
    EXPECT_EQ(Read(bia), "1500\t350\t1\r\n\r\n") << "others are not held";
    clock.Advance(PuzzleAllowance::Window);
    EXPECT_EQ(Standing(Read(ana)).outcomes.size(), 1u);
}

TEST_F(PuzzlePagesTest, TheDeviationGrowsWithTheDaysSinceTheLastOutcomeAsAGameRatingsDoes) {
    const long long start = wallMs;
    const Glicko2::Rating afterHard = RateAfterPuzzle(Glicko2::Unrated, 2100, true);
    // Compared with long because std::lround returns long.
    ASSERT_EQ(Standing(Keep(ana, hard, true)).deviation, std::lround(afterHard.deviation));
    for (const int days : {0, 1, 30, 400}) {
        SCOPED_TRACE(days);
        // Each pass moves the page's time of day forward by whole rating periods from the moment
        // of the solve; the 0-day pass checks that no time means no growth.
        wallMs = start + days * RatingRules::PeriodMs;
        // RatingAt ages only the deviation from the time of the last outcome to now. The reply
        // must match it while the stored rating stays put.
        const Glicko2::Rating aged = RatingRules::RatingAt(afterHard, start, wallMs);
        const PuzzleStanding::Standing read = Standing(Read(ana));
        EXPECT_EQ(read.rating, std::lround(afterHard.rating)) << "only the deviation grows";
        EXPECT_EQ(read.deviation, std::lround(aged.deviation));
        EXPECT_EQ(read.provisional, RatingRules::Provisional(aged));
        // A practice keep answers with the same aged standing a read gives at that time.
        EXPECT_EQ(Keep(ana, hard, false), Read(ana)) << "practice reads the same standing";
        if (days > 0) {
            EXPECT_GT(aged.deviation, afterHard.deviation);
        }
    }
    // The next first outcome moves the rating from the deviation grown meanwhile.
    const Glicko2::Rating grown = RatingRules::RatingAt(afterHard, start, wallMs);
    const Glicko2::Rating afterEasy = RateAfterPuzzle(grown, 1200, false);
    const PuzzleStanding::Standing kept = Standing(Keep(ana, easy, false));
    EXPECT_EQ(kept.rating, std::lround(afterEasy.rating));
    EXPECT_EQ(kept.deviation, std::lround(afterEasy.deviation));
    // Starting the same loss from the grown deviation gives a larger drop than starting from the
    // deviation right after the hard puzzle.
    EXPECT_LT(afterEasy.rating, RateAfterPuzzle(afterHard, 1200, false).rating)
        << "a loss after a long absence moves the rating further";
}

TEST_F(PuzzlePagesTest, APlayerReadsAndWritesOnlyTheirOwnRecord) {
    SessionTable sessions(clock);
    SessionGuard guard(sessions, database);
    // Ana's token from a fresh session; Begin's result is dereferenced without a check, so a
    // failure there would end the test.
    const std::string anaToken = *sessions.Begin(ana);
    // Turns the guard's refusal into "status reason", or "go on" when the guard lets the request
    // through to the page.
    const auto check = [&](const std::string &body, const std::string &token) {
        const auto refusal = guard.PuzzleRecord(ReadPuzzleRecordRequest(body), token);
        return refusal ? std::to_string(refusal->status) + " " + refusal->refusal : "go on";
    };
    EXPECT_EQ(check(PuzzleStanding::KeepBody(ana, easy, true), anaToken), "go on");
    EXPECT_EQ(check(PuzzleStanding::ReadBody(ana), anaToken), "go on");
    EXPECT_EQ(check(PuzzleStanding::KeepBody(bia, easy, false), anaToken),
              "403 the request acts for another user");
    EXPECT_EQ(check(PuzzleStanding::ReadBody(bia), anaToken),
              "403 the request acts for another user");
    EXPECT_EQ(check(PuzzleStanding::ReadBody(ana), "not-a-token"),
              std::string("403 ") + Session::NoSessionReason);
    // With Ana's own code but an act the guard cannot read, the body is still refused as acting
    // for another user, not passed on.
    EXPECT_EQ(check("txtcod=" + std::to_string(ana) + "&act=x&", anaToken),
              "403 the request acts for another user");
}

TEST(PuzzleBook, TheFileGivesEachPuzzlesDifficultyByItsId) {
    const PuzzleBook book = PuzzleBook::FromText(std::string(PuzzleText) +
                                                 "7k/8/8/8/8/8/8/K7 b - - 0 1;h8g8 a1a8;;1500\n");
    EXPECT_EQ(book.Size(), 2u);
    EXPECT_EQ(book.Refused(), 1u) << "a line whose moves do not play is refused";
    EXPECT_EQ(book.Difficulty(IdOf(0)), 1200);
    EXPECT_EQ(book.Difficulty(IdOf(1)), 2100);
    EXPECT_EQ(book.Difficulty("0123abcd"), std::nullopt);
    // A missing file gives a book with an error text rather than an exception.
    EXPECT_FALSE(PuzzleBook::FromFile("/nonexistent/puzzles.txt").ErrorText().empty());
}

TEST(PuzzleRecordTables, AFileMadeBeforeThemGetsThemAndKeepsEverythingElse) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("xadrez.db").toStdString();
    int ana = 0;
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << database.ErrorText();
        ASSERT_EQ(database.AddUser("ana", "Ana", "hash", &ana), GameDatabase::Outcome::Done);
    }
    {
        SqliteConnection older;
        ASSERT_TRUE(older.Open(path));
        // Dropping both puzzle tables leaves a file shaped as one made before them, with the user
        // row still in it.
        ASSERT_TRUE(older.Execute("DROP TABLE puzzle_outcomes; DROP TABLE puzzle_ratings;"));
    }
    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    // Reopening keeps the user added before the tables were dropped.
    EXPECT_TRUE(database.UserByCode(ana));
    const auto kept = database.WithConnection([&](SqliteConnection &connection) {
        // A first keep through the recreated tables must succeed and return one outcome.
        return PuzzleStore::Keep(connection, ana, "0123abcd", true, 1500, 0);
    });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->outcomes.size(), 1u);
}
