// Ratings for everyone to see: each user's rating in the presence list when a ping names a
// speed class, and the ranking of a class a page at a time, with its refusals and nothing of
// a player's but the code, the name and the rating.

#include "archiveline.h"
#include "archivepages.h"
#include "fieldtext.h"
#include "pagesfixture.h"
#include "presenceline.h"
#include "ratingranking.h"
#include "requestbodies.h"

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// The lines of a reply, without their ends.
std::vector<std::string> Lines(const std::string &reply) {
    // Splits with SplitLines, so a reply ending in "\r\n" gives no empty last entry: seven lines
    // for a header and six players.
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(reply))
        lines.emplace_back(line);
    return lines;
}

/// The fixture's time of day, in milliseconds since 1970.
long long WallMs(const Clock &clock) {
    // Wall time in milliseconds, the unit of ratings.updated_ms and of the pages' clocks, so
    // ratings written by Rate age against the same time the pages read.
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.WallNow().time_since_epoch())
        .count();
}

// 86,400,000 ms; Rate multiplies it by daysAgo to backdate updated_ms.
constexpr long long DayMs = 24LL * 60 * 60 * 1000;

} // namespace

// Fixture that writes ratings straight into the ratings table and reads them back through the
// ranking page and through a presence page that knows ratings.
class RankingTest : public PagesFixture {
protected:
    /// Gives `player` a rating of the class, last updated `daysAgo` days before now.
    void Rate(int player, const char *speed, double rating, double deviation, long long games,
              long long daysAgo = 0) {
        const long long updated = WallMs(clock) - daysAgo * DayMs;
        // The row is inserted with SQL rather than through played games, so each test sets rating,
        // deviation, game count and age exactly. Volatility is fixed at 0.06 for every row.
        ASSERT_TRUE(database.WithConnection([&](SqliteConnection &c) {
            auto insert = c.Prepare("INSERT INTO ratings (player, speed, rating, deviation,"
                                    " volatility, games, updated_ms) VALUES (?1, ?2, ?3, ?4,"
                                    " 0.06, ?5, ?6)");
            insert.Bind(1, player)
                .Bind(2, std::string_view(speed))
                .BindReal(3, rating)
                .BindReal(4, deviation)
                .Bind(5, games)
                .Bind(6, updated)
                .Step();
            // A failed prepare, bind or step makes this false, and the ASSERT_TRUE ends the
            // calling test.
            return !insert.Failed();
        }));
    }
    PageReply Ranking(const std::string &body) { return archive.Ranking(body); }
    PageReply Ranking(const char *speed, long long page) {
        return archive.Ranking(RequestBody::Ranking(speed, page));
    }

    // Both pages take the fixture clock in milliseconds, the same time Rate backdates from.
    ArchivePages archive{database, [this] { return WallMs(clock); }};
    PresencePages ratedPresence{database, presence, nullptr, [this] { return WallMs(clock); }};
};

