// The server with its sessions on: each page acts only for the user whose session token
// the request carries, and the relay and game pages only for the game's two players.

#include "fieldtext.h"
#include "puzzleid.h"
#include "puzzleset.h"
#include "puzzlestanding.h"
#include "rawhttp.h"
#include "serverprocess.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

/// A user logged in: the code and the session token of the login reply.
struct Player {
    // The user code from the login reply; the default 0 stands for no user, as Player{} does in
    // the listing test.
    int code = 0;
    std::string token;
    std::string Code() const { return std::to_string(code); }
};

// Each test gets a new server, and so a new database, with session checks on.
class ServerSessionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, because Start only adds --open-protocol when sessions is false.
        server.sessions = true;
        ASSERT_TRUE(server.Start()) << server.ErrorText();
    }

    /// Posts as the holder of `token` (none when empty).
    RawReply Post(const std::string &token, const std::string &target, const std::string &body) {
        RawHttp http(server.Port());
        // The token travels with the request through RawHttp's session field; an empty token sends
        // none.
        http.session = token;
        return http.Post(target, body);
    }

    /// Logs in; the reply is the code, the name and the token, separated by TAB.
    Player LogIn(const std::string &login, const std::string &name) {
        const RawReply reply =
            Post("", "/xadrez/login.asp", "txtlogin=" + login + "&txtpws=segredo1&");
        // For a reply like "3\tAna\tTOKEN": nameStart is 2 and tokenStart is 6, so the name is
        // substr(2, 3), "Ana", and atoi reads the 3 and stops at the tab.
        const std::size_t nameStart = reply.body.find('\t') + 1;
        const std::size_t tokenStart = reply.body.find('\t', nameStart) + 1;
        EXPECT_EQ(reply.body.substr(nameStart, tokenStart - 1 - nameStart), name) << reply.body;
        return Player{std::atoi(reply.body.c_str()), reply.body.substr(tokenStart)};
    }

    /// Registers through the browser's page and logs in.
    Player Register(const std::string &login, const std::string &name) {
        // The browser's registration form; act=add goes in the query string and the fields in the
        // body.
        const RawReply page =
            Post("", "/login/log_frm.asp?act=add",
                 "txtlogin=" + login + "&txtnome=" + name + "&txtpws=segredo1&txtpws2=segredo1");
        EXPECT_EQ(page.status, 200) << page.body;
        return LogIn(login, name);
    }

    /// Expects a clean refusal: a 4xx status and an empty body.
    static void ExpectRefused(const RawReply &reply, const std::string &what) {
        // ok means a whole reply arrived, with error telling why when not; a refusal must be a 4xx
        // with nothing in the body.
        EXPECT_TRUE(reply.ok) << what << ": " << reply.error;
        EXPECT_GE(reply.status, 400) << what;
        EXPECT_LT(reply.status, 500) << what;
        EXPECT_EQ(reply.body, "") << what;
    }

    ServerProcess server;
};

