#include "slidepath.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

/// Every step moves the image by exactly one pixel along one axis or diagonally.
void ExpectOnePixelSteps(const std::vector<QPoint> &path) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPoint step = path[i] - path[i - 1];
        EXPECT_LE(std::abs(step.x()), 1) << i;
        EXPECT_LE(std::abs(step.y()), 1) << i;
        EXPECT_NE(step, QPoint(0, 0)) << i;
    }
}

} // namespace

TEST(SlidePath, KnightGoesHorizontallyFirstThenVertically) {
    // g1 to f3 on the default board: one square left, two up.
    const QPoint from(264, 304), to(224, 224);
    const std::vector<QPoint> path = SlidePath(from, to, true);
    ASSERT_EQ(path.size(), 40u + 80u + 1u);
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    for (int i = 0; i <= 40; ++i)
        EXPECT_EQ(path[i], QPoint(264 - i, 304)) << i;
    for (std::size_t i = 41; i < path.size(); ++i)
        EXPECT_EQ(path[i].x(), 224) << i;
    ExpectOnePixelSteps(path);
}

TEST(SlidePath, BishopGoesAlongTheDiagonal) {
    const QPoint from(104, 304), to(264, 144); // c1 to g5
    const std::vector<QPoint> path = SlidePath(from, to, false);
    ASSERT_EQ(path.size(), 161u);
    for (int i = 0; i <= 160; ++i)
        EXPECT_EQ(path[i], QPoint(104 + i, 304 - i)) << i;
}

TEST(SlidePath, StraightMovesFollowTheLongerAxisAndTruncateTheOther) {
    struct Case {
        QPoint from, to;
        std::size_t index;
        QPoint expected;
    };
    const Case cases[] = {
        {{24, 304}, {24, 24}, 100, {24, 204}}, // a rook up the a-file
        {{0, 0}, {10, 3}, 4, {4, 1}},          // 0.3 per step: 1.2 drawn as 1
        {{100, 100}, {90, 97}, 1, {99, 99}},   // 99.7 drawn as 99
        {{0, 0}, {3, 10}, 9, {2, 9}},          // the longer axis is vertical
    };
    for (const Case &c : cases) {
        const std::vector<QPoint> path = SlidePath(c.from, c.to, false);
        ASSERT_GT(path.size(), c.index);
        EXPECT_EQ(path[c.index], c.expected) << c.index;
        EXPECT_EQ(path.front(), c.from);
        EXPECT_EQ(path.back(), c.to);
        ExpectOnePixelSteps(path);
    }
}

TEST(SlidePath, NoDistanceIsOneStep) {
    EXPECT_EQ(SlidePath({5, 5}, {5, 5}, false), std::vector<QPoint>{QPoint(5, 5)});
    EXPECT_EQ(SlidePath({5, 5}, {5, 5}, true), std::vector<QPoint>{QPoint(5, 5)});
}
