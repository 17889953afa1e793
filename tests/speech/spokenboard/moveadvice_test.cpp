// The coach's words on fixed positions: the move as said, and why in one line.
#include "drawwords.h"
#include "fen.h"
#include "moveadvice.h"

#include <gtest/gtest.h>

namespace {

// Parses a full FEN text. A failed parse marks the test as failed and returns a default
// BoardState, so the case still runs.
BoardState At(const char *fen) {
    std::string error;
    const auto state = ParseFen(fen, &error);
    EXPECT_TRUE(state) << error;
    return state.value_or(BoardState{});
}

// Converts a lowercase name to a square, with file 'a' as 1: "e2" calls SquareAt(5, 2).
Square Named(const char *name) {
    return SquareAt(name[0] - 'a' + 1, name[1] - '0');
}

} // namespace

// Each case gives the words for the piece, its from square and its to square, or the words for
// castling, capture, promotion and en passant. The last case, a knight from g1 to g3, is a move it
// cannot make, and gives empty text.
TEST(MoveAdvice, TheMoveInWords) {
    const struct {
        const char *fen;
        const char *from, *to;
        const char *words;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1", "f3",
         "cavalo de G1 para F3"},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "c4", "f7",
         "bispo de C4 toma peão em F7"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", "roque pequeno"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8", "c8", "roque grande"},
        {"8/4P3/8/8/8/8/k7/7K w - - 0 1", "e7", "e8", "peão de E7 para E8 e vira dama"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", "peão de E5 toma peão em D6"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1", "g3", ""},
    };
    // The FEN and the move are printed on failure, so the failing case can be found.
    for (const auto &c : cases)
        EXPECT_EQ(SuggestedMoveWords(At(c.fen), Named(c.from), Named(c.to)).toStdString(), c.words)
            << c.fen << " " << c.from << c.to;
}

// Each case gives a different kind of reason: mate, check combined with an attack, winning
// material, defending a threatened piece, and the general words for a quiet rook move.
TEST(MoveAdvice, WhyInOneLine) {
    const struct {
        const char *fen;
        const char *from, *to;
        const char *why;
    } cases[] = {
        // Scholar's mate.
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5", "f7",
         "dá xeque-mate"},
        // The knight forks king and rook.
        {"r3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", "d5", "c7", "dá xeque e ataca a torre em A8"},
        {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1", "d5", "ganha a dama em D5"},
        // The bishop on c4 is attacked by the pawn on b5; the queen's move defends it.
        {"7k/8/8/1p6/2B5/8/8/3QK3 w - - 0 1", "d1", "e2", "defende o bispo em C4"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a2", "melhora a posição da peça"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MoveReasonWords(At(c.fen), Named(c.from), Named(c.to)).toStdString(), c.why)
            << c.fen << " " << c.from << c.to;
}

// Threefold and fivefold repetition share the same words, and DrawReason::None gives empty text.
TEST(DrawWords, EachReasonHasItsWords) {
    EXPECT_EQ(DrawWords(DrawReason::Stalemate), "empate por afogamento");
    EXPECT_EQ(DrawWords(DrawReason::DeadPosition), "empate: nenhum lado pode dar mate");
    EXPECT_EQ(DrawWords(DrawReason::ThreefoldRepetition), "empate por repetição");
    EXPECT_EQ(DrawWords(DrawReason::FivefoldRepetition), "empate por repetição");
    EXPECT_EQ(DrawWords(DrawReason::FiftyMoves), "empate pela regra dos 50 lances");
    EXPECT_EQ(DrawWords(DrawReason::SeventyFiveMoves), "empate pela regra dos 75 lances");
    EXPECT_EQ(DrawWords(DrawReason::None), "");
}