TEST_F(ServerSessionsTest, OnlyTheTokensUserActsAndOnlyTheTwoPlayersTouchTheirGame) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    // The login token is 32 lowercase hexadecimal characters.
    ASSERT_EQ(ana.token.size(), 32u);
    ASSERT_EQ(ana.token.find_first_not_of("0123456789abcdef"), std::string::npos);

    const std::string anaPing = "txtcod=" + ana.Code() + "&act=ping&";
    // The same ping is refused with no token, an all-zero token, a token one character short, an
    // oversized token and another user's token; only Ana's own token is accepted.
    ExpectRefused(Post("", "/xadrez/logs.asp", anaPing), "a ping without a token");
    ExpectRefused(Post(std::string(32, '0'), "/xadrez/logs.asp", anaPing), "a guessed token");
    ExpectRefused(Post(ana.token.substr(1), "/xadrez/logs.asp", anaPing), "a truncated token");
    ExpectRefused(Post(std::string(6000, 'a'), "/xadrez/logs.asp", anaPing), "a huge token");
    ExpectRefused(Post(bia.token, "/xadrez/logs.asp", anaPing), "another user's token");
    // Bia's valid session cannot log Ana off.
    ExpectRefused(Post(bia.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=logoff&"),
                  "a logoff of another user");
    // With her own token, Ana's ping is answered with a body that names her.
    EXPECT_NE(Post(ana.token, "/xadrez/logs.asp", anaPing).body.find("Ana"), std::string::npos);

    // Cid cannot invite in Ana's name, with or without a clock.
    ExpectRefused(Post(cid.token, "/xadrez/games.asp",
                       "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&"),
                  "an invitation in another user's name");
    ExpectRefused(
        Post(cid.token, "/xadrez/games.asp",
             "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&txtrelogio=600+5&"),
        "an invitation with a clock in another user's name");
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&")
                  .body,
              "OK");
    const std::string biaPing =
        Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&").body;
    // Ana's line in Bia's ping runs from Ana's code and a tab up to the CRLF, and its last tab
    // field is the invitation's game number.
    const std::size_t line = biaPing.find(ana.Code() + "\t");
    ASSERT_NE(line, std::string::npos) << biaPing;
    const std::string fields = biaPing.substr(line, biaPing.find("\r\n", line) - line);
    const std::string game = fields.substr(fields.rfind('\t') + 1);
    // Neither a third user's remove nor the inviter's own acceptance is taken.
    ExpectRefused(Post(cid.token, "/xadrez/games.asp", "txtcod=" + game + "&act=remove&"),
                  "a third user cancelling the invitation");
    ExpectRefused(Post(ana.token, "/xadrez/games.asp",
                       "txtcod=" + game + "&txtcod2=1&act=start&txtrelogio=600+5&"),
                  "the inviting player accepting, with a clock");
    // Acceptance is the invited player's step (txtcod2=1), and the inviter's step (txtcod2=4)
    // comes after it.
    EXPECT_EQ(Post(bia.token, "/xadrez/games.asp", "txtcod=" + game + "&txtcod2=1&act=start&").body,
              "OK");
    EXPECT_EQ(Post(ana.token, "/xadrez/games.asp", "txtcod=" + game + "&txtcod2=4&act=start&").body,
              "OK");

    // The relay file is named with backslashes, the form the programs send.
    const std::string relay = "arq=\\xadrez\\games\\" + game + ".txt";
    // Ana is side 0 and Bia side 1 in the relay lines. The names line is taken from Bia and
    // refused from Ana.
    EXPECT_EQ(Post(bia.token, "/includes/env.asp", relay + "&msg=Brancas=Ana&").body, "OK");
    ExpectRefused(Post(ana.token, "/includes/env.asp", relay + "&msg=Pretas=Ana&"),
                  "the names from player 0");
    // A line must start with the sender's own side number: the other side's number or no number at
    // all is refused.
    ExpectRefused(Post(ana.token, "/includes/env.asp", relay + "&msg=1-ABANDON-&"),
                  "a line with the other player's number");
    ExpectRefused(Post(ana.token, "/includes/env.asp", relay + "&msg=no sender&"),
                  "a line with no sender");
    ExpectRefused(Post("", "/includes/env.asp", relay + "&msg=0-PLAY-E2E4-100&"),
                  "a relay line without a token");
    EXPECT_EQ(Post(ana.token, "/includes/env.asp", relay + "&msg=0-PLAY-E2E4-100&").body, "OK");
    ExpectRefused(Post(cid.token, "/includes/env.asp", relay + "&msg=0-ABANDON-&"),
                  "a third user writing the relay");
    // A third user can neither write nor read the relay, and a read without a token is refused.
    ExpectRefused(Post(cid.token, "/includes/rec.asp", relay + "&indexpos=0&"),
                  "a third user reading the relay");
    ExpectRefused(Post("", "/includes/rec.asp", relay + "&indexpos=0&"),
                  "a relay read without a token");
    // A read from index 0 returns every line so far, joined by <BR>.
    EXPECT_EQ(Post(bia.token, "/includes/rec.asp", relay + "&indexpos=0&").body,
              "Brancas=Ana<BR>0-PLAY-E2E4-100");

    // The game pages name the game as its number plus ".txt". There txtid 1 stands for Ana's side
    // and 2 for Bia's, so Ana using 2 is refused as the other side.
    const std::string gamePage = "txtcod=" + game + ".txt";
    ExpectRefused(Post(cid.token, "/xadrez/chgetlance.asp", gamePage + "&txtid=2&txtmsn=&"),
                  "a third user polling the game");
    ExpectRefused(Post(ana.token, "/xadrez/chgetlance.asp", gamePage + "&txtid=2&txtmsn=&"),
                  "a player polling as the other side");
    ExpectRefused(
        Post(ana.token, "/xadrez/chsetcommand.asp", gamePage + "&txtid=2&txtcmd=130&txtmsg=&"),
        "a player interrupting as the other side");
    ExpectRefused(
        Post(cid.token, "/xadrez/chgamerover.asp", gamePage + "&txtid=1&txtdata=&txttime=0&"),
        "a third user ending the game");
    // Cid cannot end the game, even by naming himself and Ana in the result.
    ExpectRefused(
        Post(cid.token, "/xadrez/games.asp",
             "txtcod=" + game + "&txtcod2=" + cid.Code() + "&txtcod3=" + ana.Code() + "&act=end&"),
        "a result reported in a player's name");
    // Bia polling as her own side, txtid 2, is answered.
    EXPECT_EQ(Post(bia.token, "/xadrez/chgetlance.asp", gamePage + "&txtid=2&txtmsn=&").status,
              200);
    ExpectRefused(Post(cid.token, "/xadrez/chrelogio.asp", gamePage + "&txtid=2&"),
                  "a third user reading the clock");
    ExpectRefused(Post(ana.token, "/xadrez/chrelogio.asp", gamePage + "&txtid=2&"),
                  "a player reading the clock as the other side");
    // Bia's relay read returned Ana's move to her: her clock runs (no limit: time used).
    const std::string clock = Post(bia.token, "/xadrez/chrelogio.asp", gamePage + "&txtid=2&").body;
    // Only the first three and last two characters of Bia's clock reply are checked.
    EXPECT_EQ(clock.substr(0, 3), "|0|") << clock;
    EXPECT_EQ(clock.substr(clock.size() - 2), "|2") << clock;
    // Both lines were read, so a read from index 2 has nothing new and answers <NOT>.
    EXPECT_EQ(Post(bia.token, "/includes/rec.asp", relay + "&indexpos=2&").body, "<NOT>");
    // Bia moves and resigns (a game she never moved in would be aborted); the winner's window
    // reports the end naming the loser as the reporter.
    EXPECT_EQ(Post(bia.token, "/includes/env.asp", relay + "&msg=1-PLAY-E7E5-100&").body, "OK");
    EXPECT_EQ(Post(bia.token, "/includes/env.asp", relay + "&msg=1-ABANDON-&").body, "OK");
    // Ana ends the game with her own token and her own code in txtcod2, which is taken where Cid's
    // report was refused.
    EXPECT_EQ(
        Post(ana.token, "/xadrez/games.asp",
             "txtcod=" + game + "&txtcod2=" + ana.Code() + "&txtcod3=" + bia.Code() + "&act=end&")
            .body,
        "OK");
}

