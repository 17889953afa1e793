// The server judges every relay line on its own rules board: moves only in turn and by the
// rules, results only when the board or the players' closing lines support them.

#include "pagesfixture.h"

#include <vector>

using namespace std::string_literals;

namespace {

/// The PLAY lines of moves given as "E2E4" texts, white first.
std::vector<std::string> Moves(const std::vector<std::string> &moves) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < moves.size(); ++i)
        lines.push_back(std::to_string(i % 2) + "-PLAY-" + moves[i] + "-1000");
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// Fool's mate: black mates on its second move.
const std::vector<std::string> FoolsMate = Moves({"F2F3", "E7E5", "G2G4", "D8H4"});

/// The shortest known stalemate: black, to move after 10. Qe6, has no move and no check.
const std::vector<std::string> Stalemate =
    Moves({"E2E3", "A7A5", "D1H5", "A8A6", "H5A5", "H7H5", "H2H4", "A6H6", "A5C7", "F7F6", "C7D7",
           "E8F7", "D7B7", "D8D3", "B7B8", "D3H7", "B8C8", "F7G6", "C8E6"});

/// White's pawn takes the rook on a8 and becomes a queen that mates along the back rank:
/// the PLAY line first, then the PROMOTION line.
const std::vector<std::string> PromotionMate =
    Moves({"A2A4", "B7B5", "A4B5", "B8C6", "H2H3", "C6E5", "H3H4", "C8B7",
           "A1A2", "B7E4", "A2A1", "E4F5", "A1A2", "C7C5", "A2A1", "D8B6",
           "A1A2", "B6H6", "B5B6", "H6G6", "B6B7", "G6H6", "B7A8"}) +
    std::vector<std::string>{"0-PROMOTION-1-q-"};

/// A game whose captures leave a king and a bishop against a bare king.
std::vector<std::string> NoMatingMaterialGame() {
    return Moves({"C2C3", "A7A6", "G2G4", "B8C6", "B2B3", "D7D5", "E2E4", "C8G4", "E4D5", "D8D5",
                  "F1D3", "D5B3", "D1G4", "B3A2", "G4G7", "A2B1", "D3A6", "B1B5", "G7F7", "E8F7",
                  "A6B5", "A8A1", "B5C6", "A1C1", "E1E2", "C1C3", "C6B7", "C3E3", "E2E3", "E7E5",
                  "E3F3", "H7H5", "F3E4", "F8E7", "E4E5", "E7B4", "E5E4", "B4D2", "G1F3", "F7E8",
                  "F3D2", "E8F8", "H1C1", "G8F6", "E4E3", "C7C5", "C1C5", "F8F7", "C5H5", "H8H5",
                  "F2F3", "F7E7", "D2B3", "H5H2", "B3C5", "H2H4", "C5E4", "F6E4", "F3E4", "H4H1",
                  "E3F2", "H1H3", "B7C6", "H3H4", "F2E3", "H4E4", "C6E4"});
}

} // namespace

class GameRefereeTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        NewGame();
    }

    void NewGame() {
        number = AddStartedGame(ana, bia);
        file = std::to_string(number) + ".txt";
    }
    PageReply Append(const std::string &line) {
        return relay.Append("arq=" + file + "&msg=" + line + "&");
    }
    void Play(const std::vector<std::string> &lines) {
        for (const std::string &line : lines)
            ASSERT_EQ(Append(line).body, "OK") << line;
    }
    std::string Poll(int side) {
        return game.Poll("txtcod=" + file + "&txtid=" + std::to_string(side) + "&txtmsn=&").body;
    }
    std::string Relay() { return relay.Read("arq=" + file + "&indexpos=0&").body; }
    /// The game window's act=end: the winner's code (0 a draw) and another player's code.
    PageReply End(int winner, int reporter) {
        return presencePages.Games("txtcod=" + std::to_string(number) +
                                   "&txtcod2=" + std::to_string(winner) +
                                   "&txtcod3=" + std::to_string(reporter) + "&act=end&");
    }
    PageReply TimeOver(int winnerSide) {
        return game.TimeOver("txtcod=" + file + "&txtid=" + std::to_string(winnerSide) +
                             "&txtdata=13/12/2026&txttime=12:00:00&");
    }

    int ana = 0;
    int bia = 0;
    int number = 0;
    std::string file;
};

