// Both ends of every exchange, pinned to the exact texts on the wire: each body a client
// builds is read back by the server's reader, and each reply the server writes is read back
// by the client's reader.
#include "formbody.h"
#include "gamereply.h"
#include "loginanswer.h"
#include "presenceline.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "squarealphabet.h"

#include <gtest/gtest.h>

namespace {

const std::string RelayFile = "\\xadrez\\games\\1234.txt";
const std::string StartPosition =
    "07#16#25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#"; // EncodePosition of the start

} // namespace

TEST(RoundTrip, EveryBodyIsReadBackByTheServer) {
    using Values = std::vector<std::string>;
    struct Case {
        std::string built;
        std::string wire;
        FieldOrder order;
        Values values;
    } cases[] = {
        {RequestBody::Login("ana maria", "a&b=c"),
         "txtlogin=ana maria&txtpws=a&b=c&",
         BodyFields::Login,
         {"ana maria", "a&b=c"}},
        {RequestBody::Ping(7), "txtcod=7&act=ping&", BodyFields::CodeAct, {"7", "ping"}},
        {RequestBody::Logoff(7), "txtcod=7&act=logoff&", BodyFields::CodeAct, {"7", "logoff"}},
        {RequestBody::Invite(7, 12),
         "txtcod=7&txtcod2=12&act=new&",
         BodyFields::TwoCodesAct,
         {"7", "12", "new"}},
        {RequestBody::Cancel(40), "txtcod=40&act=remove&", BodyFields::CodeAct, {"40", "remove"}},
        {RequestBody::Start(40, 1),
         "txtcod=40&txtcod2=1&act=start&",
         BodyFields::TwoCodesAct,
         {"40", "1", "start"}},
        {RequestBody::Start(40, 1, {300'000, 2'000}),
         "txtcod=40&txtcod2=1&act=start&txtrelogio=300+2&",
         BodyFields::StartWithClock,
         {"40", "1", "start", "300+2"}},
        {RequestBody::GameEnd(1234, 0, 7),
         "txtcod=1234&txtcod2=0&txtcod3=7&act=end&",
         BodyFields::GameEnd,
         {"1234", "0", "7", "end"}},
        {RequestBody::RelayWrite(RelayFile, "0-PLAY-E2E4-8500"),
         "arq=\\xadrez\\games\\1234.txt&msg=0-PLAY-E2E4-8500",
         BodyFields::RelayWrite,
         {RelayFile, "0-PLAY-E2E4-8500"}},
        {RequestBody::RelayWrite(RelayFile, "Brancas=Ana Maria"),
         "arq=\\xadrez\\games\\1234.txt&msg=Brancas=Ana#Maria",
         BodyFields::RelayWrite,
         {RelayFile, "Brancas=Ana#Maria"}},
        {RequestBody::RelayWrite(RelayFile, "Pretas=Jo\xc3\xa3o & Cia"),
         "arq=\\xadrez\\games\\1234.txt&msg=Pretas=Jo\xc3\xa3o#&#Cia",
         BodyFields::RelayWrite,
         {RelayFile, "Pretas=Jo\xc3\xa3o#&#Cia"}},
        {RequestBody::RelayRead(RelayFile, 7),
         "arq=\\xadrez\\games\\1234.txt&indexpos=7",
         BodyFields::RelayRead,
         {RelayFile, "7"}},
        {RequestBody::Poll("1234.txt", true),
         "txtcod=1234.txt&txtid=1&txtmsn=&",
         BodyFields::Poll,
         {"1234.txt", "1", ""}},
        {RequestBody::SetMove("1234.txt", false, "E7E5", 3000, StartPosition),
         "txtcod=1234.txt&txtid=2&txtply=E7E5&txttime=3000&txttab=" + StartPosition + "&",
         BodyFields::SetMove,
         {"1234.txt", "2", "E7E5", "3000", StartPosition}},
        {RequestBody::Interrupt("1234.txt", false),
         "txtcod=1234.txt&txtid=2&txtcmd=130&txtmsg=&",
         BodyFields::SetCommand,
         {"1234.txt", "2", "130", ""}},
        {RequestBody::TimeOver("1234.txt", true, "13/12/2026", "03:40"),
         "txtcod=1234.txt&txtid=2&txtdata=13/12/2026&txttime=03:40&",
         BodyFields::TimeOver,
         {"1234.txt", "2", "13/12/2026", "03:40"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.built, c.wire);
        const FormFields read = ParseFormBody(c.built, c.order);
        EXPECT_TRUE(read.Ok()) << c.wire << ": " << read.error;
        EXPECT_EQ(read.values, c.values) << c.wire;
    }
    // What the server then makes of the values.
    EXPECT_EQ(RelayGameNumber(RelayFile), 1234);
    EXPECT_EQ(RelayGameNumber("1234.txt"), 1234);
    EXPECT_EQ(RelayLine::WriterOf("Brancas=Ana#Maria"), 1);
    EXPECT_EQ(WhiteOfSideField(SideField(false)), false);
    EXPECT_TRUE(IsEncodedPosition(StartPosition));
    EXPECT_EQ(EncodeSquarePair("E7E5"), "cs");
}

TEST(RoundTrip, EveryReplyIsReadBackByTheClient) {
    // The relay: lines stored in their wire form come back as they were stored.
    const std::vector<std::string> stored = {"Brancas=Ana#Maria", "Pretas=Jo\xc3\xa3o",
                                             "0-PLAY-E2E4-8500", "1-PLAY-E7E5-3000"};
    const std::string relay = RelayLine::JoinRelayReply(stored);
    EXPECT_EQ(relay, "Brancas=Ana#Maria<BR>Pretas=Jo\xc3\xa3o<BR>0-PLAY-E2E4-8500<BR>"
                     "1-PLAY-E7E5-3000");
    EXPECT_TRUE(RelayLine::LooksLikeRelayReply(relay));
    EXPECT_EQ(RelayLine::SplitRelayReply(relay), stored);
    EXPECT_TRUE(RelayLine::SameLine(RelayLine::SplitRelayReply(relay)[0],
                                    RelayLine::WhiteName("Ana Maria")));
    EXPECT_EQ(RelayLine::JoinRelayReply({}), "<NOT>");
    EXPECT_TRUE(RelayLine::SplitRelayReply(RelayLine::JoinRelayReply({})).empty());

    // The game page: the opponent's move, the interruption and the result.
    const std::string move = MoveReply(EncodeSquarePair("E2E4"), 8500);
    EXPECT_EQ(move, "1|QA|8500");
    const GameReply played = ParseGameReply(move);
    EXPECT_EQ(played.kind, GameReply::OpponentMove);
    EXPECT_EQ(MoveTextOf(played.from, played.to), "E2E4");
    EXPECT_EQ(played.usedMs, 8500);
    EXPECT_EQ(InterruptedReply(), "130");
    EXPECT_EQ(ParseGameReply(InterruptedReply()).kind, GameReply::Interrupted);
    EXPECT_EQ(GameOverReply(2), "150||2");
    EXPECT_EQ(ParseGameReply(GameOverReply(2)).result, GameReply::BlackWon);
    EXPECT_EQ(ParseGameReply(GameOverReply(0)).result, GameReply::Draw);

    // The login page.
    EXPECT_EQ(LoginAnswer::Accepted(15, "Ana Maria"), "15\tAna Maria");
    EXPECT_EQ(LoginAnswer::Accepted(15, "Jo\xc3\xa3o", "0a1b"), "15\tJo\xc3\xa3o\t0a1b");
    const LoginAnswer::Reading login =
        LoginAnswer::Read(LoginAnswer::Accepted(15, "Jo\xc3\xa3o", "0a1b"));
    EXPECT_EQ(login.kind, LoginAnswer::Reading::Accepted);
    EXPECT_EQ(login.code, 15);
    EXPECT_EQ(login.name, "Jo\xc3\xa3o");
    EXPECT_EQ(login.session, "0a1b");
    EXPECT_EQ(LoginAnswer::Read(LoginAnswer::NoUser).kind, LoginAnswer::Reading::Refused);
    EXPECT_EQ(LoginAnswer::Read(LoginAnswer::NoPass).kind, LoginAnswer::Reading::Refused);

    // The presence page.
    const std::string presence =
        PresenceLine::Write(7, "Ana Maria", 1, 40) + PresenceLine::Write(9, "Jo\xc3\xa3o", 0, 0);
    EXPECT_EQ(presence, "7\tAna Maria\t1\t40\r\n9\tJo\xc3\xa3o\t0\t0\r\n");
    const auto lines = PresenceLine::Lines(presence);
    ASSERT_EQ(lines.size(), 2u);
    const PresenceLine::Entry first = PresenceLine::Read(lines[0]);
    EXPECT_EQ(first.code, 7);
    EXPECT_EQ(first.name, "Ana Maria");
    EXPECT_EQ(first.state, PresenceLine::State::Invited);
    EXPECT_EQ(first.game, 40);
    EXPECT_EQ(PresenceLine::Read(lines[1]).name, "Jo\xc3\xa3o");
}
