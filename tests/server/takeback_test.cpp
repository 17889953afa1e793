// Taking back a move by consent: the server's referee passes the request and its answer only
// between windows that said they understand them, once for each move, and an acceptance
// takes the move back on its board, its clock and the archived game, never by removing a
// stored line.

#include "gamearchive.h"
#include "pagesfixture.h"
#include "refereeclock.h"
#include "requestbodies.h"

#include <vector>

using namespace std::chrono_literals;

namespace {

/// The PLAY line of player `player`'s move.
std::string Move(int player, const std::string &move) {
    return std::to_string(player) + "-PLAY-" + move + "-1000";
}

} // namespace

class TakebackTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        NewGame();
    }

    void NewGame(const TimeControl &control = {}) {
        number = 0;
        if (control.Limited()) {
            ASSERT_EQ(database.CreateInvitation(ana, bia, &number, control),
                      GameDatabase::Outcome::Done);
            ASSERT_EQ(database.AcceptInvitation(number, control), GameDatabase::Outcome::Done);
        } else {
            number = AddStartedGame(ana, bia);
        }
        file = std::to_string(number) + ".txt";
    }
    /// A line written by a window that understands the takeback lines.
    PageReply Write(const std::string &line) {
        return relay.Append(RequestBody::RelayWriteTakeback(file, line));
    }
    /// A line written by a window that follows the relay's first description only.
    PageReply WriteLiterally(const std::string &line) {
        return relay.Append(RequestBody::RelayWrite(file, line));
    }
    std::string Relay() { return relay.Read("arq=" + file + "&indexpos=0&").body; }
    /// Both windows understand; white has played e4 and d4, black e5.
    void OpeningUnderstood() {
        for (const std::string &line : {Move(0, "E2E4"), Move(1, "E7E5"), Move(0, "D2D4")})
            ASSERT_EQ(Write(line).body, "OK") << line;
    }

    int ana = 0;
    int bia = 0;
    int number = 0;
    std::string file;
};

TEST_F(TakebackTest, AnAcceptedTakebackGivesTheMoveBackToItsMover) {
    OpeningUnderstood();
    // White resent d4 through the game pages too; black's poll has not taken it yet.
    ASSERT_EQ(game.SetMove("txtcod=" + file + "&txtid=1&txtply=D2D4&txttime=1000&txttab=#&").body,
              "OK");
    EXPECT_EQ(Write("0-VOLTAR-").body, "OK");
    EXPECT_EQ(Write("1-ACEITOVOLTAR-").body, "OK");
    // White moves again from the position before d4; d4 itself would now be legal again too.
    EXPECT_EQ(game.Poll("txtcod=" + file + "&txtid=2&txtmsn=&").body, "")
        << "the move taken back is not resent";
    EXPECT_EQ(Write(Move(1, "D7D5")).status, 409) << "black's turn was taken back";
    EXPECT_EQ(Write(Move(0, "G1F3")).body, "OK");
    EXPECT_EQ(Write(Move(1, "B8C6")).body, "OK");
    // Nothing was removed from the relay: both windows and a rejoining page read it all.
    EXPECT_EQ(Relay(), "0-PLAY-E2E4-1000<BR>1-PLAY-E7E5-1000<BR>0-PLAY-D2D4-1000<BR>0-VOLTAR-<BR>"
                       "1-ACEITOVOLTAR-<BR>0-PLAY-G1F3-1000<BR>1-PLAY-B8C6-1000");

    // Another server process on the same file rebuilds the same board from the lines.
    GameReferee fresh(database, clock);
    EXPECT_EQ(fresh.Append(number, Move(0, "D2D4")).outcome, GameDatabase::Outcome::Done)
        << "d2 still holds its pawn";
}

