#pragma once

#include "timecontrol.h"

#include <array>
#include <optional>
#include <string_view>

/// The speed classes the server keeps a rating for, by a game's estimated duration (base +
/// 40 × increment). The server rates by them, the centre asks for the ratings of the class
/// of the invitation it is making, and the ranking is kept per class.
namespace SpeedClassing {

/// The classes, fastest first.
enum class SpeedClass { Blitz, Rapid, Classical };

/// Every class, in the order lists and pages give them.
inline constexpr std::array AllClasses = {SpeedClass::Blitz, SpeedClass::Rapid,
                                          SpeedClass::Classical};

/// Estimated durations, in milliseconds, below which a game is blitz, and rápida.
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

} // namespace SpeedClassing