TEST_F(ServerSessionsTest, AnInviterCannotAcceptStartOrWinItsOwnInvitation) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    // Ana pings first so she is on line before inviting.
    Post(ana.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=ping&");
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&")
                  .body,
              "OK");
    // The first game of a new database has the number 1. Ana sends Bia's acceptance, the
    // start and a result naming herself the winner, as often as she likes.
    const std::string anaWins =
        "txtcod=1&txtcod2=" + ana.Code() + "&txtcod3=" + bia.Code() + "&act=end&";
    // Twenty rounds show that repeating refused steps never turns one into an accepted step.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ExpectRefused(Post(ana.token, "/xadrez/games.asp", "txtcod=1&txtcod2=1&act=start&"),
                      "the inviter accepting its own invitation");
        ExpectRefused(Post(ana.token, "/xadrez/games.asp", "txtcod=1&txtcod2=4&act=start&"),
                      "a start of a game never accepted");
        ExpectRefused(Post(ana.token, "/xadrez/games.asp", anaWins),
                      "a result of a game never accepted");
        // Ana cannot resign in Bia's name by writing a side-1 line to the relay.
        ExpectRefused(
            Post(ana.token, "/includes/env.asp", "arq=\\xadrez\\games\\1.txt&msg=1-ABANDON-&"),
            "a resignation in Bia's name");
    }
    // Bia still sees only the invitation, and her game pages report nothing.
    const std::string biaPing =
        Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&").body;
    // Bia's line for Ana still carries the invitation's fields, and the game page has nothing to
    // report.
    EXPECT_NE(biaPing.find(ana.Code() + "\tAna\t1\t1"), std::string::npos) << biaPing;
    EXPECT_EQ(Post(bia.token, "/xadrez/chgetlance.asp", "txtcod=1.txt&txtid=2&txtmsn=&").body, "");

    // Each takes only its own steps: Bia cannot report Ana's window started.
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp", "txtcod=1&txtcod2=1&act=start&").body, "OK");
    // After Bia's acceptance, the inviter's step is refused to Bia and taken from Ana.
    ExpectRefused(Post(bia.token, "/xadrez/games.asp", "txtcod=1&txtcod2=4&act=start&"),
                  "the invited player taking the inviter's step");
    EXPECT_EQ(Post(ana.token, "/xadrez/games.asp", "txtcod=1&txtcod2=4&act=start&").body, "OK");
}

