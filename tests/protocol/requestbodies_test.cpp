#include "requestbodies.h"

#include <gtest/gtest.h>

using namespace RequestBody;

TEST(RequestBody, NamesTheRelayFile) {
    EXPECT_EQ(RelayFilePath("\\xadrez\\games\\", "1234.txt"), "\\xadrez\\games\\1234.txt");
    EXPECT_EQ(RelayFilePath("\\xadrez\\games", "1234.txt"), "\\xadrez\\games\\1234.txt");
    EXPECT_EQ(RelayFilePath("", "1234.txt"), "\\1234.txt");
}

TEST(RequestBody, BuildsEveryBodyExactly) {
    const std::string file = "\\xadrez\\games\\1234.txt";
    EXPECT_EQ(RelayWrite(file, "Brancas=Ana Maria"),
              "arq=\\xadrez\\games\\1234.txt&msg=Brancas=Ana#Maria");
    EXPECT_EQ(RelayRead(file, 7), "arq=\\xadrez\\games\\1234.txt&indexpos=7");
    EXPECT_EQ(GameEnd(1234, 7, 9), "txtcod=1234&txtcod2=7&txtcod3=9&act=end&");
    EXPECT_EQ(Poll("1234.txt", true), "txtcod=1234.txt&txtid=1&txtmsn=&");
    EXPECT_EQ(Poll("1234.txt", false), "txtcod=1234.txt&txtid=2&txtmsn=&");
    EXPECT_EQ(SetMove("1234.txt", false, "E7E5", 3000, "07#"),
              "txtcod=1234.txt&txtid=2&txtply=E7E5&txttime=3000&txttab=07#&");
    EXPECT_EQ(Interrupt("1234.txt", true), "txtcod=1234.txt&txtid=1&txtcmd=130&txtmsg=&");
    // The time-out names the winner, the other side.
    EXPECT_EQ(TimeOver("1234.txt", true, "13/12/2026", "03:40"),
              "txtcod=1234.txt&txtid=2&txtdata=13/12/2026&txttime=03:40&");
}

TEST(RequestBody, BuildsTheCentresBodiesExactly) {
    // Values go in as typed: "&" and "=" inside a password are not escaped.
    EXPECT_EQ(Login("ana", "a&b=c"), "txtlogin=ana&txtpws=a&b=c&");
    EXPECT_EQ(Ping(7), "txtcod=7&act=ping&");
    EXPECT_EQ(Logoff(7), "txtcod=7&act=logoff&");
    EXPECT_EQ(Invite(7, 12), "txtcod=7&txtcod2=12&act=new&");
    EXPECT_EQ(Cancel(40), "txtcod=40&act=remove&");
    EXPECT_EQ(Start(40, StartStep::Accepted), "txtcod=40&txtcod2=1&act=start&");
    EXPECT_EQ(Start(41, StartStep::Confirmed), "txtcod=41&txtcod2=3&act=start&");
    EXPECT_EQ(Start(41, StartStep::WindowStarted), "txtcod=41&txtcod2=4&act=start&");
    // A rated game carries txtrating after the time control; without a clock it cannot be
    // rated, and its body is the casual one.
    const TimeControl blitz{180000, 2000};
    EXPECT_EQ(Invite(7, 12, blitz, true),
              "txtcod=7&txtcod2=12&act=new&txtrelogio=180+2&txtrating=1&");
    EXPECT_EQ(Invite(7, 12, blitz), "txtcod=7&txtcod2=12&act=new&txtrelogio=180+2&");
    EXPECT_EQ(Invite(7, 12, {}, true), "txtcod=7&txtcod2=12&act=new&");
    EXPECT_EQ(Start(40, StartStep::Accepted, blitz, true),
              "txtcod=40&txtcod2=1&act=start&txtrelogio=180+2&txtrating=1&");
}

TEST(RequestBody, ReadsTheSide) {
    EXPECT_EQ(SideField(true), "1");
    EXPECT_EQ(SideField(false), "2");
    EXPECT_EQ(WhiteOfSideField("1"), true);
    EXPECT_EQ(WhiteOfSideField("2"), false);
    for (const char *bad : {"", "0", "3", "12", " 1"})
        EXPECT_EQ(WhiteOfSideField(bad), std::nullopt) << bad;
}
