// The Glicko-2 arithmetic against Glickman's worked example and the cases a rating server
// meets, and the classing of time controls into speed classes.
#include "glicko2.h"
#include "ratingrules.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using Glicko2::Game;
using Glicko2::Rating;

TEST(Glicko2, GlickmansWorkedExample) {
    // "Example of the Glicko-2 system": a 1500 ± 200 player, volatility 0.06, τ = 0.5.
    const Rating player{1500, 200, 0.06};
    // Three opponents as {rating, deviation, volatility} with a score: a win against 1400 and
    // losses to 1550 and 1700.
    const std::vector<Game> games = {
        {{1400, 30, 0.06}, 1}, {{1550, 100, 0.06}, 0}, {{1700, 300, 0.06}, 0}};
    // The third argument is τ.
    const Rating after = Glicko2::Rate(player, games, 0.5);
    EXPECT_NEAR(after.rating, 1464.06, 0.01);
    EXPECT_NEAR(after.deviation, 151.52, 0.01);
    // The volatility barely moves, so its tolerance is a thousand times tighter than the rating's.
    EXPECT_NEAR(after.volatility, 0.05999, 0.00001);
}

TEST(Glicko2, EdgeCases) {
    // From here on, Rate also gets a fourth argument, the days away before the games; 0 means
    // none.
    const double tau = RatingRules::Tau;
    {
        SCOPED_TRACE("against a much weaker player a win gains almost nothing, a loss much");
        const Game win{{800, 50, 0.06}, 1};
        const Game loss{{800, 50, 0.06}, 0};
        // {&win, 1} passes a range of one game as a pointer and a count.
        const Rating won = Glicko2::Rate({1500, 50, 0.06}, {&win, 1}, tau, 0);
        const Rating lost = Glicko2::Rate({1500, 50, 0.06}, {&loss, 1}, tau, 0);
        EXPECT_GT(won.rating, 1500);
        EXPECT_LT(won.rating, 1500.5);
        EXPECT_LE(won.deviation, 50);
        EXPECT_LT(lost.rating, 1490);
        // The loss costs more than twenty times what the win gained.
        EXPECT_GT(1500 - lost.rating, 20 * (won.rating - 1500));
    }
    {
        SCOPED_TRACE("a draw between equals moves neither rating, and both grow surer");
        const Game draw{{1500, 350, 0.06}, 0.5};
        // Expected score equals the actual 0.5, so the rating stays at 1500 within 1e-9.
        const Rating after = Glicko2::Rate({1500, 350, 0.06}, {&draw, 1}, tau, 0);
        EXPECT_NEAR(after.rating, 1500, 1e-9);
        EXPECT_LT(after.deviation, 350);
    }
    {
        SCOPED_TRACE("a win and the loss that goes with it move two equals by the same amount");
        const Game win{{1600, 80, 0.06}, 1};
        const Game loss{{1600, 80, 0.06}, 0};
        const Rating winner = Glicko2::Rate({1600, 80, 0.06}, {&win, 1}, tau, 0);
        const Rating loser = Glicko2::Rate({1600, 80, 0.06}, {&loss, 1}, tau, 0);
        // The same opponent and equal but opposite scores give equal and opposite changes.
        EXPECT_NEAR(winner.rating - 1600, 1600 - loser.rating, 1e-6);
        EXPECT_GT(winner.rating - 1600, 5);
    }
    {
        SCOPED_TRACE("a year away: the deviation grows, the rating stays, past 110 provisional");
        const Rating settled{1800, 60, 0.06};
        EXPECT_FALSE(RatingRules::Provisional(settled));
        const Rating year = Glicko2::Rate(settled, {}, tau, 365);
        EXPECT_EQ(year.rating, 1800);
        // 173.7178 is the Glicko-2 scale and 0.0036 is the volatility 0.06 squared per day.
        // 60/173.7178 ≈ 0.345, squared ≈ 0.119; adding 365 × 0.0036 = 1.314 gives 1.433, and its
        // square root times 173.7178 ≈ 208, past the 110 limit.
        EXPECT_NEAR(year.deviation, 173.7178 * std::sqrt(std::pow(60 / 173.7178, 2) + 365 * 0.0036),
                    1e-6);
        EXPECT_TRUE(RatingRules::Provisional(year));
        // 100000 days would grow the deviation far past 350, and the result is capped at exactly
        // 350.
        EXPECT_EQ(Glicko2::Rate(settled, {}, tau, 100000).deviation, 350) << "never past 350";
    }
    {
        SCOPED_TRACE("a new player's first game is bounded by the new player's deviation");
        const Game win{{1500, 350, 0.06}, 1};
        // Even with 30 days away added, an unrated player's deviation does not rise past 350.
        const Rating after = Glicko2::Rate(Glicko2::Unrated, {&win, 1}, tau, 30);
        EXPECT_LE(after.deviation, 350);
        EXPECT_GT(after.rating, 1600);
    }
}

