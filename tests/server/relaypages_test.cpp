// The relay pages: lines stored in order and read back from a position.

#include "pagesfixture.h"
#include "relayline.h"

// Fixture with one started game between Ana and Bia; Append names the relay file by its backslash
// path and Read by its bare name, so both forms the page accepts are used.
class RelayPagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        game = AddStartedGame(AddUser("ana", "Ana"), AddUser("bia", "Bia"));
        file = std::to_string(game) + ".txt";
    }

    PageReply Append(const std::string &line) {
        return relay.Append("arq=\\xadrez\\games\\" + file + "&msg=" + line + "&");
    }
    std::string Read(int from) {
        return relay.Read("arq=" + file + "&indexpos=" + std::to_string(from) + "&").body;
    }

    int game = 0;
    std::string file;
};

TEST_F(RelayPagesTest, LinesComeBackFromTheAskedPosition) {
    // <NOT> is the reply when no line lies at or after the asked position.
    EXPECT_EQ(Read(0), "<NOT>");
    EXPECT_EQ(Append("Brancas=Ana#&#Bia").body, "OK");
    EXPECT_EQ(Append("0-PLAY-E2E4-8500").body, "OK");
    EXPECT_EQ(Append("1-PLAY-E7E5-3000").body, "OK");
    // Lines are joined with <BR>, which is why a line that holds <BR> itself is refused in the
    // next test.
    EXPECT_EQ(Read(0), "Brancas=Ana#&#Bia<BR>0-PLAY-E2E4-8500<BR>1-PLAY-E7E5-3000");
    EXPECT_EQ(Read(2), "1-PLAY-E7E5-3000");
    EXPECT_EQ(Read(3), "<NOT>");
    EXPECT_EQ(Read(1000000), "<NOT>");
    // Both names of the relay file read the same lines.
    EXPECT_EQ(relay.Read("arq=\\xadrez\\games\\" + file + "&indexpos=1&").body,
              "0-PLAY-E2E4-8500<BR>1-PLAY-E7E5-3000");
}

TEST_F(RelayPagesTest, LinesThatWouldShiftTheReadersPositionsAreRefused) {
    Append("0-PLAY-E2E4-8500");
    // Each of these would change how many lines a reader counts or look like the empty reply: an
    // empty line, an embedded <BR> or <NOT>, a CRLF or LF break, a NUL, or one byte over the
    // maximum.
    for (const std::string &line :
         {std::string(), std::string("a<BR>b"), std::string("<NOT>"), std::string("a\r\nb"),
          std::string("a\nb"), std::string("a\0b", 3),
          std::string(RelayLine::MaximumLineLength + 1, 'x')}) {
        const PageReply reply = Append(line);
        EXPECT_EQ(reply.status, 400) << line;
        EXPECT_EQ(reply.body, "");
    }
    // A line close to the maximum length is still taken.
    EXPECT_EQ(Append(RelayLine::WhiteName(std::string(RelayLine::MaximumLineLength - 8, 'x'))).body,
              "OK");
    // Only two lines were stored, the first append and the long one, so none of the refused lines
    // was kept.
    EXPECT_EQ(Read(2), "<NOT>");
}

TEST_F(RelayPagesTest, BadNamesAndPositionsAreRefusedAndNothingIsStored) {
    // Path escapes, absolute paths, a name without .txt, the fields in the wrong order and a
    // missing msg are malformed (400); a well-formed name of a game that does not exist is 404.
    struct Case {
        std::string body;
        int status;
    } appends[] = {
        {"arq=../" + file + "&msg=x&", 400},
        {"arq=/tmp/x.txt&msg=x&", 400},
        {"arq=" + std::to_string(game) + "&msg=x&", 400},
        {"arq=9999.txt&msg=x&", 404},
        {"msg=x&arq=" + file + "&", 400},
        {"arq=" + file + "&", 400},
    };
    for (const Case &c : appends) {
        const PageReply reply = relay.Append(c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.body, "") << c.body;
    }
    // None of the refused appends left a line behind.
    EXPECT_EQ(Read(0), "<NOT>");
    for (const std::string &body :
         {"arq=" + file + "&indexpos=-1&", "arq=" + file + "&indexpos=x&",
          "arq=" + file + "&indexpos=&", "arq=..\\" + file + "&indexpos=0&"}) {
        const PageReply reply = relay.Read(body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(reply.body, "") << body;
    }
    // On a read, an unknown game is not an error; it reads as no lines.
    EXPECT_EQ(relay.Read("arq=9999.txt&indexpos=0&").body, "<NOT>");
}

// A game that is only invited, and one that was cancelled, both refuse lines with 409 and not 404.
TEST_F(RelayPagesTest, OnlyGamesBeingPlayedTakeLines) {
    const int ana = database.UserByLogin("ana")->code;
    const int cid = AddUser("cid", "Cid");
    int invited = 0;
    ASSERT_EQ(database.CreateInvitation(ana, cid, &invited), GameDatabase::Outcome::Done);
    EXPECT_EQ(relay.Append("arq=" + std::to_string(invited) + ".txt&msg=x&").status, 409);
    ASSERT_EQ(database.Cancel(invited), GameDatabase::Outcome::Done);
    EXPECT_EQ(relay.Append("arq=" + std::to_string(invited) + ".txt&msg=x&").status, 409);
}

TEST_F(RelayPagesTest, AFullRelayRefusesMoreLines) {
    // Filling through the database directly reaches the cap without the page's checks on each
    // line.
    for (int i = 0; i < GameDatabase::MaximumRelayLines; ++i)
        ASSERT_EQ(database.AppendRelayLine(game, std::to_string(i)), GameDatabase::Outcome::Done);
    EXPECT_EQ(Append("0-EMPATE-").status, 409);
    // The line at MaximumRelayLines - 1 still holds its own number, so the refused append
    // overwrote nothing.
    EXPECT_EQ(Read(GameDatabase::MaximumRelayLines - 1), "4999");
}

TEST_F(RelayPagesTest, ALineWrittenAfterAReadIsReadToo) {
    EXPECT_EQ(Read(0), "<NOT>");
    Append("0-PLAY-E2E4-1");
    // An empty read before the first line does not stop a later read from seeing that line.
    EXPECT_EQ(Read(0), "0-PLAY-E2E4-1");
    Append("1-PLAY-E7E5-1");
    EXPECT_EQ(Read(1), "1-PLAY-E7E5-1");
}
