// Open challenges: posting, listing beside the presence lines, accepting with colours drawn
// by the server, withdrawing, lapsing, and each refusal, on the pages in memory.
#include "challengeline.h"
#include "challengepages.h"
#include "pagerequests.h"
#include "pagesfixture.h"
#include "presenceline.h"
#include "sessionguard.h"
#include "sessiontable.h"

#include <atomic>
#include <thread>

namespace {

class ChallengesTest : public PagesFixture {
protected:
    // The presence pages are given the board, so that asking pings can list challenges. Each
    // player pings once to be online, because posting while offline is refused as NotOnLine.
    void SetUp() override {
        PagesFixture::SetUp();
        presencePages.SetChallenges(&board);
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        caio = AddUser("caio", "Caio");
        for (const int code : {ana, bia, caio})
            Ping(code);
    }

    /// A ping that asks for the challenges: its reply.
    std::string AskingPing(int code) {
        return presencePages
            .Logs(Challenge::AskingPing("txtcod=" + std::to_string(code) + "&act=ping&"))
            .body;
    }
    /// The challenge lines a ping of `code` gets.
    std::vector<Challenge::Line> Listed(int code) {
        std::vector<Challenge::Line> lines;
        const std::string reply = AskingPing(code);
        for (const auto line : PresenceLine::Lines(reply))
            if (const auto read = Challenge::Read(line))
                lines.push_back(*read);
        return lines;
    }
    // The defaults post "600+5", rated. That is TimeControl{600000, 5000} in milliseconds.
    PageReply Post(int code, const std::string &clock = "600+5", const std::string &rated = "1") {
        return pages.Act("txtcod=" + std::to_string(code) + "&act=novo&txtrelogio=" + clock +
                         "&txtrating=" + rated + "&");
    }
    PageReply Withdraw(int code) {
        return pages.Act("txtcod=" + std::to_string(code) + "&act=retirar&");
    }
    PageReply Accept(int code, long long id) {
        return pages.Act("txtcod=" + std::to_string(code) +
                         "&act=aceitar&txtdesafio=" + std::to_string(id) + "&");
    }
    PageReply Started(int code, long long id) {
        return pages.Act("txtcod=" + std::to_string(code) +
                         "&act=iniciado&txtdesafio=" + std::to_string(id) + "&");
    }
    /// The number of the challenge `code` has open.
    long long OpenId(int code) {
        for (const auto &line : Listed(code))
            if (line.opponent == code && line.game == 0)
                return line.id;
        ADD_FAILURE() << "no challenge open";
        return 0;
    }

    bool posterWhite = true;
    // The lambda lets each test choose the poster's colour, instead of the server drawing it.
    ChallengeBoard board{database, presence, clock, nullptr, [this] { return posterWhite; }};
    ChallengePages pages{board};
    int ana = 0, bia = 0, caio = 0;
};

// Bia sees Ana's challenge, and Ana sees it too, naming herself.
TEST_F(ChallengesTest, APostedChallengeIsListedToPingsThatAskAndSkippedByFourFieldReaders) {
    ASSERT_EQ(Post(ana).status, 200);

    const auto seen = Listed(bia);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].opponent, ana);
    EXPECT_EQ(seen[0].name, "Ana");
    EXPECT_EQ(seen[0].control, (TimeControl{600000, 5000}));
    EXPECT_TRUE(seen[0].rated);
    EXPECT_EQ(seen[0].game, 0);
    // The poster sees their own challenge, naming themselves.
    ASSERT_EQ(Listed(ana).size(), 1U);
    EXPECT_EQ(Listed(ana)[0].opponent, ana);

    // A ping that does not ask gets the users alone.
    EXPECT_EQ(Ping(bia).find(Challenge::Marker), std::string::npos);
    // A centre that reads four fields skips every challenge line as a line without a code.
    int users = 0;
    const std::string reply = AskingPing(bia);
    for (const auto line : PresenceLine::Lines(reply))
        if (PresenceLine::Read(line).code > 0)
            ++users;
        else
            EXPECT_TRUE(Challenge::Read(line)) << line;
    EXPECT_EQ(users, 3);
}