TEST_F(RankingTest, EstablishedPlayersComeFirstBestFirstAndTheProvisionalOnesFollowMarked) {
    const int ana = AddUser("ana_login", "Ana");
    const int bia = AddUser("bia_login", "Bia");
    const int caio = AddUser("caio_login", "Caio");
    const int davi = AddUser("davi_login", "Davi");
    const int eva = AddUser("eva_login", "Eva");
    const int fabio = AddUser("fabio_login", "Fábio");
    Rate(ana, "rapida", 1498.2, 95, 20);
    Rate(bia, "rapida", 1731.6, 61, 54);
    // A lucky newcomer: a high rating nobody can trust yet.
    Rate(caio, "rapida", 1900, 250, 1);
    Rate(davi, "rapida", 1620, 150, 4);
    // Established once, away for a year: provisional again, below the established players.
    Rate(eva, "rapida", 1800, 60, 90, 365);
    // Same rating as Ana, more games: above her.
    Rate(fabio, "rapida", 1498.2, 80, 30);
    // Another class is another ranking.
    Rate(ana, "blitz", 2100, 50, 200);

    const PageReply reply = Ranking("rapida", 1);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const std::vector<std::string> lines = Lines(reply.body);
    ASSERT_EQ(lines.size(), 7u) << reply.body;
    // The header gives 6 ranked players, page 1, 1 page; the 120-player test shows the same three
    // fields as "120\t1\t3" and "120\t3\t3".
    EXPECT_EQ(lines[0], "6\t1\t1");
    std::vector<std::string> order;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const ArchiveLine::Ranked ranked = ArchiveLine::ReadRanked(lines[i]);
        EXPECT_EQ(ranked.position, static_cast<long long>(i)) << lines[i];
        order.push_back(ranked.name + (ranked.provisional ? "?" : ""));
    }
    // Established players come first by rating, and the equal 1498.2 goes to Fábio for his 30
    // games against Ana's 20. Provisional players follow by rating: Caio 1900, Eva 1800 and Davi
    // 1620. A deviation of 150 counts as provisional here and one of 95 does not.
    EXPECT_EQ(order, (std::vector<std::string>{"Bia", "Fábio", "Ana", "Caio?", "Eva?", "Davi?"}));
    // Bia's 1731.6 is rounded to 1732. The fields are position, code, name, rating, deviation and
    // games, then a last field that is 0 for this established player.
    EXPECT_EQ(lines[1], "1\t" + std::to_string(bia) + "\tBia\t1732\t61\t54\t0");
    // Eva's deviation grew with her year away.
    EXPECT_GT(ArchiveLine::ReadRanked(lines[5]).deviation, 110);

    EXPECT_EQ(Lines(Ranking("blitz", 1).body),
              (std::vector<std::string>{"1\t1\t1",
                                        "1\t" + std::to_string(ana) + "\tAna\t2100\t50\t200\t0"}));
    // A class nobody has played: one empty page.
    EXPECT_EQ(Ranking("classica", 1).body, "0\t1\t1\r\n");
}

TEST_F(RankingTest, TheRankingComesFiftyPlayersAPageAndAPagePastTheLastIsRefused) {
    // Ratings run from 1000 up to 2190 in steps of 10, so the best player is Jogador 119 and the
    // last is Jogador 0.
    for (int i = 0; i < 120; ++i)
        Rate(AddUser("login" + std::to_string(i), "Jogador " + std::to_string(i)), "blitz",
             1000 + 10 * i, 50, 10);
    const std::vector<std::string> first = Lines(Ranking("blitz", 1).body);
    ASSERT_EQ(first.size(), 51u);
    // 120 players at 50 a page fill 3 pages: 50, then 50, then 20 lines after the header.
    EXPECT_EQ(first[0], "120\t1\t3");
    EXPECT_EQ(ArchiveLine::ReadRanked(first[1]).name, "Jogador 119");
    EXPECT_EQ(ArchiveLine::ReadRanked(first[50]).position, 50);
    const std::vector<std::string> last = Lines(Ranking("blitz", 3).body);
    ASSERT_EQ(last.size(), 21u);
    EXPECT_EQ(last[0], "120\t3\t3");
    EXPECT_EQ(ArchiveLine::ReadRanked(last[1]).position, 101);
    EXPECT_EQ(ArchiveLine::ReadRanked(last[20]).name, "Jogador 0");

    const PageReply past = Ranking("blitz", 4);
    EXPECT_EQ(past.status, 404);
    EXPECT_EQ(past.refusal, "no such page: the ranked players fill 3 pages");
    // Even the empty class has only page 1, so asking for its page 2 gets a 404.
    EXPECT_EQ(Ranking("classica", 2).status, 404);
}

TEST_F(RankingTest, BadRequestsAreRefusedWithTheirReason) {
    const struct {
        std::string body;
        int status;
        std::string reason;
    } cases[] = {
        {"txtclasse=bullet&txtpagina=1&", 400,
         "txtclasse is not a speed class (blitz, rapida or classica)"},
        {"txtclasse=&txtpagina=1&", 400,
         "txtclasse is not a speed class (blitz, rapida or classica)"},
        {"txtclasse=rapida&txtpagina=um&", 400, "txtpagina is not a page number"},
        {"txtclasse=rapida&txtpagina=0&", 400, "txtpagina is not a page number"},
        {"txtclasse=rapida&txtpagina=-1&", 400, "txtpagina is not a page number"},
        {"txtclasse=rapida&txtpagina=99999999999999999999&", 400, "txtpagina is not a page number"},
        {"txtclasse=rapida&", 400, "missing field txtpagina"},
        {"txtpagina=1&txtclasse=rapida&", 400, "missing field txtclasse"},
        {"", 400, "missing field txtclasse"},
    };
    for (const auto &c : cases) {
        const PageReply reply = Ranking(c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.refusal, c.reason) << c.body;
    }
}