// Each case classes base + 40 × increment seconds: under 480 is blitz, under 1500 rapid, and
// anything else classical. For example, 300 + 3 gives 300 + 120 = 420, which is blitz, and 1200 +
// 15 gives 1800, which is classical.
TEST(RatingRules, TimeControlsAreClassedByEstimatedDuration) {
    using RatingRules::SpeedClass;
    const struct {
        long long baseSeconds;
        long long incrementSeconds;
        std::optional<SpeedClass> speed;
    } cases[] = {
        {0, 0, std::nullopt},         // no clock: casual
        {60, 0, SpeedClass::Blitz},   // 1 minute
        {180, 2, SpeedClass::Blitz},  // 3 + 80 s = 4:20
        {300, 3, SpeedClass::Blitz},  // 5 + 2 = 7 minutes
        {300, 5, SpeedClass::Rapid},  // 5 + 200 s = 8:20
        {420, 2, SpeedClass::Rapid},  // 7 + 80 s = 8:20
        {479, 0, SpeedClass::Blitz},  // one second under 8 minutes
        {480, 0, SpeedClass::Rapid},  // 8 minutes exactly
        {900, 10, SpeedClass::Rapid}, // 15 + 400 s = 21:40
        {1499, 0, SpeedClass::Rapid}, // one second under 25 minutes
        {1500, 0, SpeedClass::Classical},
        {1200, 15, SpeedClass::Classical}, // 20 + 10 = 30 minutes
    };
    for (const auto &c : cases) {
        // TimeControl takes milliseconds, so both figures are multiplied by 1000.
        const TimeControl control{c.baseSeconds * 1000, c.incrementSeconds * 1000};
        EXPECT_EQ(RatingRules::SpeedClassOf(control), c.speed)
            << c.baseSeconds << "+" << c.incrementSeconds;
    }
    // Each class's key reads back as the same class, an unknown key gives no class, and rapid has
    // the Portuguese name.
    for (const SpeedClass speed : {SpeedClass::Blitz, SpeedClass::Rapid, SpeedClass::Classical})
        EXPECT_EQ(RatingRules::SpeedClassOfKey(RatingRules::Key(speed)), speed);
    EXPECT_EQ(RatingRules::SpeedClassOfKey("bullet"), std::nullopt);
    EXPECT_EQ(RatingRules::Name(SpeedClass::Rapid), "rápida");
}

TEST(RatingRules, BothPlayersOfARatedGameAreRatedAgainstTheOtherAsTheyStoodBefore) {
    // One rating period in milliseconds, used here as a day.
    const long long day = RatingRules::PeriodMs;
    const Glicko2::Rating white{1700, 80, 0.06};
    const Glicko2::Rating black{1500, 200, 0.06};
    // White last played at time 0 and black at ten periods, and both are rated at ten periods.
    // With the fifth argument 0, white comes out lower and black higher.
    const RatingRules::Pair after = RatingRules::AfterGame(white, 0, black, 10 * day, 0, 10 * day);
    EXPECT_LT(after.white.rating, 1700);
    EXPECT_GT(after.black.rating, 1500);
    // White's ten days away grew its deviation before the game narrowed it.
    const Glicko2::Rating aged = RatingRules::RatingAt(white, 0, 10 * day);
    EXPECT_GT(aged.deviation, 80);
    EXPECT_GT(after.white.deviation, 75);
    // The surer black, at 200, learns more from the game than white at about 85.
    EXPECT_GT(after.black.rating - 1500, 1700 - after.white.rating);
}