// The challenges ask is found whether or not espera comes before it and whether or not the body
// ends with '&'.
TEST_F(ChallengesTest, TheAskComesOffThePingWhateverItCarriesBefore) {
    for (const std::string body :
         {"txtcod=5&act=ping&txtdesafios=1&", "txtcod=5&act=ping&espera=20&txtdesafios=1&",
          "txtcod=5&act=ping&espera=20&txtdesafios=1"}) {
        const PresenceRequest request = ReadPresenceRequest(body);
        EXPECT_TRUE(request.error.empty()) << body;
        EXPECT_TRUE(request.challenges) << body;
        EXPECT_EQ(request.act, "ping") << body;
        EXPECT_EQ(request.code, 5) << body;
    }
    EXPECT_EQ(ReadPresenceRequest("txtcod=5&act=ping&espera=20&").waitSeconds, 20);
    EXPECT_FALSE(ReadPresenceRequest("txtcod=5&act=ping&espera=20&").challenges);
    // Only the value 1 asks for challenges; 2 does not.
    EXPECT_FALSE(ReadPresenceRequest("txtcod=5&act=ping&txtdesafios=2&").challenges);
}

TEST_F(ChallengesTest, TheFirstAcceptancePlaysItWithTheColoursTheServerDrew) {
    // Both colour draws are played in turn. The loop relies on the previous game being ended
    // before Ana posts again.
    for (const bool white : {true, false}) {
        SCOPED_TRACE(white ? "poster white" : "poster black");
        posterWhite = white;
        ASSERT_EQ(Post(ana, "300+0", "0").status, 200);
        const long long id = OpenId(ana);

        const PageReply accepted = Accept(bia, id);
        ASSERT_EQ(accepted.status, 200);
        const auto mine = Challenge::Read(accepted.body);
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->opponent, ana);
        // The acceptor's reply gives Bia's side: black (1) when Ana is white.
        EXPECT_EQ(mine->player, white ? 1 : 0);
        const auto game = database.Game(mine->game);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->white, white ? ana : bia);
        EXPECT_EQ(game->black, white ? bia : ana);
        EXPECT_EQ(game->stage, GameStage::Started);
        EXPECT_EQ(game->control, (TimeControl{300000, 0}));
        EXPECT_FALSE(game->rated);

        // Nobody else sees it any more; the poster sees the game it became, with its side,
        // until its window started; no presence line shows the game as an invitation.
        EXPECT_TRUE(Listed(caio).empty());
        const auto posters = Listed(ana);
        ASSERT_EQ(posters.size(), 1U);
        EXPECT_EQ(posters[0].game, mine->game);
        EXPECT_EQ(posters[0].opponent, bia);
        EXPECT_EQ(posters[0].name, "Bia");
        EXPECT_EQ(posters[0].player, white ? 0 : 1);
        // A game 0 on every presence line means the accepted challenge is never shown as an
        // invitation.
        for (const int code : {ana, bia}) {
            const std::string reply = Ping(code);
            for (const auto line : PresenceLine::Lines(reply))
                EXPECT_EQ(PresenceLine::Read(line).game, 0) << line;
        }
        EXPECT_EQ(Started(ana, id).status, 200);
        EXPECT_TRUE(Listed(ana).empty());
        // Played out, so that the two may play again.
        ASSERT_EQ(database.SetResult(mine->game, 0), GameDatabase::Outcome::Done);
    }
}