TEST_F(ServerSessionsTest, ALogoffOrANewLoginEndsTheOldSession) {
    const Player first = Register("ana", "Ana");
    // A second login of the same user makes the first token invalid.
    const Player second = LogIn("ana", "Ana");
    const std::string ping = "txtcod=" + first.Code() + "&act=ping&";
    ExpectRefused(Post(first.token, "/xadrez/logs.asp", ping), "the session of an older login");
    EXPECT_EQ(Post(second.token, "/xadrez/logs.asp", ping).status, 200);
    // The logoff names the user's code (the same for both logins) and ends the session it is sent
    // with.
    EXPECT_EQ(
        Post(second.token, "/xadrez/logs.asp", "txtcod=" + first.Code() + "&act=logoff&").body,
        "OK");
    ExpectRefused(Post(second.token, "/xadrez/logs.asp", ping), "a session after its logoff");
}

TEST_F(ServerSessionsTest, SessionsOutliveACrashOfTheServerButALogoffDoesNot) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    // The first game of a new database has the number 1.
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&")
                  .body,
              "OK");
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp", "txtcod=1&txtcod2=1&act=start&").body, "OK");
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp", "txtcod=1&txtcod2=4&act=start&").body, "OK");
    // Cid's ping is built here and only sent after the restart, as a check that his logoff was
    // kept.
    const std::string cidPing = "txtcod=" + cid.Code() + "&act=ping&";
    ASSERT_EQ(Post(cid.token, "/xadrez/logs.asp", "txtcod=" + cid.Code() + "&act=logoff&").body,
              "OK");

    // SIGKILL gives the server no chance to shut down. Start then keeps the database and port, so
    // tokens issued before the crash still work.
    server.Kill();
    ASSERT_TRUE(server.Start()) << server.ErrorText();

    const std::string relay = "arq=\\xadrez\\games\\1.txt";
    EXPECT_EQ(Post(ana.token, "/includes/env.asp", relay + "&msg=0-PLAY-E2E4-100&").body, "OK");
    // No names line was sent in this game, so the read from index 0 holds only the move.
    EXPECT_EQ(Post(bia.token, "/includes/rec.asp", relay + "&indexpos=0&").body, "0-PLAY-E2E4-100");
    EXPECT_NE(
        Post(ana.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=ping&").body.find("Ana"),
        std::string::npos);
    // A logoff made before the crash stays in force after it.
    ExpectRefused(Post(cid.token, "/xadrez/logs.asp", cidPing), "a session logged off before");
}