TEST_F(GameRefereeTest, EveryWayAGameEndsIsRecordedWithItsResult) {
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        const char *result; ///< as code 150 reports it
    } cases[] = {
        {"mate on the board, then the mated side's MATE", FoolsMate + std::vector{"0-MATE-"s}, "2"},
        {"a promotion that mates, then the mated side's MATE",
         PromotionMate + std::vector{"1-MATE-"s}, "1"},
        {"a resignation by black", Moves({"E2E4", "E7E5"}) + std::vector{"1-ABANDON-"s}, "1"},
        {"a resignation by white", Moves({"E2E4", "E7E5"}) + std::vector{"0-ABANDON-"s}, "2"},
        {"a draw offered by white and accepted by black",
         Moves({"E2E4", "E7E5"}) + std::vector{"0-EMPATE-"s, "0-PLAY-G1F3-1"s, "1-ACEITOEMPATE-"s},
         "0"},
        {"a stalemate", Stalemate, "0"},
        {"no mating material", NoMatingMaterialGame(), "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        Play(c.lines);
        const std::string over = "150||" + std::string(c.result);
        EXPECT_EQ(Poll(1), over);
        EXPECT_EQ(Poll(2), over);
        // The windows' reports of the same end are taken; of another end, refused.
        const int winner = c.result == "1"s ? ana : c.result == "2"s ? bia : 0;
        EXPECT_EQ(End(winner, winner == ana ? bia : ana).body, "OK");
        EXPECT_EQ(End(winner == ana ? bia : ana, ana).status, 409);
        EXPECT_EQ(Append("0-PLAY-A2A3-1").status, 409) << "a move after the end";
        EXPECT_EQ(Poll(1), over);
    }
}

TEST_F(GameRefereeTest, ForgedResultsAndIllegalLinesAreRefusedAndChangeNothing) {
    Play(Moves({"E2E4", "E7E5"}) + std::vector{"0-EMPATE-"s});
    const std::string relayBefore = Relay();
    const std::vector<std::string> forged = {
        "0-MATE-",          // nobody is mated
        "1-MATE-",          //
        "0-ACEITOEMPATE-",  // white accepting its own offer
        "1-PLAY-D7D5-1",    // black out of turn
        "0-PLAY-E4E6-1",    // against the rules
        "0-PLAY-E7E5-1",    // the other side's piece
        "0-PLAY-Z9Z9-1",    // not a move
        "0-PLAY-",          //
        "0-PROMOTION-5-q-", // no pawn waits for promotion
        "2-ABANDON-",       // no such player
        "0-WIN-",           // no such command
        "x-PLAY-D2D4-1",    // no sender
    };
    for (const std::string &line : forged) {
        const PageReply reply = Append(line);
        EXPECT_EQ(reply.status, 409) << line;
        EXPECT_EQ(reply.body, "") << line;
    }
    EXPECT_EQ(TimeOver(1).status, 409) << "a game without a clock never runs out of time";
    EXPECT_EQ(TimeOver(2).status, 409);
    EXPECT_EQ(End(ana, bia).status, 409) << "a win the board does not show";
    EXPECT_EQ(End(bia, ana).status, 409);
    EXPECT_EQ(End(0, ana).status, 409) << "a draw nobody agreed";
    EXPECT_EQ(Relay(), relayBefore);
    EXPECT_EQ(Poll(1), "");
    EXPECT_EQ(Poll(2), "");
    EXPECT_FALSE(database.Game(number)->result);

    // The offer stays open while the game goes on; black accepts it later.
    EXPECT_EQ(Append("0-PLAY-G1F3-1").body, "OK");
    EXPECT_EQ(Append("1-ACEITOEMPATE-").body, "OK");
    EXPECT_EQ(Poll(1), "150||0");
    EXPECT_EQ(Append("1-ABANDON-").status, 409) << "a resignation after the draw";
    EXPECT_EQ(Append("0-ACEITOEMPATE-").body, "OK") << "the same end said again";
}

