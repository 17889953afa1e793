#include "enginesearch.h"
#include "fen.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

std::unique_ptr<EngineSearch> PreparedAt(const char *fen) {
    auto engine = std::make_unique<EngineSearch>();
    engine->LoadPosition(*ParseFen(fen, nullptr));
    engine->PrepareTables();
    return engine;
}

bool UsesEndgameTable(const EngineSearch &engine, int color) {
    for (int sq = 0; sq < 64; ++sq) {
        const int t = color == White ? sq : FlipSquare(sq);
        if (engine.EvalTable(color, King, sq) != KingEndgameTable[t])
            return false;
    }
    return true;
}

bool UsesKingTable(const EngineSearch &engine, int color) {
    for (int sq = 0; sq < 64; ++sq) {
        const int t = color == White ? sq : FlipSquare(sq);
        if (engine.EvalTable(color, King, sq) != KingTable[t])
            return false;
    }
    return true;
}

} // namespace

// A king keeps to the ending's table while the other side has at most 1400 of pieces.
TEST(EngineEvaluate, KingTableSwitchesAbove1400OfMaterial) {
    struct Case {
        const char *fen;
        bool whiteEnding, blackEnding;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", true, true},     // pawns only
        {"6k1/5ppp/8/8/8/8/5PPP/QR4K1 w - - 0 1", true, true},   // white Q+R = 1400
        {"6k1/5ppp/8/8/8/8/5PPP/QRN3K1 w - - 0 1", true, false}, // white Q+R+N = 1700
        {"qrb3k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", false, true}, // black Q+R+B = 1700
    };
    for (const Case &c : cases) {
        const auto engine = PreparedAt(c.fen);
        EXPECT_EQ(UsesEndgameTable(*engine, White), c.whiteEnding) << c.fen;
        EXPECT_EQ(UsesKingTable(*engine, White), !c.whiteEnding) << c.fen;
        EXPECT_EQ(UsesEndgameTable(*engine, Black), c.blackEnding) << c.fen;
        EXPECT_EQ(UsesKingTable(*engine, Black), !c.blackEnding) << c.fen;
    }
}

TEST(EngineEvaluate, PawnShieldFollowsTheKingOnlyOutsideTheEnding) {
    const int g7 = 14, g2 = 54, b7 = 9;
    // 1700 against black: the black king on g8 uses KingTable and its g-pawn earns 20.
    auto middle = PreparedAt("6k1/5ppp/8/8/8/8/5PPP/QRN3K1 w - - 0 1");
    EXPECT_EQ(middle->EvalTable(Black, Pawn, g7), 100 + PawnTable[g2] + KingsideShield[g2]);
    EXPECT_EQ(middle->EvalTable(Black, Pawn, b7), 100 + PawnTable[FlipSquare(b7)]);
    // White faces no pieces: its king is in the ending and its pawns get no shield.
    EXPECT_EQ(middle->EvalTable(White, Pawn, g2), 100 + PawnTable[g2]);

    // A black king on the queen side shields a, b and c pawns instead.
    auto queenside = PreparedAt("1k6/ppp5/8/8/8/8/5PPP/QRN3K1 w - - 0 1");
    EXPECT_EQ(queenside->EvalTable(Black, Pawn, b7),
              100 + PawnTable[FlipSquare(b7)] + QueensideShield[FlipSquare(b7)]);
}

TEST(EngineEvaluate, ScoreIsFromTheSideToMove) {
    struct Case {
        const char *fen;
        int score;
    } cases[] = {
        // Symmetric: nothing to choose.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
        // Lone kings on e1 and e8 (ending table: -5 each) and a white rook on a1 whose file
        // has no pawn of either side: 500 + 10 + 5.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 515},
        {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", -515},
        // A lone white pawn on e4: 100 + 8, isolated -20 and on a half-open file -10, passed
        // +2 x 108.
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 108 - 30 + 216},
        // Doubled isolated pawns on the e-file: each (100 + 8 or 100 + 4) - 5 - 20 - 10, and
        // passed: twice its table value.
        {"4k3/8/8/8/4P3/4P3/8/4K3 w - - 0 1", (108 - 35 + 216) + (104 - 35 + 208)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreparedAt(c.fen)->Evaluate(), c.score) << c.fen;
}