TEST_F(ServerSessionsTest, AChallengeIsPostedListedAndTakenOnlyByPlayersAsThemselves) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    // txtdesafios=1 asks the ping to list open challenges as well.
    const auto ping = [this](const Player &player) {
        return Post(player.token, "/xadrez/logs.asp",
                    "txtcod=" + player.Code() + "&act=ping&txtdesafios=1&");
    };
    for (const Player &player : {ana, bia, cid})
        ASSERT_EQ(ping(player).status, 200);
    // Ana's challenge: act=novo with a 300+0 clock and rated set to 1.
    const std::string post = "txtcod=" + ana.Code() + "&act=novo&txtrelogio=300+0&txtrating=1&";
    ExpectRefused(Post(bia.token, "/xadrez/desafios.asp", post), "a post in another's name");
    ExpectRefused(Post("", "/xadrez/desafios.asp", post), "a post without a session");
    ASSERT_EQ(Post(ana.token, "/xadrez/desafios.asp", post).body, "OK");
    const std::string listed = ping(bia).body;
    const std::size_t line = listed.find("DESAFIO\t");
    ASSERT_NE(line, std::string::npos) << listed;
    // The challenge id is the field after "DESAFIO", as the accepted reply's prefix also shows.
    const std::string id = std::string(FieldOf(listed.substr(line), '\t', 1));
    // The same ping without txtdesafios lists no challenges.
    EXPECT_EQ(Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&")
                  .body.find("DESAFIO"),
              std::string::npos)
        << "only a ping that asks gets challenges";
    ExpectRefused(Post(cid.token, "/xadrez/desafios.asp", "txtcod=" + ana.Code() + "&act=retirar&"),
                  "a withdrawal of another's challenge");

    const RawReply taken = Post(bia.token, "/xadrez/desafios.asp",
                                "txtcod=" + bia.Code() + "&act=aceitar&txtdesafio=" + id + "&");
    ASSERT_EQ(taken.status, 200);
    // rfind with position 0 only matches at the start, so this checks the reply begins with the
    // challenge's id, poster, clock and rating.
    EXPECT_EQ(taken.body.rfind("DESAFIO\t" + id + "\t" + ana.Code() + "\tAna\t300+0\t1\t", 0), 0u)
        << taken.body;
    const RawReply late = Post(cid.token, "/xadrez/desafios.asp",
                               "txtcod=" + cid.Code() + "&act=aceitar&txtdesafio=" + id + "&");
    // Once Bia has taken the challenge, Cid's acceptance is refused with 409.
    ExpectRefused(late, "a second acceptance");
    EXPECT_EQ(late.status, 409);
    // The poster's ping names the game and Ana's side, the other of Bia's.
    const std::string anas = ping(ana).body;
    // In the acceptance reply, field 6 is the game and the first character of field 7 is Bia's
    // side; Ana's ping must show the same game with the other side.
    const std::string game = std::string(FieldOf(taken.body, '\t', 6));
    const std::string biaSide = std::string(FieldOf(taken.body, '\t', 7)).substr(0, 1);
    EXPECT_NE(anas.find("\tBia\t300+0\t1\t" + game + "\t" + (biaSide == "0" ? "1" : "0")),
              std::string::npos)
        << anas;
    // Both play it as their own side.
    const std::string gamePage = "txtcod=" + game + ".txt&txtid=";
    // Side "0" plays as txtid 1 and side "1" as txtid 2, the same pairing as in the relay tests;
    // each player reads the clock as their own side.
    EXPECT_EQ(
        Post(bia.token, "/xadrez/chrelogio.asp", gamePage + (biaSide == "0" ? "1" : "2") + "&")
            .status,
        200);
    EXPECT_EQ(
        Post(ana.token, "/xadrez/chrelogio.asp", gamePage + (biaSide == "0" ? "2" : "1") + "&")
            .status,
        200);
}

TEST_F(ServerSessionsTest, APlayerListsOnlyTheirOwnLiveGamesToGoBackIntoOne) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    const auto list = [this](const Player &player, const Player &named) {
        return Post(player.token, "/xadrez/andamento.asp",
                    "txtcod=" + named.Code() + "&act=lista&");
    };
    // With no games yet, the list is empty rather than refused.
    EXPECT_EQ(list(ana, ana).body, "");
    ASSERT_EQ(Post(ana.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=ping&").status,
              200);
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&txtrelogio=600+5&")
                  .body,
              "OK");
    // An invitation nobody accepted is no game to go back into.
    EXPECT_EQ(list(ana, ana).body, "");
    const std::string ping =
        Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&").body;
    // Ana's line in Bia's list: code, name, state, game and control.
    std::istringstream line(ping.substr(ping.find(ana.Code() + "\t")));
    std::string number;
    for (int field = 0; field < 4; ++field)
        std::getline(line, number, '\t');
    ASSERT_FALSE(number.empty()) << ping;
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp",
                   "txtcod=" + number + "&txtcod2=1&act=start&txtrelogio=600+5&")
                  .body,
              "OK");
    // Each player's line gives the game, their own side, then the opponent's code, name and clock
    // control, ending in CRLF; Cid's list is empty.
    EXPECT_EQ(list(ana, ana).body, number + "\t0\t" + bia.Code() + "\tBia\t600+5\r\n");
    EXPECT_EQ(list(bia, bia).body, number + "\t1\t" + ana.Code() + "\tAna\t600+5\r\n");
    EXPECT_EQ(list(cid, cid).body, "");
    // Listing another user's games, with no session or for user code 0, is refused.
    ExpectRefused(list(cid, ana), "another user's games");
    ExpectRefused(Post("", "/xadrez/andamento.asp", "txtcod=" + ana.Code() + "&act=lista&"),
                  "no session");
    ExpectRefused(list(ana, Player{}), "no user");
    // Once over, the game is no longer listed.
    ASSERT_EQ(Post(bia.token, "/includes/env.asp",
                   "arq=\\xadrez\\games\\" + number + ".txt&msg=1-ABANDON-&")
                  .body,
              "OK");
    EXPECT_EQ(list(ana, ana).body, "");
}

