// The game window's game pages: resent moves, interruption and the end of the game.

#include "pagesfixture.h"
#include "waitingread.h"

// Each test starts with two users and a started game between them; file is "<number>.txt", the
// name the game pages take in txtcod.
class GamePagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        number = AddStartedGame(ana, bia);
        file = std::to_string(number) + ".txt";
    }

    // Side 1 or 2 polls with an empty txtmsn and gets back only the reply body.
    std::string Poll(int side) {
        return game.Poll("txtcod=" + file + "&txtid=" + std::to_string(side) + "&txtmsn=&").body;
    }
    // Sends a move with a fixed txttab board text; used is the time figure the window reports for
    // the move.
    PageReply SetMove(int side, const std::string &move, const std::string &used) {
        return game.SetMove("txtcod=" + file + "&txtid=" + std::to_string(side) +
                            "&txtply=" + move + "&txttime=" + used +
                            "&txttab=07#16#25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#&");
    }

    int ana = 0;
    int bia = 0;
    int number = 0;
    std::string file;
};

TEST_F(GamePagesTest, AResentMoveReachesTheOpponentOnce) {
    // A resend repeats a move the relay carried.
    EXPECT_EQ(relay.Append("arq=" + file + "&msg=0-PLAY-E2E4-8500&").body, "OK");
    EXPECT_EQ(relay.Append("arq=" + file + "&msg=1-PLAY-E7E5-3000&").body, "OK");
    // Moves appended through the relay alone give neither side anything to poll.
    EXPECT_EQ(Poll(1), "");
    EXPECT_EQ(Poll(2), "");
    // White resends E2E4, the move its relay line already carried.
    EXPECT_EQ(SetMove(1, "E2E4", "8500").body, "OK");
    EXPECT_EQ(Poll(1), "") << "a window does not receive its own move";
    // No clock runs before white's first move: the server's figure replaces the window's.
    EXPECT_EQ(Poll(2), "1|QA|0");
    // A move is handed to a poll once; the next poll is empty.
    EXPECT_EQ(Poll(2), "");
    EXPECT_EQ(SetMove(2, "e7e5", "3000").body, "OK");
    // Black's 3000 comes through unchanged, since white has now moved and the clock runs.
    EXPECT_EQ(Poll(1), "1|cs|3000");
    EXPECT_EQ(Poll(1), "");
}

TEST_F(GamePagesTest, AResentMoveIsNewsForTheOpponentsWaitingRelayRead) {
    EXPECT_EQ(relay.Append("arq=" + file + "&msg=0-PLAY-E2E4-8500&").body, "OK");
    // Reads from index 1, past the one stored line, with an espera field. The second argument of
    // Read picks the reader: 0 is the resending side and 1 the opponent.
    const std::string waitingRead = "arq=" + file + "&indexpos=1&espera=25&";
    EXPECT_TRUE(relay.Read(waitingRead, 1).nothingNew);
    EXPECT_EQ(SetMove(1, "E2E4", "8500").body, "OK");
    EXPECT_TRUE(relay.Read(waitingRead, 0).nothingNew) << "nothing for the side that resent it";
    const PageReply read = relay.Read(waitingRead, 1);
    EXPECT_FALSE(read.nothingNew);
    ASSERT_EQ(read.headers.size(), 1u);
    // The one header carries the WaitingRead::GameNews value.
    EXPECT_EQ(read.headers[0].second, WaitingRead::GameNews);
    EXPECT_EQ(Poll(2), "1|QA|0");
    // Once Poll(2) has taken the move, the opponent's read again has nothing new.
    EXPECT_TRUE(relay.Read(waitingRead, 1).nothingNew) << "taken by the poll: no news any more";
}

TEST_F(GamePagesTest, AnInterruptionReachesTheOtherSide) {
    // txtcod given with the "\xadrez\games\" path prefix is accepted as well as the bare file
    // name.
    EXPECT_EQ(
        game.SetCommand("txtcod=\\xadrez\\games\\" + file + "&txtid=2&txtcmd=130&txtmsg=&").body,
        "OK");
    // Command 130 from side 2 reaches side 1's poll as the bare code, and the sender's poll stays
    // empty.
    EXPECT_EQ(Poll(1), "130");
    EXPECT_EQ(Poll(2), "");
}

TEST_F(GamePagesTest, TheEndOfTheGameIsReportedToBothSides) {
    // Black resigns through the relay; white's window then reports the end as its own win.
    for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
        EXPECT_EQ(relay.Append("arq=" + file + "&msg=" + line + "&").body, "OK");
    // Both sides get the same code 150 reply with result 1.
    EXPECT_EQ(Poll(1), "150||1");
    EXPECT_EQ(Poll(2), "150||1");
    // The act=end report names the game, ana as txtcod2 and bia as txtcod3, and is accepted.
    EXPECT_EQ(presencePages
                  .Games("txtcod=" + std::to_string(number) + "&txtcod2=" + std::to_string(ana) +
                         "&txtcod3=" + std::to_string(bia) + "&act=end&")
                  .body,
              "OK");
}

TEST_F(GamePagesTest, BadRequestsAreRefusedAndChangeNothing) {
    struct Case {
        std::string body;
        int status;
    } moves[] = {
        {"txtcod=" + file + "&txtid=3&txtply=E2E4&txttime=1&txttab=#&", 400},
        {"txtcod=" + file + "&txtid=1&txtply=E2E9&txttime=1&txttab=#&", 400},
        // A negative time is replaced by the server's figure; E2E4 was never played.
        {"txtcod=" + file + "&txtid=1&txtply=E2E4&txttime=-1&txttab=#&", 409},
        {"txtcod=" + file + "&txtid=1&txtply=E2E4&txttime=1&txttab=<b>&", 400},
        {"txtcod=../" + file + "&txtid=1&txtply=E2E4&txttime=1&txttab=#&", 400},
        {"txtcod=9999.txt&txtid=1&txtply=E2E4&txttime=1&txttab=#&", 404},
        {"txtcod=" + file + "&txtid=1&txtply=E2E4&", 400},
    };
    for (const Case &c : moves) {
        const PageReply reply = game.SetMove(c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        // Every refusal answers with an empty body, whatever its status.
        EXPECT_EQ(reply.body, "");
    }
    // Refused requests: command 131, side 0, a non-numeric side, a poll without txtmsn and a poll
    // of an unknown game.
    EXPECT_EQ(game.SetCommand("txtcod=" + file + "&txtid=1&txtcmd=131&txtmsg=&").status, 400);
    EXPECT_EQ(game.SetCommand("txtcod=" + file + "&txtid=0&txtcmd=130&txtmsg=&").status, 400);
    EXPECT_EQ(game.TimeOver("txtcod=" + file + "&txtid=x&txtdata=&txttime=&").status, 400);
    EXPECT_EQ(game.Poll("txtcod=" + file + "&txtid=1&").status, 400);
    EXPECT_EQ(game.Poll("txtcod=9999.txt&txtid=1&txtmsn=&").status, 404);
    // None of the refused requests left anything for either side's poll.
    EXPECT_EQ(Poll(1), "");
    EXPECT_EQ(Poll(2), "");
}
