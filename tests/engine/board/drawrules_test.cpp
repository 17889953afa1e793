// The draws by the laws of chess: a dead position, repetition of the same position (same
// placement, side to move, castling rights and possible en passant capture), the fifty- and
// seventy-five-move rules, and what the board does when a draw ends the game or may be
// claimed.
#include "chessbrd.h"
#include "eventlog.h"
#include "fen.h"
#include "playmoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

/// The board set to a FEN position, as a game of its own.
void Load(TChessBrd &board, const char *fen) {
    std::string error;
    // ASSERT in a void helper returns from the helper only; the calling test goes on after the
    // failure is recorded.
    ASSERT_TRUE(LoadFen(board, fen, &error)) << error;
}

bool Raised(const EventLog &log, const std::string &event) {
    // Only a whole log line equal to `event` counts; a line such as "Mate 57-1" does not match
    // "Mate".
    return std::find(log.lines.begin(), log.lines.end(), event) != log.lines.end();
}

/// The placement of a FEN text, as the board keeps it.
std::string Placement(const char *fen) {
    std::string error;
    const auto state = ParseFen(fen, &error);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failed
    // parse returns an empty placement, so that case's later check fails too.
    EXPECT_TRUE(state) << error;
    return state ? state->position : std::string();
}

} // namespace