TEST_F(RankingTest, NothingButCodesNamesAndRatingsGoesOutAndDisabledAccountsAreLeftOut) {
    const int ana = AddUser("ana_secret_login", "Ana", "senha-da-ana");
    const int bia = AddUser("bia_secret_login", "Bia", "senha-da-bia");
    Rate(ana, "rapida", 1600, 70, 12);
    Rate(bia, "rapida", 1500, 70, 12);
    // The administrator disabled Bia's account: she is no longer listed.
    ASSERT_EQ(database.SetDisabled(bia, true), GameDatabase::Outcome::Done);
    const std::string body = Ranking("rapida", 1).body;
    EXPECT_EQ(body, "1\t1\t1\r\n1\t" + std::to_string(ana) + "\tAna\t1600\t70\t12\t0\r\n");
    const auto hash = database.UserByCode(ana)->passwordHash;
    // find is case-sensitive, so "bia" looks only for Bia's login and password, and "senha"
    // catches any part of either password. The stored hash must not leak either.
    for (const std::string secret :
         {std::string("ana_secret_login"), std::string("senha"), std::string("bia"), hash})
        EXPECT_EQ(body.find(secret), std::string::npos) << secret;
}

TEST_F(RankingTest, APingThatNamesAClassCarriesEachUsersRatingAndAPlainPingIsAsBefore) {
    const int ana = AddUser("ana", "Ana");
    const int bia = AddUser("bia", "Bia");
    const int caio = AddUser("caio", "Caio");
    Rate(bia, "rapida", 1531.6, 64, 40);
    Rate(caio, "rapida", 1700, 200, 2);
    // Established, but away for half a year: provisional again.
    Rate(ana, "rapida", 1500, 60, 100, 180);
    // Pinging each player first puts all three in the presence list the later pings read.
    for (const int code : {ana, bia, caio})
        ratedPresence.Logs(RequestBody::Ping(code));

    const std::string plain = ratedPresence.Logs(RequestBody::Ping(ana)).body;
    // A ping without a class writes each line with the default rating field, as
    // PresenceLine::Write gives it with no rating.
    EXPECT_EQ(plain, PresenceLine::Write(ana, "Ana", 0, 0) + PresenceLine::Write(bia, "Bia", 0, 0) +
                         PresenceLine::Write(caio, "Caio", 0, 0));
    // Ana's 1500 with deviation 60, aged 180 days, comes out provisional, marked "?". Bia's 1531.6
    // rounds to 1532. Caio's deviation of 200 makes him provisional.
    EXPECT_EQ(ratedPresence.Logs(RequestBody::Ping(ana, 0, "rapida")).body,
              PresenceLine::Write(ana, "Ana", 0, 0, "", false, "1500?") +
                  PresenceLine::Write(bia, "Bia", 0, 0, "", false, "1532") +
                  PresenceLine::Write(caio, "Caio", 0, 0, "", false, "1700?"));
    // Nobody has played blitz: every rating is a newcomer's.
    const std::vector<std::string> blitz =
        Lines(ratedPresence.Logs(RequestBody::Ping(bia, 0, "blitz")).body);
    ASSERT_EQ(blitz.size(), 3u);
    for (const std::string &line : blitz)
        EXPECT_EQ(PresenceLine::Read(line).rating, "1500?") << line;
    // An invitation's clock and rated mark stay in their fields before the rating.
    const TimeControl rapid{600000, 5000};
    ASSERT_EQ(presencePages.Games(RequestBody::Invite(bia, ana, rapid, true)).body, "OK");
    const std::string toAna = ratedPresence.Logs(RequestBody::Ping(ana, 0, "rapida")).body;
    // Bia's line is found in the list sent to Ana by the text after Bia's name, because the
    // invitation fields make it differ from the other lines.
    const std::size_t line = toAna.find(std::to_string(bia) + "\tBia\t1\t");
    ASSERT_NE(line, std::string::npos) << toAna;
    const PresenceLine::Entry invitation =
        PresenceLine::Read(toAna.substr(line, toAna.find("\r\n", line) - line));
    // 600000 ms and 5000 ms of increment are written as "600+5".
    EXPECT_EQ(invitation.timeControl, "600+5");
    EXPECT_TRUE(invitation.rated);
    EXPECT_EQ(invitation.rating, "1532");

    const PageReply unknown =
        ratedPresence.Logs("txtcod=" + std::to_string(ana) + "&act=ping&txtclasse=bullet&");
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(unknown.refusal, "txtclasse is not a speed class (blitz, rapida or classica)");
}