TEST_F(ServerSessionsTest, APrivateGameIsListedToItsPlayersOnlyAndNobodyListsForAnother) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    const auto all = [this](const Player &player, const Player &named) {
        return Post(player.token, "/xadrez/andamento.asp",
                    "txtcod=" + named.Code() + "&act=todas&");
    };
    // The first game of a new database has the number 1.
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() +
                       "&act=new&txtrelogio=&txtrating=0&txtprivada=1&")
                  .body,
              "OK");
    // Acceptance alone is enough for the private game to appear in the "todas" list.
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp", "txtcod=1&txtcod2=1&act=start&").body, "OK");
    // The two players' lines differ only in the last field: 0 in Ana's list and 1 in Bia's.
    EXPECT_EQ(all(ana, ana).body,
              "1\t" + ana.Code() + "\tAna\t\t" + bia.Code() + "\tBia\t\t\t0\t0\r\n");
    EXPECT_EQ(all(bia, bia).body,
              "1\t" + ana.Code() + "\tAna\t\t" + bia.Code() + "\tBia\t\t\t0\t1\r\n");
    EXPECT_EQ(all(cid, cid).status, 200);
    // For anyone else the private game is left out of a list that is still answered with 200, not
    // refused.
    EXPECT_EQ(all(cid, cid).body, "") << "a private game is nobody else's to find";
    // Asking for another user's list is refused even where that list would be answered to its
    // owner.
    ExpectRefused(all(cid, ana), "another user's list");
    ExpectRefused(Post("", "/xadrez/andamento.asp", "txtcod=" + cid.Code() + "&act=todas&"),
                  "no session");
}

} // namespace

TEST_F(ServerSessionsTest, TheArchiveAnswersEveryLoggedInPlayerAndNobodyElse) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    // Ana and Bia play a rated blitz game to Bia's mate.
    Post(ana.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=ping&");
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() +
                       "&act=new&txtrelogio=180+2&txtrating=1&")
                  .body,
              "OK");
    const std::string biaPing =
        Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&").body;
    const std::size_t line = biaPing.find(ana.Code() + "\t");
    ASSERT_NE(line, std::string::npos) << biaPing;
    const std::string fields = biaPing.substr(line, biaPing.find("\r\n", line) - line);
    // The invitation line ends in its clock control and rated flag, the last eight characters.
    EXPECT_EQ(fields.substr(fields.size() - 8), "\t180+2\t1") << "the rated invitation's line";
    // Field 3 of the line, counted from 0, is the game number.
    const std::string game = std::string(FieldOf(fields, '\t', 3));
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp",
                   "txtcod=" + game + "&txtcod2=1&act=start&txtrelogio=180+2&txtrating=1&")
                  .body,
              "OK");
    // Here the relay file is given without the backslash path.
    const std::string relay = "arq=" + game + ".txt";
    // F2F3, E7E5, G2G4 and D8H4 mate white, so the archive has a finished game that black won.
    for (const auto &[token, move] : {std::pair{ana.token, "0-PLAY-F2F3-1"},
                                      {bia.token, "1-PLAY-E7E5-1"},
                                      {ana.token, "0-PLAY-G2G4-1"},
                                      {bia.token, "1-PLAY-D8H4-1"}})
        ASSERT_EQ(Post(token, "/includes/env.asp", relay + "&msg=" + move + "&").body, "OK");

    // Each archive page is refused without a token and with an all-zero token, yet Cid, who took
    // no part, reads it with his own session.
    const std::string history = "txtcod=" + ana.Code() + "&txtpagina=1&";
    for (const auto &[page, body] :
         {std::pair<std::string, std::string>{"/xadrez/partidas.asp", history},
          {"/xadrez/partida.pgn", "txtcod=" + game + "&"},
          {"/xadrez/partidas.pgn", "txtcod=" + ana.Code() + "&"},
          {"/xadrez/rating.asp", "txtcod=" + bia.Code() + "&"},
          {"/xadrez/classificacao.asp", "txtclasse=blitz&txtpagina=1&"}}) {
        ExpectRefused(Post("", page, body), page + " without a token");
        ExpectRefused(Post(std::string(32, '0'), page, body), page + " with a guessed token");
        const RawReply read = Post(cid.token, page, body);
        EXPECT_EQ(read.status, 200) << page << ": another logged-in player reads it";
        EXPECT_NE(read.body, "") << page;
    }
    // The game's PGN records black's win as 0-1.
    EXPECT_NE(Post(cid.token, "/xadrez/partida.pgn", "txtcod=" + game + "&").body.find("0-1"),
              std::string::npos);
    // Bia's rating reply starts with the blitz class named.
    EXPECT_EQ(Post(cid.token, "/xadrez/rating.asp", "txtcod=" + bia.Code() + "&").body.substr(0, 6),
              "blitz\t");
    EXPECT_EQ(Post(cid.token, "/xadrez/classificacao.asp", "txtclasse=blitz&txtpagina=1&")
                  .body.substr(0, 7),
              "2\t1\t1\r\n");
}

