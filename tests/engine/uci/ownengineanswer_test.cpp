// Our own search's answer in the form an outside engine gives: the move, the line, and the
// score or the mate counted in moves as UCI counts them.
#include "fen.h"
#include "ownengineanswer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

TEST(OwnEngineAnswer, ScoresAndMatesAsUciSaysThem) {
    const struct {
        const char *fen;
        const char *move; ///< the move expected, or "" for any
        std::optional<int> mateIn;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1},
        // Black's only move, then the rook mates.
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", "a8b8", -1},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", std::nullopt},
    };
    auto search = std::make_unique<EngineSearch>();
    for (const auto &c : cases) {
        const EngineAnswer answer = OwnEngineAnswer(*search, *ParseFen(c.fen, nullptr), {}, 300ms);
        if (*c.move)
            EXPECT_EQ(answer.move, c.move) << c.fen;
        EXPECT_EQ(answer.mateIn, c.mateIn) << c.fen;
        EXPECT_EQ(answer.centipawns.has_value(), !c.mateIn.has_value()) << c.fen;
        EXPECT_EQ(answer.line.rfind(answer.move, 0), 0u) << c.fen;
    }
}