TEST_F(TakebackTest, TheRequestsThatMeanNothingAreRefusedAndChangeNothing) {
    OpeningUnderstood();
    const std::string before = Relay();
    const struct {
        const char *line;
        const char *why;
    } refused[] = {
        {"1-VOLTAR-", "line refused: the sender's last move was answered already"},
        {"1-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"0-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"1-RECUSOVOLTAR-", "line refused: no takeback was asked of the sender"},
    };
    for (const auto &c : refused) {
        const GameReferee::Appended appended = referee.Append(number, c.line, true);
        EXPECT_EQ(appended.outcome, GameDatabase::Outcome::Refused) << c.line;
        EXPECT_EQ(appended.why, c.why) << c.line;
    }
    EXPECT_EQ(Relay(), before);

    struct Step {
        const char *line;
        const char *why; ///< empty when the line is taken
    };
    const std::vector<Step> steps = {
        {"0-VOLTAR-", ""},
        {"0-VOLTAR-", "line refused: a takeback is asked already"},
        {"0-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"1-RECUSOVOLTAR-", ""},
        {"0-VOLTAR-", "line refused: a takeback was asked already for this move"},
        {"1-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"1-PLAY-G8F6-1000", ""},
        {"0-VOLTAR-", "line refused: the sender's last move was answered already"},
        {"0-PLAY-G1F3-1000", ""},
        {"0-VOLTAR-", ""},
        // Moving instead of answering is the answer: the request lapses.
        {"1-PLAY-B8C6-1000", ""},
        {"0-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"1-ACEITOVOLTAR-", "line refused: no takeback was asked of the sender"},
        {"0-PLAY-F1B5-1000", ""},
    };
    for (const Step &step : steps) {
        const GameReferee::Appended appended = referee.Append(number, step.line, true);
        EXPECT_EQ(appended.outcome,
                  *step.why ? GameDatabase::Outcome::Refused : GameDatabase::Outcome::Done)
            << step.line;
        EXPECT_EQ(appended.why, step.why) << step.line;
    }
}

TEST_F(TakebackTest, FirstMovesAndFinishedGamesAreNotTakenBack) {
    ASSERT_EQ(Write("Brancas=Ana").body, "OK") << "black's window says it understands";
    ASSERT_EQ(Write(Move(0, "E2E4")).body, "OK");
    EXPECT_EQ(referee.Append(number, "0-VOLTAR-", true).why,
              "line refused: a side's first move is not taken back");
    ASSERT_EQ(Write(Move(1, "E7E5")).body, "OK");
    ASSERT_EQ(Write(Move(0, "D2D4")).body, "OK");
    ASSERT_EQ(Write("1-ABANDON-").body, "OK");
    EXPECT_EQ(referee.Append(number, "0-VOLTAR-", true).why, "game closed: the game is over");
}

TEST_F(TakebackTest, AWindowThatNeverSaidItUnderstandsIsNeverAskedNorAnswered) {
    // Black's window follows the relay's first description: it would not know the line.
    ASSERT_EQ(Write(Move(0, "E2E4")).body, "OK");
    ASSERT_EQ(WriteLiterally(Move(1, "E7E5")).body, "OK");
    ASSERT_EQ(Write(Move(0, "D2D4")).body, "OK");
    const std::string before = Relay();
    const GameReferee::Appended asked = referee.Append(number, "0-VOLTAR-", true);
    EXPECT_EQ(asked.outcome, GameDatabase::Outcome::Refused);
    EXPECT_EQ(asked.why, "line refused: the opponent's program does not take back moves");
    EXPECT_EQ(Relay(), before);

    // Once black's window says it understands (with any line it writes), white may ask; the
    // server remembers it after a restart.
    ASSERT_EQ(Write(Move(1, "G8F6")).body, "OK");
    ASSERT_EQ(Write(Move(0, "C2C4")).body, "OK");
    GameReferee fresh(database, clock);
    EXPECT_EQ(fresh.Append(number, "0-VOLTAR-").outcome, GameDatabase::Outcome::Done);
    // Black's literal answer is still an answer it chose to write.
    EXPECT_EQ(fresh.Append(number, "1-ACEITOVOLTAR-").outcome, GameDatabase::Outcome::Done);
    EXPECT_EQ(fresh.Append(number, Move(0, "C2C4")).outcome, GameDatabase::Outcome::Done);
}

TEST_F(TakebackTest, TheClockReturnsToTheMoverAndTheIncrementGoes) {
    NewGame({60'000, 2'000});
    const auto readBy = [this](int reader) { relay.Read("arq=" + file + "&indexpos=0&", reader); };
    ASSERT_EQ(Write(Move(0, "E2E4")).body, "OK");
    readBy(1);
    clock.Advance(5s);
    ASSERT_EQ(Write(Move(1, "E7E5")).body, "OK");
    readBy(0);
    clock.Advance(10s);
    ASSERT_EQ(Write(Move(0, "D2D4")).body, "OK"); // white: 60 + 2 + 2 - 10 = 54 s left
    readBy(1);
    clock.Advance(3s);
    ASSERT_EQ(Write("0-VOLTAR-").body, "OK");
    clock.Advance(4s);
    ASSERT_EQ(Write("1-ACEITOVOLTAR-").body, "OK"); // black thought 7 s more: 57 - 7 = 50 s
    EXPECT_EQ(referee.ClockOf(number),
              (ClockReply{{60'000, 2'000}, 52'000, 50'000, ClockReply::NoneRunning}))
        << "d4's increment is gone; white's clock waits for the acceptance to reach it";
    readBy(0);
    clock.Advance(6s);
    EXPECT_EQ(referee.ClockOf(number),
              (ClockReply{{60'000, 2'000}, 46'000, 50'000, ClockReply::WhiteRunning}));
    // A rebuilt clock knows no moment of delivery: each clock, white's after the takeback
    // too, starts DeliveryGraceMs after the line that started it (white 7 + 3 s used, black
    // 2 + 4 s), and the takeback takes the same increment back.
    GameReferee fresh(database, clock);
    EXPECT_EQ(fresh.ClockOf(number),
              (ClockReply{{60'000, 2'000}, 52'000, 56'000, ClockReply::WhiteRunning}));
}

TEST_F(TakebackTest, TheArchiveKeepsOnlyTheMovesThatStood) {
    OpeningUnderstood();
    ASSERT_EQ(Write("0-VOLTAR-").body, "OK");
    ASSERT_EQ(Write("1-ACEITOVOLTAR-").body, "OK");
    ASSERT_EQ(Write(Move(0, "G1F3")).body, "OK");
    ASSERT_EQ(Write("1-ABANDON-").body, "OK");
    const auto lines = database.StampedRelayLines(number);
    ASSERT_TRUE(lines);
    ArchivedGame archived;
    archived.result = 1;
    const auto movetext = ArchiveMovetext(archived, *lines);
    ASSERT_TRUE(movetext);
    EXPECT_NE(movetext->find("Nf3"), std::string::npos) << *movetext;
    EXPECT_EQ(movetext->find("d4"), std::string::npos) << *movetext;
    const auto stored = GameArchive(database).Finished(number);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->plies, 3);
}