// A solved puzzle is only kept for one of the shipped puzzles, by its own player, and refused
// requests change no record.
TEST_F(ServerSessionsTest, APlayersPuzzleRecordIsReadAndKeptOnlyByThemOnTheShippedPuzzles) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    // The server rates against the puzzle file the programs ship, found beside it.
    const PuzzleSet shipped = PuzzleSet::FromFile(QStringLiteral(SHIPPED_PUZZLES));
    ASSERT_FALSE(shipped.Puzzles().empty());
    const std::string id = PuzzleId(shipped.Puzzles().front());
    const std::string page = "/xadrez/exercicios.asp";
    const std::string keep = PuzzleStanding::KeepBody(ana.code, id, true);

    ExpectRefused(Post("", page, keep), "a keep without a token");
    ExpectRefused(Post(bia.token, page, keep), "Bia keeping Ana's outcome");
    ExpectRefused(Post(bia.token, page, PuzzleStanding::ReadBody(ana.code)),
                  "Bia reading Ana's record");
    // After the three refusals Ana's record matches Bia's untouched one, so none of them kept
    // anything.
    EXPECT_EQ(Post(ana.token, page, PuzzleStanding::ReadBody(ana.code)).body,
              "1500\t350\t1\r\n\r\n")
        << "nothing was kept by the refused requests";

    const RawReply kept = Post(ana.token, page, keep);
    ASSERT_EQ(kept.status, 200) << kept.body;
    const auto standing = PuzzleStanding::Parse(kept.body);
    ASSERT_TRUE(standing) << kept.body;
    // A solved puzzle raises the rating above the 1500 of a fresh record and records that id as
    // solved.
    EXPECT_GT(standing->rating, 1500);
    EXPECT_EQ(standing->outcomes, (PuzzleStanding::Outcomes{{id, true}}));
    // Reading the record back gives the same body as the keep's reply.
    EXPECT_EQ(Post(ana.token, page, PuzzleStanding::ReadBody(ana.code)).body, kept.body);
    EXPECT_EQ(Post(bia.token, page, PuzzleStanding::ReadBody(bia.code)).body,
              "1500\t350\t1\r\n\r\n");
    // An id that is not in the shipped set is refused with 404.
    const RawReply invented =
        Post(ana.token, page, PuzzleStanding::KeepBody(ana.code, "0123abcd", true));
    ExpectRefused(invented, "an invented puzzle");
    EXPECT_EQ(invented.status, 404);
}

