#pragma once

#include <optional>
#include <string_view>

/// How a finished game ended, as the archive keeps it.
enum class GameEnding {
    Mate,
    Resignation,
    TimeOut,
    Agreement,
    /// A threefold repetition claimed, or a fivefold one.
    Repetition,
    FiftyMoves,
    SeventyFiveMoves,
    Stalemate,
    DeadPosition,
    /// A player interrupted the game: nobody won.
    Interruption,
    /// A side never moved: the game counts for nothing.
    Abort,
    /// Nobody wrote to a game without a clock for a day: a draw.
    Inactivity,
    /// The server's administrator decided the result.
    Adjudication,
};

/// The ending's key as the database stores it: "mate", "resignation", "time-out", ...
std::string_view EndingKey(GameEnding ending);
/// The ending a key names, or nothing (a game stored before endings were kept).
std::optional<GameEnding> EndingOfKey(std::string_view key);
/// How players read the ending: "xeque-mate", "abandono", "tempo esgotado", ...
std::string_view EndingName(GameEnding ending);
/// The PGN Termination tag's value: "normal", "time forfeit", "abandoned", "adjudication".
std::string_view PgnTermination(GameEnding ending);