TEST_F(GameRefereeTest, APromotionWaitsForItsPieceAndAnInterruptionIsNoWin) {
    // White's pawn walks to b8 by taking; the PLAY line waits for the PROMOTION line.
    Play(Moves({"A2A4", "B7B5", "A4B5", "A7A6", "B5A6", "C8B7", "A6B7", "H7H6"}));
    EXPECT_EQ(Append("0-PLAY-B7A8-1").body, "OK");
    EXPECT_EQ(Append("1-PLAY-H6H5-1").status, 409) << "black moves before the piece is named";
    EXPECT_EQ(Append("0-PROMOTION-2-n-").status, 409) << "another square";
    EXPECT_EQ(Append("0-PROMOTION-1-p-").status, 409) << "a pawn stays no pawn";
    EXPECT_EQ(Append("1-PROMOTION-1-q-").status, 409) << "the other player";
    EXPECT_EQ(Append("0-PROMOTION-1-n-").body, "OK");
    EXPECT_EQ(Append("1-PLAY-H6H5-1").body, "OK");
    // The knight on a8 moves as a knight.
    EXPECT_EQ(Append("0-PLAY-A8C7-1").body, "OK");

    // A resend carries only the side's last move.
    const std::string tab = "&txttime=1&txttab=#&";
    EXPECT_EQ(game.SetMove("txtcod=" + file + "&txtid=1&txtply=A8C7" + tab).body, "OK");
    EXPECT_EQ(game.SetMove("txtcod=" + file + "&txtid=1&txtply=C7E8" + tab).status, 409);
    EXPECT_EQ(game.SetMove("txtcod=" + file + "&txtid=2&txtply=A8C7" + tab).status, 409);

    EXPECT_EQ(game.SetCommand("txtcod=" + file + "&txtid=2&txtcmd=130&txtmsg=&").body, "OK");
    EXPECT_EQ(Poll(2), "1|0a|1");
    EXPECT_EQ(Poll(1), "130");
    EXPECT_FALSE(database.Game(number)->result);
    EXPECT_EQ(Append("1-PLAY-E7E5-1").status, 409) << "a move after the interruption";
    EXPECT_EQ(Append("0-ABANDON-").status, 409);
    EXPECT_EQ(End(ana, bia).status, 409);
}

TEST_F(GameRefereeTest, TheBoardIsRebuiltFromTheStoredLines) {
    Play(Moves({"F2F3", "E7E5", "G2G4"}));
    // Another server process on the same file knows the position from the relay alone.
    GameReferee fresh(database, clock);
    EXPECT_EQ(fresh.Append(number, "1-PLAY-E2E4-1").outcome, GameDatabase::Outcome::Refused);
    EXPECT_EQ(fresh.Append(number, "1-PLAY-D8H4-1").outcome, GameDatabase::Outcome::Done);
    EXPECT_EQ(database.Game(number)->result, 2);
}

TEST_F(GameRefereeTest, RefusedLinesNeverMakeTheRefereeRebuildTheGame) {
    // A relay an older server filled with lines nobody judged, one line short of its cap.
    for (int i = 1; i < GameDatabase::MaximumRelayLines; ++i)
        ASSERT_EQ(database.AppendRelayLine(number, "Brancas=" + std::to_string(i)),
                  GameDatabase::Outcome::Done);
    GameReferee referee(database, clock);
    ASSERT_EQ(referee.Append(number, "0-PLAY-E2E4-1").outcome, GameDatabase::Outcome::Done);
    EXPECT_EQ(referee.Rebuilds(), 1u);
    const struct {
        const char *line;
        const char *why;
    } refused[] = {
        {"1-PLAY-E7E5-1", "game closed: the relay is full"},
        {"1-PANIC-", "line refused: the relay keeps its room for moves"},
        {"0-PLAY-D2D4-1", "game closed: the relay is full"},
        {"Pretas=Bia", "line refused: the relay keeps its room for moves"},
    };
    for (int round = 0; round < 3; ++round)
        for (const auto &c : refused) {
            const GameReferee::Appended appended = referee.Append(number, c.line);
            EXPECT_EQ(appended.outcome, GameDatabase::Outcome::Refused) << c.line;
            EXPECT_EQ(appended.why, c.why) << c.line;
        }
    EXPECT_EQ(referee.Append(number, "0-PLAY-E2E4-1").outcome, GameDatabase::Outcome::Done)
        << "the resend of the stored move";
    EXPECT_EQ(referee.Rebuilds(), 1u);
}