TEST_F(ServerSessionsTest, ALoggedInPlayerWatchesAnotherGameReadOnly) {
    const Player ana = Register("ana", "Ana");
    const Player bia = Register("bia", "Bia");
    const Player cid = Register("cid", "Cid");
    // Ana is on line, as her centre's ping shows her.
    ASSERT_EQ(Post(ana.token, "/xadrez/logs.asp", "txtcod=" + ana.Code() + "&act=ping&").status,
              200);
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp",
                   "txtcod=" + ana.Code() + "&txtcod2=" + bia.Code() + "&act=new&")
                  .body,
              "OK");
    const std::string biaPing =
        Post(bia.token, "/xadrez/logs.asp", "txtcod=" + bia.Code() + "&act=ping&").body;
    const std::size_t line = biaPing.find(ana.Code() + "\t");
    ASSERT_NE(line, std::string::npos) << biaPing;
    const std::string fields = biaPing.substr(line, biaPing.find("\r\n", line) - line);
    const std::string game = fields.substr(fields.rfind('\t') + 1);
    const std::string watch = "txtcod=" + game + "&act=";
    // A game still awaiting acceptance cannot be watched.
    ExpectRefused(Post(cid.token, "/xadrez/assistir.asp", watch + "lances&indexpos=0&"),
                  "an invitation nobody accepted yet");
    ASSERT_EQ(Post(bia.token, "/xadrez/games.asp", "txtcod=" + game + "&txtcod2=1&act=start&").body,
              "OK");
    ASSERT_EQ(Post(ana.token, "/xadrez/games.asp", "txtcod=" + game + "&txtcod2=4&act=start&").body,
              "OK");
    const std::string relay = "arq=\\xadrez\\games\\" + game + ".txt";
    ASSERT_EQ(Post(bia.token, "/includes/env.asp", relay + "&msg=Brancas=Ana&").body, "OK");
    ASSERT_EQ(Post(ana.token, "/includes/env.asp", relay + "&msg=0-PLAY-E2E4-100&").body, "OK");

    // Once the game has started, the spectator's move read returns the same lines as a player's
    // relay read.
    EXPECT_EQ(Post(cid.token, "/xadrez/assistir.asp", watch + "lances&indexpos=0&").body,
              "Brancas=Ana<BR>0-PLAY-E2E4-100");
    // The spectator read the move before its player: no clock runs yet.
    const std::string before =
        Post(cid.token, "/xadrez/assistir.asp", watch + "estado&indexpos=0&").body;
    // The state reply is checked only at its first ten and last two characters; the ending changes
    // from |0 to |2 after Bia's own read.
    EXPECT_EQ(before.substr(0, 10), "jogando|||") << before;
    EXPECT_EQ(before.substr(before.size() - 2), "|0") << before;
    // A held read with nothing new comes back empty at the end of its wait.
    const RawReply held =
        Post(cid.token, "/xadrez/assistir.asp", watch + "lances&indexpos=2&espera=1&");
    EXPECT_EQ(held.status, 200);
    EXPECT_EQ(held.body, "<NOT>");

    ExpectRefused(Post("", "/xadrez/assistir.asp", watch + "lances&indexpos=0&"),
                  "a spectator without a token");
    // A player of the game cannot watch it, and a spectator cannot send an act other than a read.
    ExpectRefused(Post(ana.token, "/xadrez/assistir.asp", watch + "lances&indexpos=0&"),
                  "a player of the game as a spectator");
    ExpectRefused(Post(cid.token, "/xadrez/assistir.asp", watch + "PLAY&indexpos=0&"),
                  "a spectator's act that is not a read");
    // A spectator cannot write to the relay.
    ExpectRefused(Post(cid.token, "/includes/env.asp", relay + "&msg=1-PLAY-E7E5-100&"),
                  "a spectator writing the relay");
    // An unknown game number is refused.
    ExpectRefused(Post(cid.token, "/xadrez/assistir.asp", "txtcod=999999&act=lances&indexpos=0&"),
                  "an unknown game");
    EXPECT_EQ(Post(bia.token, "/includes/rec.asp", relay + "&indexpos=0&").body,
              "Brancas=Ana<BR>0-PLAY-E2E4-100");
    const std::string after =
        Post(cid.token, "/xadrez/assistir.asp", watch + "estado&indexpos=0&").body;
    EXPECT_EQ(after.substr(after.size() - 2), "|2") << "black's own read started its clock";
    // sair ends the watch and answers OK.
    EXPECT_EQ(Post(cid.token, "/xadrez/assistir.asp", watch + "sair&indexpos=0&").body, "OK");
}
