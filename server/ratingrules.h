#pragma once

#include "glicko2.h"
#include "timecontrol.h"

#include <optional>
#include <string>
#include <string_view>

/// How the server rates its players: one Glicko-2 rating per speed class, each rated game
/// its own update, the deviation growing with the days since the player's last rated game
/// of the class.
namespace RatingRules {

/// The speed classes, by a game's estimated duration.
enum class SpeedClass { Blitz, Rapid, Classical };

/// Glicko-2's system constant: the value of Glickman's worked example, within the range he
/// suggests (0.3 to 1.2); it keeps a player's volatility from jumping on one surprise.
inline constexpr double Tau = 0.5;
/// One rating period: a day without a rated game of a class makes the deviation grow by one
/// period's volatility, so that a player away for about three months is provisional again.
inline constexpr long long PeriodMs = 24LL * 60 * 60 * 1000;
/// A rating whose deviation is above this is provisional: not yet known well.
inline constexpr double ProvisionalDeviation = 110;
/// Estimated durations, in milliseconds (base + 40 × increment), below which a game is
/// blitz, and rápida.
inline constexpr long long BlitzBelowMs = 8LL * 60 * 1000;
inline constexpr long long RapidBelowMs = 25LL * 60 * 1000;

/// The class of a time control by its estimated duration: blitz under 8 minutes, rápida under
/// 25, clássica from 25; nothing for a game without a clock, which is always casual.
std::optional<SpeedClass> SpeedClassOf(const TimeControl &control);
/// The class's key as the database and the pages write it: "blitz", "rapida", "classica".
std::string_view Key(SpeedClass speed);
/// The class a key names, or nothing.
std::optional<SpeedClass> SpeedClassOfKey(std::string_view key);
/// The class's name as players read it: "blitz", "rápida", "clássica".
std::string_view Name(SpeedClass speed);

/// Whether a rating is provisional.
inline bool Provisional(const Glicko2::Rating &rating) {
    return rating.deviation > ProvisionalDeviation;
}

/// A rating as players read it: whole points, "?" after a provisional one ("1612", "1500?").
std::string Shown(double rating, double deviation);

/// A stored rating as it stands at `nowMs`, its deviation grown for the periods since
/// `lastMs`, the time of its last update.
Glicko2::Rating RatingAt(const Glicko2::Rating &stored, long long lastMs, long long nowMs);

/// Both players' ratings after a rated game between them that ended at `nowMs`: `score` is
/// white's (1, 0.5 or 0). A player never rated has Glicko2::Unrated, with its last
/// update at `nowMs`.
struct Pair {
    Glicko2::Rating white;
    Glicko2::Rating black;
};
Pair AfterGame(const Glicko2::Rating &white, long long whiteLastMs, const Glicko2::Rating &black,
               long long blackLastMs, double score, long long nowMs);

} // namespace RatingRules
