#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The list of games being played ("Partidas em andamento") that "/xadrez/andamento.asp"
/// gives for act=todas: the caller's own games first, then every other game its players did
/// not make private. One line per game, fields separated by TAB, ended by CR LF: the game's
/// number, white's code, name and rating, black's code, name and rating, the time control's
/// wire form, the moves both sides have made, and the caller's player number in it ("0"
/// white, "1" black, empty for another's game). A reader ignores fields after these, so that
/// the server may add some.
namespace LiveGameLine {

/// The separator of a line's fields.
inline constexpr char Separator = '\t';

/// The most lines one list holds: a player walks it by keys, and a reply stays small
/// however many games the server holds. The caller's own games always fit (an account has
/// at most a few unfinished), so only other players' games are left out.
inline constexpr std::size_t MaximumLines = 100;

/// One player of a listed game.
struct Player {
    int code = 0;
    std::string name;
    /// The player's rating of the game's speed class as players read it: whole points,
    /// "?" after a provisional one ("1612", "1500?"); empty when the player has none, or
    /// the game has no clock.
    std::string rating;
    bool operator==(const Player &) const = default;
};

/// One game being played.
struct Game {
    int number = 0;
    Player white;
    Player black;
    /// The time control's wire form ("600+5"); empty for a game without a clock.
    std::string timeControl;
    /// Moves made so far by both sides (half-moves).
    int plies = 0;
    /// The caller's player number in the game: 0 white (who invited), 1 black; nothing when
    /// the caller does not play it.
    std::optional<int> ownSide;
    bool operator==(const Game &) const = default;
};

/// One line as the server writes it, ended by CR LF.
std::string Write(const Game &game);

/// One line as the programs and the page read it; nothing for a line that names no game or
/// players (numbers must be positive whole numbers, the moves a whole number, the own side
/// "0", "1" or empty). A rating that is no rating's text is read as none.
std::optional<Game> Read(std::string_view line);

/// The number of the move being played: 1 before anybody moved, 23 after 44 half-moves.
inline int MoveNumber(const Game &game) {
    return game.plies / 2 + 1;
}

} // namespace LiveGameLine