TEST_F(ChallengesTest, RefusalsNameTheirReasonAndChangeNothing) {
    ASSERT_EQ(Post(ana).status, 200);
    const long long id = OpenId(ana);
    struct Case {
        const char *what;
        PageReply reply;
        std::string_view reason;
    };
    // The cases are evaluated in the order written, so the second post meets Ana's first challenge
    // still open.
    const Case cases[] = {
        {"accepting one's own", Accept(ana, id), Challenge::Refusal::Own},
        {"posting a second", Post(ana, "300+0"), Challenge::Refusal::OneOpen},
        {"withdrawing none", Withdraw(bia), Challenge::Refusal::Gone},
        {"accepting one never posted", Accept(bia, id + 7), Challenge::Refusal::Gone},
        {"starting one never taken", Started(ana, id), Challenge::Refusal::Gone},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.reply.status, 409) << c.what;
        EXPECT_EQ(c.reply.refusal, c.reason) << c.what;
    }
    // None of the refusals changed anything: the same challenge is still listed, and Ana has no
    // game.
    const auto seen = Listed(bia);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].id, id);
    EXPECT_EQ(database.UnfinishedGamesOf(ana), 0);
}

TEST_F(ChallengesTest, BadBodiesAreRefusedAsSuch) {
    // Each body has a malformed or unknown field, or lacks txtcod. All are answered with 400, not
    // with a 409 refusal.
    for (const std::string body :
         {"txtcod=x&act=retirar&", "txtcod=1&act=novo&txtrelogio=99999&txtrating=1&",
          "txtcod=1&act=novo&txtrelogio=600&txtrating=2&", "txtcod=1&act=aceitar&txtdesafio=0&",
          "txtcod=1&act=fugir&", "act=retirar&"})
        EXPECT_EQ(pages.Act(body).status, 400) << body;
}

TEST_F(ChallengesTest, AWithdrawnOrLapsedChallengeCannotBeAccepted) {
    ASSERT_EQ(Post(ana).status, 200);
    const long long withdrawn = OpenId(ana);
    EXPECT_EQ(Withdraw(ana).status, 200);
    EXPECT_TRUE(Listed(bia).empty());
    EXPECT_EQ(Accept(bia, withdrawn).refusal, Challenge::Refusal::Gone);

    // Ana stops pinging: her challenge lapses with her presence.
    ASSERT_EQ(Post(ana).status, 200);
    const long long lapsed = OpenId(ana);
    // One second past the presence lifetime, Ana is gone, and her challenge goes with her. Bia's
    // ping keeps Bia herself online.
    clock.Advance(PresenceRegister::Lifetime + std::chrono::seconds(1));
    Ping(bia);
    EXPECT_TRUE(Listed(bia).empty());
    EXPECT_EQ(Accept(bia, lapsed).refusal, Challenge::Refusal::Gone);
    // With her presence lapsed, Ana cannot post until she pings again.
    EXPECT_EQ(Post(ana).refusal, Challenge::Refusal::NotOnLine);

    // A logoff ends it at once.
    Ping(ana);
    ASSERT_EQ(Post(ana).status, 200);
    const long long loggedOff = OpenId(ana);
    presencePages.Logs("txtcod=" + std::to_string(ana) + "&act=logoff&");
    EXPECT_EQ(Accept(bia, loggedOff).refusal, Challenge::Refusal::Gone);
}

TEST_F(ChallengesTest, AChallengeLapsesWhenItsPosterBeginsAnotherGame) {
    ASSERT_EQ(Post(ana).status, 200);
    const long long id = OpenId(ana);
    // Ana accepts Bia's invitation.
    int game = 0;
    // Ana starting a game from Bia's invitation ends her open challenge, so Caio can no longer
    // accept it.
    ASSERT_EQ(database.CreateInvitation(bia, ana, &game), GameDatabase::Outcome::Done);
    ASSERT_EQ(
        presencePages.Games("txtcod=" + std::to_string(game) + "&txtcod2=1&act=start&").status,
        200);
    EXPECT_TRUE(Listed(caio).empty());
    EXPECT_EQ(Accept(caio, id).refusal, Challenge::Refusal::Gone);
}

TEST_F(ChallengesTest, TheAcceptingPlayersOwnChallengeLapses) {
    ASSERT_EQ(Post(ana).status, 200);
    ASSERT_EQ(Post(bia).status, 200);
    ASSERT_EQ(Accept(bia, OpenId(ana)).status, 200);
    // Bia's own challenge lapses when she accepts Ana's, and Ana's is taken, so Caio sees neither.
    for (const auto &line : Listed(caio))
        EXPECT_NE(line.opponent, bia);
}

