#pragma once

#include <span>

/// Mark Glickman's Glicko-2 rating system, as a pure function: a rating, how sure it is
/// (the deviation) and how erratic the player is (the volatility), moved by the games of a
/// rating period. Ratings and deviations are on the Glicko scale (a new player 1500 ± 350).
namespace Glicko2 {

/// One player's rating.
struct Rating {
    double rating = 1500;
    double deviation = 350;
    double volatility = 0.06;
};

/// One game of the period: the opponent's rating before it and the player's score (1 a win,
/// 0.5 a draw, 0 a loss).
struct Game {
    Rating opponent;
    double score = 0;
};

/// A new player's rating, and the highest deviation any rating has.
inline constexpr Rating Unrated{};

/// The rating after `periods` rating periods (fractions allowed) in which the player played
/// `games`; the games count as played in the last period. `tau` is the system constant that
/// bounds how fast the volatility changes. No games: only the deviation grows, as it does
/// over the periods before the games. The deviation never exceeds Unrated's.
Rating Rate(const Rating &player, std::span<const Game> games, double tau, double periods = 1);

} // namespace Glicko2
