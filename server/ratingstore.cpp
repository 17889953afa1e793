/*
 * Reads and writes the ratings table, one row per player and speed class. RateGame reads a
 * finished game and skips it when it is unrated, unclocked, unfinished or aborted. Otherwise it
 * reads both ratings (a new player's when absent), computes both updates with
 * RatingRules::AfterGame, logs before and after in game_ratings, and writes both ratings back.
 * RatingsOf, RatingsIn and ClassRatings read the ratings of one player, a list of players, or a
 * whole class. Each function reports a database failure as false or nothing.
 */
#include "ratingstore.h"

#include "gamedatabase.h"

namespace RatingStore {

namespace {

/// The stored rating of a class, or a new player's when there is none (last updated `nowMs`);
/// nothing on failure.
std::optional<StoredRating> ReadOrNew(SqliteConnection &connection, int player,
                                      RatingRules::SpeedClass speed, long long nowMs) {
    auto query = connection.Prepare("SELECT rating, deviation, volatility, games, updated_ms"
                                    " FROM ratings WHERE player = ?1 AND speed = ?2");
    query.Bind(1, player).Bind(2, RatingRules::Key(speed));
    // No row is not a failure. The player gets Glicko2::Unrated, no games and `nowMs` as last
    // update, so RatingAt grows no deviation for them.
    if (!query.Step())
        return query.Failed() ? std::nullopt
                              : std::optional(StoredRating{speed, Glicko2::Unrated, 0, nowMs});
    return StoredRating{speed, Glicko2::Rating{query.Real(0), query.Real(1), query.Real(2)},
                        query.Integer(3), query.Integer(4)};
}

bool Write(SqliteConnection &connection, int player, RatingRules::SpeedClass speed,
           const Glicko2::Rating &rating, long long games, long long nowMs) {
    auto upsert = connection.Prepare(
        "INSERT INTO ratings (player, speed, rating, deviation, volatility, games, updated_ms)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
        " ON CONFLICT (player, speed) DO UPDATE SET rating = excluded.rating,"
        " deviation = excluded.deviation, volatility = excluded.volatility,"
        " games = excluded.games, updated_ms = excluded.updated_ms");
    // The games count is written as given; RateGame passes it already raised by one.
    upsert.Bind(1, player)
        .Bind(2, RatingRules::Key(speed))
        .BindReal(3, rating.rating)
        .BindReal(4, rating.deviation)
        .BindReal(5, rating.volatility)
        .Bind(6, games)
        .Bind(7, nowMs)
        .Step();
    return !upsert.Failed();
}

} // namespace

bool RateGame(SqliteConnection &connection, int number, long long endedMs) {
    auto game = connection.Prepare("SELECT white, black, result, clock_base_ms,"
                                   " clock_increment_ms, rated FROM games WHERE number = ?1");
    // A game number with no row is answered true, as a game with nothing to rate; only a failed
    // step gives false.
    if (!game.Bind(1, number).Step())
        return !game.Failed();
    const int white = static_cast<int>(game.Integer(0));
    const int black = static_cast<int>(game.Integer(1));
    // A null result, from a game not yet ended, becomes -1 and is skipped below.
    const long long result = game.IsNull(2) ? -1 : game.Integer(2);
    const auto speed = RatingRules::SpeedClassOf(TimeControl{game.Integer(3), game.Integer(4)});
    // A zero `rated` flag, a game without a clock (no speed class), no result or an aborted one
    // leaves the ratings untouched and counts as success.
    if (game.Integer(5) == 0 || !speed || result < 0 || result == AbortedResult)
        return true;
    const auto whiteRating = ReadOrNew(connection, white, *speed, endedMs);
    const auto blackRating = ReadOrNew(connection, black, *speed, endedMs);
    if (!whiteRating || !blackRating)
        return false;
    // Result 1 scores white 1 and result 2 scores white 0; any other result reaching here is
    // scored as a draw, 0.5.
    const double score = result == 1 ? 1 : result == 2 ? 0 : 0.5;
    const RatingRules::Pair after =
        RatingRules::AfterGame(whiteRating->rating, whiteRating->updatedMs, blackRating->rating,
                               blackRating->updatedMs, score, endedMs);
    // The before values are the stored ratings; the after values are AfterGame's.
    auto record = connection.Prepare(
        "INSERT INTO game_ratings (game, speed, white_before, white_after, white_deviation,"
        " black_before, black_after, black_deviation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    record.Bind(1, number)
        .Bind(2, RatingRules::Key(*speed))
        .BindReal(3, whiteRating->rating.rating)
        .BindReal(4, after.white.rating)
        .BindReal(5, after.white.deviation)
        .BindReal(6, blackRating->rating.rating)
        .BindReal(7, after.black.rating)
        .BindReal(8, after.black.deviation)
        .Step();
    // The log row goes first. Each failure stops the writes after it, so black's rating is not
    // written when white's write fails.
    return !record.Failed() &&
           Write(connection, white, *speed, after.white, whiteRating->games + 1, endedMs) &&
           Write(connection, black, *speed, after.black, blackRating->games + 1, endedMs);
}

std::optional<std::vector<StoredRating>> RatingsOf(SqliteConnection &connection, int player) {
    std::vector<StoredRating> ratings;
    for (const auto speed : {RatingRules::SpeedClass::Blitz, RatingRules::SpeedClass::Rapid,
                             RatingRules::SpeedClass::Classical}) {
        // Only classes with a stored row are listed, in the order blitz, rápida, clássica. The
        // existence check keeps ReadOrNew from filling in an unrated entry, so its `nowMs` of 0
        // never reaches a result.
        auto query = connection.Prepare("SELECT 1 FROM ratings WHERE player = ?1 AND speed = ?2");
        if (!query.Bind(1, player).Bind(2, RatingRules::Key(speed)).Step()) {
            if (query.Failed())
                return std::nullopt;
            continue;
        }
        const auto stored = ReadOrNew(connection, player, speed, 0);
        if (!stored)
            return std::nullopt;
        ratings.push_back(*stored);
    }
    return ratings;
}

std::optional<std::unordered_map<int, StoredRating>> RatingsIn(SqliteConnection &connection,
                                                               RatingRules::SpeedClass speed,
                                                               const std::vector<int> &players) {
    // One query for a whole presence list: the codes go in as a JSON array.
    std::string codes = "[";
    for (const int player : players)
        codes += (codes.size() > 1 ? "," : "") + std::to_string(player);
    codes += "]";
    auto query = connection.Prepare(
        "SELECT player, rating, deviation, volatility, games, updated_ms FROM ratings"
        " WHERE speed = ?1 AND player IN (SELECT value FROM json_each(?2))");
    query.Bind(1, RatingRules::Key(speed)).Bind(2, codes);
    std::unordered_map<int, StoredRating> ratings;
    // Players without a rating in the class are absent from the map, not given a new player's
    // rating.
    while (query.Step())
        ratings.emplace(static_cast<int>(query.Integer(0)),
                        StoredRating{speed,
                                     Glicko2::Rating{query.Real(1), query.Real(2), query.Real(3)},
                                     query.Integer(4), query.Integer(5)});
    if (query.Failed())
        return std::nullopt;
    return ratings;
}

std::optional<std::vector<NamedRating>> ClassRatings(SqliteConnection &connection,
                                                     RatingRules::SpeedClass speed) {
    auto query = connection.Prepare(
        "SELECT r.player, u.name, r.rating, r.deviation, r.volatility, r.games, r.updated_ms"
        " FROM ratings AS r JOIN users AS u ON u.code = r.player"
        " WHERE r.speed = ?1 AND u.disabled = 0");
    // Disabled users are left out, and rows come in no set order.
    query.Bind(1, RatingRules::Key(speed));
    std::vector<NamedRating> ratings;
    while (query.Step())
        ratings.push_back(NamedRating{
            static_cast<int>(query.Integer(0)), query.Text(1),
            StoredRating{speed, Glicko2::Rating{query.Real(2), query.Real(3), query.Real(4)},
                         query.Integer(5), query.Integer(6)}});
    if (query.Failed())
        return std::nullopt;
    return ratings;
}

} // namespace RatingStore