TEST_F(ChallengesTest, OfTwoAcceptancesAtOnceExactlyOneMakesAGame) {
    const int dora = AddUser("dora", "Dora");
    Ping(dora);
    ASSERT_EQ(Post(ana).status, 200);
    const long long id = OpenId(ana);
    std::atomic<int> games = 0;
    std::atomic<int> taken = 0;
    // Three players accept at the same time from their own threads. One gets the game and the
    // other two are refused as Taken, never with a second game.
    std::vector<std::thread> accepting;
    for (const int code : {bia, caio, dora})
        accepting.emplace_back([&, code] {
            const PageReply reply = Accept(code, id);
            if (reply.status == 200)
                ++games;
            else if (reply.refusal == Challenge::Refusal::Taken)
                ++taken;
        });
    for (auto &thread : accepting)
        thread.join();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(database.UnfinishedGamesOf(ana), 1);
}

TEST_F(ChallengesTest, PostingIsLimitedInTime) {
    // Every post is withdrawn straight away, so the limit counts posts within the window, not
    // challenges open at once.
    for (std::size_t i = 0; i < ChallengeBoard::MaximumPostsPerWindow; ++i) {
        ASSERT_EQ(Post(ana).status, 200) << i;
        ASSERT_EQ(Withdraw(ana).status, 200) << i;
    }
    EXPECT_EQ(Post(ana).refusal, Challenge::Refusal::TooMany);
    // The ping renews Ana's presence, which the advance may have outlasted, so the post after the
    // window is judged only on the limit.
    clock.Advance(ChallengeBoard::PostingWindow);
    Ping(ana);
    EXPECT_EQ(Post(ana).status, 200);
}

TEST_F(ChallengesTest, AnAcceptanceWithNoRoomForTheGameLeavesTheChallengeOpen) {
    // Bia's unfinished games are full: she cannot begin another.
    for (int i = 0; i < GameDatabase::MaximumUnfinishedGames; ++i) {
        const int other = AddUser("x" + std::to_string(i), "X" + std::to_string(i));
        AddStartedGame(bia, other);
    }
    ASSERT_EQ(Post(ana).status, 200);
    const long long id = OpenId(ana);
    // Bia's acceptance fails for lack of room and leaves the challenge open, so Caio can still
    // take it.
    EXPECT_EQ(Accept(bia, id).refusal, Challenge::Refusal::NoGame);
    EXPECT_EQ(Accept(caio, id).status, 200);
}

TEST_F(ChallengesTest, APlayerActsOnChallengesOnlyAsThemselves) {
    // The guard checks each request's txtcod against the session token's player. A refusal comes
    // back as a reply, 403 for a mismatch, and no value means the request may proceed.
    SessionTable sessions(clock);
    SessionGuard guard(sessions, database);
    const std::string biaToken = *sessions.Begin(bia);
    ASSERT_EQ(Post(ana).status, 200);
    // Bia withdrawing Ana's challenge, or accepting it in Caio's name, is refused.
    for (const std::string &body :
         {"txtcod=" + std::to_string(ana) + "&act=retirar&",
          "txtcod=" + std::to_string(caio) + "&act=aceitar&txtdesafio=1&"}) {
        const auto refusal = guard.Challenges(ReadChallengeRequest(body), biaToken);
        ASSERT_TRUE(refusal) << body;
        EXPECT_EQ(refusal->status, 403) << body;
    }
    EXPECT_FALSE(guard.Challenges(
        ReadChallengeRequest("txtcod=" + std::to_string(bia) + "&act=retirar&"), biaToken));
    // An unknown token is refused as well, even with Bia's own code.
    EXPECT_TRUE(guard.Challenges(
        ReadChallengeRequest("txtcod=" + std::to_string(bia) + "&act=retirar&"), "nada"));
    EXPECT_EQ(Listed(caio).size(), 1U);
}

} // namespace
