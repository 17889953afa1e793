#pragma once

#include "glicko2.h"
#include "sqliteconnection.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A player's puzzle record as the database keeps it.
struct StoredPuzzleRecord {
    /// A new player's rating until the first outcome; as stored, at `updatedMs`.
    Glicko2::Rating rating;
    /// When the rating was last changed (0 for a new player's).
    long long updatedMs = 0;
    /// Each tried puzzle's id and whether it was solved, in the order first tried.
    std::vector<std::pair<std::string, bool>> outcomes;
};

/// The puzzle_ratings and puzzle_outcomes tables. The caller holds the connection.
namespace PuzzleStore {

/// The tables, made on every open so that files of every layout have them; a file without
/// them has no puzzle record.
inline constexpr const char *Tables = R"sql(
CREATE TABLE IF NOT EXISTS puzzle_ratings (
    player INTEGER PRIMARY KEY REFERENCES users(code),
    rating REAL NOT NULL,
    deviation REAL NOT NULL,
    volatility REAL NOT NULL,
    updated_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS puzzle_outcomes (
    player INTEGER NOT NULL REFERENCES users(code),
    puzzle TEXT NOT NULL,
    solved INTEGER NOT NULL,
    kept_ms INTEGER NOT NULL,
    UNIQUE (player, puzzle)
);
)sql";

/// The player's record as stored; nothing on failure.
std::optional<StoredPuzzleRecord> RecordOf(SqliteConnection &connection, int player);

/// Keeps the outcome of the puzzle `id` of `difficulty` by OutcomeToKeep's rule (only the
/// first outcome moves the rating) in one transaction, and returns the record after it;
/// nothing on failure, when nothing was changed. The rating the outcome moves is the stored
/// one as it stands at `nowMs` (RatingRules::RatingAt), as a game rating is.
std::optional<StoredPuzzleRecord> Keep(SqliteConnection &connection, int player,
                                       const std::string &id, bool solved, int difficulty,
                                       long long nowMs);

} // namespace PuzzleStore
