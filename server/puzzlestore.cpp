/*
 * Reads and writes a player's puzzle record in two tables: one rating row per player, and one
 * outcome row per player and puzzle. Keep opens a write transaction, reads the puzzle's earlier
 * outcome and the record, asks OutcomeToKeep what to store, and writes it with Store. It then
 * reads the record back, committing only when every step succeeded and rolling back otherwise.
 */
#include "puzzlestore.h"

#include "puzzleoutcome.h"
#include "ratingrules.h"

namespace PuzzleStore {

namespace {

/// The puzzle's outcome in the player's record; `failed` set when the database fails.
std::optional<bool> OutcomeOf(SqliteConnection &connection, int player, const std::string &id,
                              bool &failed) {
    auto query =
        connection.Prepare("SELECT solved FROM puzzle_outcomes WHERE player = ?1 AND puzzle = ?2");
    query.Bind(1, player).Bind(2, id);
    // A row gives the stored outcome. No row gives nothing, and `failed` then tells a database
    // failure from a puzzle never tried.
    if (query.Step())
        return query.Integer(0) != 0;
    failed = query.Failed();
    return std::nullopt;
}

bool Store(SqliteConnection &connection, int player, const std::string &id, const KeptOutcome &kept,
           long long nowMs) {
    // An existing row keeps its place in the order first tried.
    auto outcome = connection.Prepare(
        "INSERT INTO puzzle_outcomes (player, puzzle, solved, kept_ms) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (player, puzzle) DO UPDATE SET solved = excluded.solved");
    // kept_ms is written only when the row is new; the update on conflict changes `solved` alone.
    outcome.Bind(1, player).Bind(2, id).Bind(3, kept.solved ? 1 : 0).Bind(4, nowMs).Step();
    if (outcome.Failed())
        return false;
    auto rating = connection.Prepare(
        "INSERT INTO puzzle_ratings (player, rating, deviation, volatility, updated_ms)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (player) DO UPDATE SET"
        " rating = excluded.rating, deviation = excluded.deviation,"
        " volatility = excluded.volatility, updated_ms = excluded.updated_ms");
    rating.Bind(1, player)
        .BindReal(2, kept.rating.rating)
        .BindReal(3, kept.rating.deviation)
        .BindReal(4, kept.rating.volatility)
        .Bind(5, nowMs)
        .Step();
    return !rating.Failed();
}

} // namespace

std::optional<StoredPuzzleRecord> RecordOf(SqliteConnection &connection, int player) {
    StoredPuzzleRecord record;
    {
        auto query = connection.Prepare(
            "SELECT rating, deviation, volatility, updated_ms FROM puzzle_ratings"
            " WHERE player = ?1");
        // With no rating row, the record keeps its default rating and updatedMs 0; only a failed
        // step returns nothing.
        if (query.Bind(1, player).Step()) {
            record.rating = {query.Real(0), query.Real(1), query.Real(2)};
            record.updatedMs = query.Integer(3);
        } else if (query.Failed())
            return std::nullopt;
    }
    auto query = connection.Prepare(
        "SELECT puzzle, solved FROM puzzle_outcomes WHERE player = ?1 ORDER BY rowid");
    query.Bind(1, player);
    // Rows come in rowid order, which the upsert in Store keeps for a puzzle reported again.
    while (query.Step())
        record.outcomes.emplace_back(query.Text(0), query.Integer(1) != 0);
    if (query.Failed())
        return std::nullopt;
    return record;
}

std::optional<StoredPuzzleRecord> Keep(SqliteConnection &connection, int player,
                                       const std::string &id, bool solved, int difficulty,
                                       long long nowMs) {
    // The outcome read and the rating written in one transaction: two outcomes of one
    // player racing each other both count once, in turn.
    if (!connection.Execute("BEGIN IMMEDIATE"))
        return std::nullopt;
    bool failed = false;
    const std::optional<bool> before = OutcomeOf(connection, player, id, failed);
    std::optional<StoredPuzzleRecord> record;
    if (!failed)
        record = RecordOf(connection, player);
    if (record) {
        // A player back after a long time is rated from a deviation grown meanwhile.
        const Glicko2::Rating now = RatingRules::RatingAt(record->rating, record->updatedMs, nowMs);
        const auto kept = OutcomeToKeep(before, solved, now, difficulty);
        // When OutcomeToKeep gives nothing, nothing is written, and the record read above is
        // committed and returned as it was.
        if (kept && !Store(connection, player, id, *kept, nowMs))
            record.reset();
        else if (kept)
            record = RecordOf(connection, player);
    }
    // Any failure, the COMMIT's included, rolls back, so the outcome row and the rating change
    // together or not at all.
    if (!record || !connection.Execute("COMMIT")) {
        connection.Execute("ROLLBACK");
        return std::nullopt;
    }
    return record;
}

} // namespace PuzzleStore