// Reads presence bodies without a page, checking the parsed wait, class and error directly.
TEST_F(RankingTest, ThePresenceBodyIsReadWithOrWithoutTheWaitAndTheClass) {
    const struct {
        const char *body;
        int wait;
        std::optional<SpeedClassing::SpeedClass> speed;
        const char *error;
    } cases[] = {
        {"txtcod=5&act=ping&", 0, std::nullopt, ""},
        {"txtcod=5&act=ping&espera=20&", 20, std::nullopt, ""},
        {"txtcod=5&act=ping&txtclasse=classica&", 0, SpeedClassing::SpeedClass::Classical, ""},
        {"txtcod=5&act=ping&espera=20&txtclasse=blitz&", 20, SpeedClassing::SpeedClass::Blitz, ""},
        {"txtcod=5&act=ping&espera=20&txtclasse=xadrez&", 0, std::nullopt,
         "txtclasse is not a speed class (blitz, rapida or classica)"},
        {"txtcod=5&act=ping&espera=x&txtclasse=blitz&", 0, std::nullopt,
         "espera is not a number of seconds"},
    };
    for (const auto &c : cases) {
        const PresenceRequest request = ReadPresenceRequest(c.body);
        EXPECT_EQ(request.error, c.error) << c.body;
        // Once a body is refused, only its error is compared; the other fields are not checked.
        if (*c.error)
            continue;
        EXPECT_EQ(request.code, 5) << c.body;
        EXPECT_EQ(request.act, "ping") << c.body;
        EXPECT_EQ(request.waitSeconds, c.wait) << c.body;
        EXPECT_EQ(request.speed, c.speed) << c.body;
    }
}

TEST_F(RankingTest, ARatedGameMovesBothPlayersInTheListAndTheRanking) {
    const int ana = AddUser("ana", "Ana");
    const int bia = AddUser("bia", "Bia");
    const TimeControl blitz{180000, 2000};
    // A rated blitz invitation of 180 s plus 2 s from Ana to Bia, then accepted and started, so
    // the game's end reaches the ratings.
    ASSERT_EQ(presencePages.Games(RequestBody::Invite(ana, bia, blitz, true)).body, "OK");
    const int number = database.OpenGamesOf(ana).at(0).number;
    ASSERT_EQ(
        presencePages.Games(RequestBody::Start(number, StartStep::Accepted, blitz, true)).body,
        "OK");
    ASSERT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::WindowStarted)).body, "OK");
    // Fool's mate: black, Bia, wins.
    for (const char *line : {"0-PLAY-F2F3-1", "1-PLAY-E7E5-1", "0-PLAY-G2G4-1", "1-PLAY-D8H4-1"})
        ASSERT_EQ(relay.Append("arq=" + std::to_string(number) + ".txt&msg=" + line + "&").body,
                  "OK");
    const std::vector<std::string> ranking = Lines(Ranking("blitz", 1).body);
    ASSERT_EQ(ranking.size(), 3u);
    const ArchiveLine::Ranked winner = ArchiveLine::ReadRanked(ranking[1]);
    const ArchiveLine::Ranked loser = ArchiveLine::ReadRanked(ranking[2]);
    EXPECT_EQ(winner.code, bia);
    EXPECT_GT(winner.rating, 1500);
    // One game leaves the winner's deviation high enough to stay provisional.
    EXPECT_TRUE(winner.provisional);
    EXPECT_EQ(winner.games, 1);
    EXPECT_EQ(loser.code, ana);
    EXPECT_LT(loser.rating, 1500);

    // Bia pings so that she appears in the list Ana's ping reads.
    ratedPresence.Logs(RequestBody::Ping(bia));
    const std::vector<std::string> list =
        Lines(ratedPresence.Logs(RequestBody::Ping(ana, 0, "blitz")).body);
    ASSERT_EQ(list.size(), 2u);
    // The presence list shows the same rounded rating as the ranking, marked "?" while
    // provisional.
    EXPECT_EQ(PresenceLine::Read(list[0]).rating, std::to_string(loser.rating) + "?");
    EXPECT_EQ(PresenceLine::Read(list[1]).rating, std::to_string(winner.rating) + "?");
}