TEST(DrawRules, DeadPositionOnlyWhenNoMateCanEverHappen) {
    // Each case names the position, gives its FEN and says whether it is dead.
    const struct {
        const char *name;
        const char *fen;
        bool dead;
    } cases[] = {
        {"kings alone", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"king and bishop against king", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"king and knight against king", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", true},
        {"bishops on both colours, one each", "4k3/8/8/8/8/8/8/2B1Kb2 w - - 0 1", false},
        {"bishops on one colour, one each", "4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"three bishops all on dark squares", "4kb2/8/8/8/8/8/1B6/2B1K3 w - - 0 1", true},
        {"bishop against knight: mate possible", "4k3/8/8/8/8/8/8/2B1K1n1 w - - 0 1", false},
        {"two knights against a king", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", false},
        {"knight against knight", "4k3/8/8/8/8/8/8/1N2K1n1 w - - 0 1", false},
        {"bishop pair on both colours", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
        {"a pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"a rook", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"a queen", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
    };
    // IsDeadPosition gets only the placement, so side to move, castling and the move counters play
    // no part here.
    for (const auto &c : cases)
        EXPECT_EQ(IsDeadPosition(Placement(c.fen)), c.dead) << c.name;
}

TEST(DrawRules, RepetitionNeedsTheSameSideCastlingAndEnPassant) {
    // Each line is played from its position; then the current position has occurred this
    // many times, which makes a draw claimable from three on.
    const struct {
        // Each case gives a start position, a line of moves and the expected occurrence count of
        // the final position.
        const char *name;
        const char *fen;
        const char *moves;
        int count;
    } cases[] = {
        {"knights out and back twice: third time",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", 3},
        {"knights out and back once: second time",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3 g8f6 f3g1 f6g8", 2},
        // The rook's triangle hands the move over: the placement is there three times, twice
        // with black to move.
        {"same placement, other side to move", "7k/8/8/8/8/8/8/R6K w - - 0 1",
         "a1a2 h8g8 a2a3 g8h8 a3a1 h8g8 a1a2 g8h8 a2a1", 2},
        {"same placement, same side, third time", "7k/8/8/8/8/8/8/R6K w - - 0 1",
         "a1a2 h8g8 a2a3 g8h8 a3a1 h8g8 a1a2 g8h8 a2a1 h8g8 a1a2 g8h8 a2a1", 3},
        // The first rook moves cost castling rights: the start differs from what follows.
        {"castling rights lost after the first occurrence", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "a1b1 h8g8 b1a1 g8h8 a1b1 h8g8 b1a1 g8h8", 2},
        {"castling rights kept since the second", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "a1b1 h8g8 b1a1 g8h8 a1b1 h8g8 b1a1 g8h8 a1b1 h8g8 b1a1 g8h8", 3},
        // After d7-d5 the e5 pawn may take en passant only that once.
        {"en passant possible in the first occurrence only", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1",
         "d7d5 e1d1 e8d8 d1e1 d8e8 e1d1 e8d8 d1e1 d8e8", 2},
        {"en passant possible, later a third time", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1",
         "d7d5 e1d1 e8d8 d1e1 d8e8 e1d1 e8d8 d1e1 d8e8 e1d1 e8d8 d1e1 d8e8", 3},
        // No pawn stands beside d5: the en passant square changes nothing.
        {"en passant square with no pawn to take", "4k3/3p4/8/8/8/8/8/4K3 b - - 0 1",
         "d7d5 e1d1 e8d8 d1e1 d8e8 e1d1 e8d8 d1e1 d8e8", 3},
    };
    for (const auto &c : cases) {
        TChessBrd board;
        Load(board, c.fen);
        EventLog log(board);
        // Plies are counted as spaces plus one, e.g. "g1f3 g8f6 f3g1 f6g8" has three spaces and so
        // four plies; PlayMoves returns how many it played, so an illegal move shows up as a short
        // count.
        const int plies =
            static_cast<int>(std::count(c.moves, c.moves + std::strlen(c.moves), ' ')) + 1;
        ASSERT_EQ(PlayMoves(board, c.moves), plies) << c.name;
        EXPECT_EQ(board.RepetitionCount(), c.count) << c.name;
        // A draw can be claimed from the third occurrence on; fewer claims nothing.
        const bool claimable = c.count >= 3;
        EXPECT_EQ(board.IsThreefoldRepetition(), claimable) << c.name;
        EXPECT_EQ(board.ClaimableDraw(),
                  claimable ? DrawReason::ThreefoldRepetition : DrawReason::None)
            << c.name;
        // The ThreefoldPosition event is raised exactly when the draw becomes claimable.
        EXPECT_EQ(Raised(log, "ThreefoldPosition"), claimable) << c.name;
        // A claimable draw does not end the game by itself.
        EXPECT_FALSE(Raised(log, "Draw")) << c.name;
        EXPECT_EQ(board.GameDrawReason(), DrawReason::None) << c.name;
    }
}

TEST(DrawRules, ThreefoldIsClaimedAndNoMoveIsEverRefusedForIt) {
    TChessBrd board;
    EventLog log(board);
    // Seven plies put black to move with the start position about to return for the third time,
    // after ply 0 and ply 4, so a claim made now has nothing to claim.
    ASSERT_EQ(PlayMoves(board, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1"), 7);
    EXPECT_EQ(board.ClaimDraw(), DrawReason::None);
    EXPECT_FALSE(Raised(log, "Draw"));
    // This move completes the third occurrence of the start position.
    ASSERT_TRUE(board.PerformMove(F6, G8));
    // The board that froze here once, refusing every move, plays on.
    EXPECT_TRUE(board.IsLegalMove(E2, E4));
    EXPECT_TRUE(board.SideToMoveHasMove());
    // Cleared so that only the claim's own events are compared.
    log.lines.clear();
    EXPECT_EQ(board.ClaimDraw(), DrawReason::ThreefoldRepetition);
    // The claim raises exactly one event, Draw.
    EXPECT_EQ(log.lines, std::vector<std::string>{"Draw"});
    EXPECT_EQ(board.GameDrawReason(), DrawReason::ThreefoldRepetition);
    // Once the claim has ended the game, nothing is left to claim.
    EXPECT_EQ(board.ClaimableDraw(), DrawReason::None);

    // NewGame clears both the ending and any claimable draw.
    board.NewGame();
    EXPECT_EQ(board.GameDrawReason(), DrawReason::None);
    EXPECT_EQ(board.ClaimableDraw(), DrawReason::None);
}

TEST(DrawRules, FifthOccurrenceEndsTheGame) {
    TChessBrd board;
    EventLog log(board);
    // Fifteen plies: the start position has then stood after plies 0, 4, 8 and 12, four times in
    // all.
    ASSERT_EQ(PlayMoves(board, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 "
                               "g1f3 g8f6 f3g1"),
              15);
    EXPECT_EQ(board.GameDrawReason(), DrawReason::None);
    log.lines.clear();
    // The sixteenth ply brings the fifth occurrence, which ends the game without any claim.
    ASSERT_TRUE(board.PerformMove(F6, G8));
    // The move's event comes first, then Draw, then Paint, in that order.
    const std::vector<std::string> expected = {"LegalMove 22-7", "Draw", "Paint"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(board.GameDrawReason(), DrawReason::FivefoldRepetition);
    EXPECT_EQ(board.RepetitionCount(), 5);
    // Even after this ending, IsLegalMove still accepts e2-e4.
    EXPECT_TRUE(board.IsLegalMove(E2, E4));
}

TEST(DrawRules, FiftyAndSeventyFiveMoves) {
    // Each case plays one move from a FEN and gives the expected half-move clock, the ending, the
    // claimable draw and the event to look for (null when none).
    const struct {
        const char *name;
        const char *fen;
        Square from, to;
        int clock;
        DrawReason ended, claimable;
        const char *event;
    } cases[] = {
        {"the hundredth quiet half-move", "7k/8/8/8/8/8/8/R6K w - - 99 80", A1, A2, 100,
         DrawReason::None, DrawReason::FiftyMoves, "FiftyMoves"},
        {"one short of fifty", "7k/8/8/8/8/8/8/R6K w - - 98 80", A1, A2, 99, DrawReason::None,
         DrawReason::None, nullptr},
        {"past fifty, still claimable", "7k/8/8/8/8/8/8/R6K w - - 120 80", A1, A2, 121,
         DrawReason::None, DrawReason::FiftyMoves, nullptr},
        {"a pawn move starts the count again", "7k/8/8/8/8/8/P7/7K w - - 149 80", A2, A3, 0,
         DrawReason::None, DrawReason::None, nullptr},
        {"a capture starts the count again", "7k/8/8/8/8/8/r7/R6K w - - 149 80", A1, A2, 0,
         DrawReason::None, DrawReason::None, nullptr},
        {"the hundred-and-fiftieth ends the game", "7k/8/8/8/8/8/8/R6K w - - 149 80", A1, A2, 150,
         DrawReason::SeventyFiveMoves, DrawReason::None, "Draw"},
        {"a mate on the hundred-and-fiftieth stands", "7k/8/6K1/8/8/8/8/R7 w - - 149 80", A1, A8,
         150, DrawReason::None, DrawReason::None, "Mate 57-1"},
    };
    for (const auto &c : cases) {
        TChessBrd board;
        Load(board, c.fen);
        EventLog log(board);
        ASSERT_TRUE(board.PerformMove(c.from, c.to)) << c.name;
        // The FEN's clock plus one, or 0 after a pawn move or a capture, e.g. 99 becomes 100 and
        // 149 becomes 150.
        EXPECT_EQ(board.HalfMoveClock(), c.clock) << c.name;
        // Only the 150th half-move ends the game, and a mate given on that move takes precedence.
        EXPECT_EQ(board.GameDrawReason(), c.ended) << c.name;
        // Fifty moves stay claimable past 100, as the 121 case shows, until the seventy-five-move
        // rule ends the game.
        EXPECT_EQ(board.ClaimableDraw(), c.claimable) << c.name;
        // With no event expected, only the absence of FiftyMoves is checked; at 121 it is not
        // raised again.
        if (c.event)
            EXPECT_TRUE(Raised(log, c.event)) << c.name;
        else
            EXPECT_FALSE(Raised(log, "FiftyMoves")) << c.name;
    }
}

TEST(DrawRules, KingAndBishopAgainstKingAfterAPromotionEndsTheGame) {
    TChessBrd board;
    // The white pawn takes the last black piece and becomes a bishop: a dead position.
    Load(board, "6n1/5P2/8/8/8/8/k7/7K w - - 0 60");
    // Set before the move; the lowercase 'b' still gives a white bishop, 'B', for white's pawn.
    board.SetPromotionPiece('b');
    EventLog log(board);
    // f7xg8 removes black's last piece besides the king, leaving king and bishop against king.
    ASSERT_TRUE(board.PerformMove(F7, G8));
    EXPECT_EQ(board.PieceAt(G8), 'B');
    // NoMatingMaterial and Draw are both raised, and the reason recorded is DeadPosition.
    EXPECT_TRUE(Raised(log, "NoMatingMaterial"));
    EXPECT_TRUE(Raised(log, "Draw"));
    EXPECT_EQ(board.GameDrawReason(), DrawReason::DeadPosition);
}

TEST(DrawRules, StalemateIsTheReason) {
    TChessBrd board;
    Load(board, "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1");
    // Qg6 leaves the h8 king with no move and not in check.
    ASSERT_TRUE(board.PerformMove(G1, G6));
    EXPECT_EQ(board.GameDrawReason(), DrawReason::Stalemate);
    // A stalemate ends the game, so no draw is left to claim.
    EXPECT_EQ(board.ClaimableDraw(), DrawReason::None);
}

TEST(DrawRules, FenKeepsTheHalfMoveClock) {
    TChessBrd board;
    Load(board, "7k/8/8/8/8/8/8/R6K w - - 37 80");
    // The clock of 37 comes straight from the FEN, and FormatFen writes it back along with the
    // move number 80.
    EXPECT_EQ(board.HalfMoveClock(), 37);
    EXPECT_EQ(FormatFen(board.State()), "7k/8/8/8/8/8/8/R6K w - - 37 80");
}

TEST(DrawRules, CannotMateOnlyWhereNoSeriesOfLegalMovesMates) {
    // White's material is the question; black's may help white mate its own king.
    const struct {
        // `cannot` says whether the side being asked can never mate, whatever series of legal
        // moves follows.
        const char *name;
        const char *fen;
        bool cannot;
    } cases[] = {
        {"a bare king against a queen", "4k3/8/8/8/8/8/8/3qK3 w - - 0 1", true},
        {"a bare king against pawns", "4k3/pppp4/8/8/8/8/8/4K3 w - - 0 1", true},
        {"a knight against a bare king", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", true},
        {"a knight against a queen", "4k3/8/8/8/8/8/8/1N1qK3 w - - 0 1", true},
        {"a knight against a rook: it can block", "4k3/8/8/8/8/8/8/1N1rK3 w - - 0 1", false},
        {"a knight against a pawn", "4k3/p7/8/8/8/8/8/1N2K3 w - - 0 1", false},
        {"a bishop against a bare king", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"a bishop against a rook", "4k3/8/8/8/8/8/8/2B1K2r w - - 0 1", true},
        {"a bishop against a pawn", "4k3/p7/8/8/8/8/8/2B1K3 w - - 0 1", false},
        {"a bishop against a knight", "4k3/8/8/8/8/8/8/2B1K1n1 w - - 0 1", false},
        {"a bishop against a bishop of its colour", "4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"a bishop against a bishop of the other colour", "4k3/8/8/8/8/8/8/2B1Kb2 w - - 0 1",
         false},
        {"two bishops of one colour against a queen", "4k3/8/8/8/8/8/1B6/2BqK3 w - - 0 1", true},
        {"bishops of both colours", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
        {"two knights against a bare king", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", false},
        {"a knight and a bishop", "4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", false},
        {"a pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"a rook", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"a queen against a queen", "4k3/8/8/8/8/8/8/3QKq2 w - - 0 1", false},
    };
    for (const auto &c : cases) {
        // The true flag asks the question for white.
        EXPECT_EQ(CannotMate(Placement(c.fen), true), c.cannot) << c.name;
        // The same position with the colours swapped asks the same of black.
        std::string swapped = Placement(c.fen);
        // Reversing the placement moves each piece to the other end of the text, so white's side
        // becomes black's.
        std::reverse(swapped.begin(), swapped.end());
        // Empty squares are spaces and stay as they are; every piece letter changes case, which
        // swaps its colour.
        for (char &piece : swapped)
            if (piece != ' ')
                piece = static_cast<char>(std::isupper(static_cast<unsigned char>(piece))
                                              ? std::tolower(static_cast<unsigned char>(piece))
                                              : std::toupper(static_cast<unsigned char>(piece)));
        // The false flag asks the same question for black in the swapped position, and the answer
        // must match.
        EXPECT_EQ(CannotMate(swapped, false), c.cannot) << c.name << ", colours swapped";
    }
}
