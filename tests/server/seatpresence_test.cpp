// The opponent hears when a player's window or page left the game and came back, as the
// server sees it from the player's reads, with a clock the test moves.

#include "gamereply.h"
#include "pagesfixture.h"
#include "seatpresence.h"
#include "waitingread.h"

#include <optional>

namespace {

constexpr auto Gone = SeatPresence::AbsentAfter + std::chrono::seconds(1);
const std::string AnaLeft = "0|Ana saiu do servidor. A partida continua quando voltar.";
const std::string AnaBack = "0|Ana voltou ao servidor.";
const std::string BiaLeft = "0|Bia saiu do servidor. A partida continua quando voltar.";
const std::string BiaBack = "0|Bia voltou ao servidor.";

} // namespace

class SeatPresenceTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        number = AddStartedGame(AddUser("ana", "Ana"), AddUser("bia", "Bia"));
        file = std::to_string(number) + ".txt";
    }

    /// A relay read by `player` (0 Ana, white; 1 Bia, black) as the server with sessions
    /// makes it, naming the reader; `wait` seconds for a waiting read.
    PageReply Read(int player, long long from, int wait = 0) {
        std::string body = "arq=" + file + "&indexpos=" + std::to_string(from) + "&";
        if (wait > 0)
            body += std::string(WaitingRead::Field) + "=" + std::to_string(wait) + "&";
        return relay.Read(body, player);
    }
    /// The game pages' poll of `player`.
    std::string Poll(int player) {
        return pages.Poll("txtcod=" + file + "&txtid=" + std::to_string(player + 1) + "&txtmsn=&")
            .body;
    }
    /// Both players read and poll, as two open windows do.
    void BothThere(long long from = 0) {
        for (int player : {0, 1}) {
            Read(player, from);
            EXPECT_EQ(Poll(player), "");
        }
    }

    SeatPresence seats{clock};
    RelayPages relay{database, referee, nullptr, &seats};
    GamePages pages{database, referee, &seats};
    int number = 0;
    std::string file;
};

TEST_F(SeatPresenceTest, AWindowThatStopsReadingIsSaidGoneOnceAndBackWhenItReadsAgain) {
    BothThere();
    // Bia's window closes; Ana's goes on reading and polling.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(SeatPresence::AbsentAfter / 3);
        Read(0, 0);
        EXPECT_EQ(Poll(0), "") << "not yet gone after " << i + 1 << " thirds";
    }
    clock.Advance(std::chrono::seconds(2));
    Read(0, 0);
    EXPECT_EQ(Poll(0), BiaLeft);
    clock.Advance(Gone);
    Read(0, 0);
    EXPECT_EQ(Poll(0), "") << "said once";
    EXPECT_EQ(Poll(1), "") << "Bia's own poll brings her nothing about herself";
    EXPECT_EQ(Poll(0), BiaBack) << "her poll was a read: she is back";
    EXPECT_EQ(Poll(0), "");
}

TEST_F(SeatPresenceTest, AWindowStartedAnewCatchingUpFromTheFirstLineIsSaidBack) {
    for (const char *line : {"Brancas=Ana", "0-PLAY-E2E4-100", "1-PLAY-E7E5-100"})
        EXPECT_EQ(relay.Append("arq=" + file + "&msg=" + line + "&").body, "OK");
    BothThere(0);
    Read(0, 3);
    Read(1, 3);
    // Ana's window closes and the centre starts it again at once: it reads from the start.
    clock.Advance(std::chrono::seconds(3));
    EXPECT_EQ(Read(0, 0).body, "Brancas=Ana<BR>0-PLAY-E2E4-100<BR>1-PLAY-E7E5-100");
    EXPECT_EQ(Poll(1), AnaBack);
    EXPECT_EQ(Poll(1), "");
    // Reading on from where it is, asking again for the same lines after a failure, and two
    // reads crossing on the way are no return.
    Read(0, 3);
    Read(0, 3);
    Read(0, 2);
    EXPECT_EQ(Poll(1), "");
}

TEST_F(SeatPresenceTest, APlayerOnlyWaitingIsNeverSaidGone) {
    BothThere();
    // Bia's page holds waiting reads, each up to the longest wait; Ana's window polls.
    for (int i = 0; i < 10; ++i) {
        Read(1, 0, WaitingRead::MaximumSeconds);
        clock.Advance(std::chrono::seconds(WaitingRead::MaximumSeconds));
        Read(0, 0);
        EXPECT_EQ(Poll(0), "") << i;
    }
}

TEST_F(SeatPresenceTest, ADepartureNotYetHeardIsDroppedWhenThePlayerIsBack) {
    BothThere();
    clock.Advance(Gone);
    Read(0, 0); // Ana's read finds Bia gone; her poll has not come yet.
    Read(1, 0); // Bia is back before it.
    EXPECT_EQ(Poll(0), "");
}

TEST_F(SeatPresenceTest, AWaitingReadSaysTheGamePagesHaveTheNews) {
    BothThere();
    clock.Advance(Gone);
    const PageReply read = Read(0, 0, WaitingRead::MaximumSeconds);
    ASSERT_EQ(read.headers.size(), 1u);
    EXPECT_EQ(read.headers[0].first, WaitingRead::NewsHeader);
    EXPECT_EQ(read.headers[0].second, WaitingRead::GameNews);
    EXPECT_FALSE(read.nothingNew);
    EXPECT_EQ(Poll(0), BiaLeft);
    EXPECT_TRUE(Read(0, 0, WaitingRead::MaximumSeconds).nothingNew) << "the news was taken";
}

TEST_F(SeatPresenceTest, ReadsOfAnUnknownReaderAreNotCounted) {
    // A server without sessions cannot tell who reads: nobody is ever said gone or back.
    for (int i = 0; i < 3; ++i) {
        relay.Read("arq=" + file + "&indexpos=0&");
        clock.Advance(Gone);
    }
    relay.Read("arq=" + file + "&indexpos=0&");
    EXPECT_EQ(Poll(0), "");
    EXPECT_EQ(Poll(1), "");
}

TEST_F(SeatPresenceTest, AGameOverSaysItsEndNeverThePresence) {
    BothThere();
    for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
        EXPECT_EQ(relay.Append("arq=" + file + "&msg=" + line + "&").body, "OK") << line;
    clock.Advance(Gone);
    Read(0, 0);
    EXPECT_EQ(Poll(0).substr(0, 4), "150|");
    EXPECT_EQ(Poll(0).substr(0, 4), "150|");
}

TEST(SeatPresenceNews, NewsIsKeptWithinBoundsForAPlayerWhoNeverPolls) {
    FakeClock clock;
    SeatPresence seats(clock);
    seats.Seen(1, 0, 0);
    // Bia's window starts anew again and again; Ana's peer never polls the game pages.
    for (int i = 0; i < 50; ++i) {
        seats.Seen(1, 1, 5);
        EXPECT_TRUE(seats.Seen(1, 1, 0)) << i;
    }
    int kept = 0;
    while (seats.Take(1, 0))
        ++kept;
    EXPECT_LE(kept, 4);
    EXPECT_GE(kept, 1);
}

TEST(SeatPresenceNews, TheMessageKeepsToOneField) {
    EXPECT_EQ(MessageReply("Ana|Bia\r\nsaiu"), "0|Ana Bia  saiu");
    const GameReply read =
        ParseGameReply(MessageReply(SeatPresence::Words(SeatPresence::Change::Back, "Bia")));
    EXPECT_EQ(read.kind, GameReply::Message);
    EXPECT_EQ(read.text, "Bia voltou ao servidor.");
}
