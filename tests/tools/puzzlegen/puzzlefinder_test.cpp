#include "puzzlefinder.h"

#include <gtest/gtest.h>

namespace {

AnalysedLine Centipawns(int value) {
    AnalysedLine line;
    line.centipawns = value;
    line.moves = {"e2e4"};
    return line;
}

AnalysedLine MateIn(int moves) {
    AnalysedLine line;
    line.mateIn = moves;
    line.moves = {"e2e4"};
    return line;
}

struct WinCase {
    const char *name;
    std::vector<AnalysedLine> lines;
    bool unique;
};

TEST(HasUniqueWin, OneClearWinOrNone) {
    const WinCase cases[] = {
        {"no lines", {}, false},
        {"a lone winning move", {Centipawns(400)}, true},
        {"a win and a level game", {Centipawns(400), Centipawns(20)}, true},
        {"a win and a small edge", {Centipawns(400), Centipawns(150)}, true},
        {"two wins", {Centipawns(900), Centipawns(300)}, false},
        {"an edge that is no clear win", {Centipawns(250), Centipawns(-300)}, false},
        {"a mate and a won game", {MateIn(2), Centipawns(800)}, true},
        {"two mates", {MateIn(1), MateIn(3)}, false},
        {"a mate and being mated", {MateIn(2), MateIn(-3)}, true},
        {"being mated", {MateIn(-1), MateIn(-1)}, false},
    };
    for (const WinCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(HasUniqueWin(test.lines), test.unique);
    }
}

TEST(AnalysedLine, MatesOutweighMaterialTheSoonerTheMore) {
    EXPECT_GT(MateIn(1).Value(), MateIn(2).Value());
    EXPECT_GT(MateIn(5).Value(), Centipawns(5000).Value());
    EXPECT_LT(MateIn(-1).Value(), MateIn(-2).Value());
    EXPECT_LT(MateIn(-5).Value(), Centipawns(-5000).Value());
}

} // namespace
