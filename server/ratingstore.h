#pragma once

#include "glicko2.h"
#include "ratingrules.h"
#include "sqliteconnection.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// A player's rating of one speed class as the database keeps it.
struct StoredRating {
    RatingRules::SpeedClass speed = RatingRules::SpeedClass::Blitz;
    Glicko2::Rating rating;
    /// How many rated games of the class the player has finished.
    long long games = 0;
    /// When the rating was last updated, in milliseconds since 1970 UTC.
    long long updatedMs = 0;
};

/// A player's rating of one class, with the name the pages show.
struct NamedRating {
    int player = 0;
    std::string name;
    StoredRating stored;
};

/// The ratings table and each rated game's ratings before and after it. The caller holds
/// the connection (and, to write, a transaction).
namespace RatingStore {

/// Rates both players of a game whose result was just stored, when the game is rated and has
/// a win or a draw (an aborted or interrupted game changes nobody's rating). `endedMs` is
/// when the game ended. False when the database fails.
bool RateGame(SqliteConnection &connection, int number, long long endedMs);

/// The player's ratings, one per speed class played, in the classes' order; nothing on
/// failure.
std::optional<std::vector<StoredRating>> RatingsOf(SqliteConnection &connection, int player);

/// The ratings of the class that these players have, by player (a player never rated in
/// the class has none); nothing on failure.
std::optional<std::unordered_map<int, StoredRating>> RatingsIn(SqliteConnection &connection,
                                                               RatingRules::SpeedClass speed,
                                                               const std::vector<int> &players);

/// Every rating of the class, of the accounts that are not disabled, with their names;
/// nothing on failure.
std::optional<std::vector<NamedRating>> ClassRatings(SqliteConnection &connection,
                                                     RatingRules::SpeedClass speed);

} // namespace RatingStore
