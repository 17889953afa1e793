#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A logged-in player's puzzle record on the server ("/xadrez/exercicios.asp"): the puzzle
/// rating, whether it is still provisional, and the outcome of each puzzle tried. The server
/// computes the rating from the puzzle file it holds; a program only reads the standing and
/// reports outcomes, always as the caller (txtcod).
namespace PuzzleStanding {

using std::string_view_literals::operator""sv;

/// The values of the act field.
namespace Act {
/// Reads the caller's standing.
inline constexpr std::string_view Read = "ler";
/// Keeps a puzzle's outcome; answered with the standing after it.
inline constexpr std::string_view Keep = "guardar";
} // namespace Act

/// The field orders of the two bodies.
namespace Fields {
inline constexpr std::array Read = {"txtcod"sv, "act"sv};
/// The puzzle's id (PuzzleId) and txtresolvido "1" solved or "0" failed.
inline constexpr std::array Keep = {"txtcod"sv, "act"sv, "txtexercicio"sv, "txtresolvido"sv};
} // namespace Fields

/// txtresolvido's values.
inline constexpr std::string_view Solved = "1";
inline constexpr std::string_view Failed = "0";

/// The reasons the page gives with a refusal that a program acts on.
namespace Refusal {
/// 404: the server's puzzle file has no puzzle of that id; sending it again cannot help.
inline constexpr std::string_view UnknownPuzzle = "no such puzzle";
/// 429: the caller reported outcomes faster than anyone solves puzzles; later it is taken.
inline constexpr std::string_view TooMany = "too many puzzle outcomes in a minute";
/// 429: the caller read its standing faster than any window or page does; later it is read.
inline constexpr std::string_view TooManyReads = "too many puzzle record reads in a minute";
} // namespace Refusal

/// Whether a text has the form of a puzzle's id: eight lower-case hexadecimal digits.
bool IsPuzzleId(std::string_view text);

/// "act=ler": the caller's standing.
std::string ReadBody(int code);
/// "act=guardar": the outcome of the puzzle `puzzleId`.
std::string KeepBody(int code, std::string_view puzzleId, bool solved);

/// Tried puzzles' ids and whether each was solved, in the order first tried.
using Outcomes = std::vector<std::pair<std::string, bool>>;

/// The standing as the reply carries it.
struct Standing {
    /// The rating and its deviation, rounded.
    int rating = 1500;
    int deviation = 350;
    bool provisional = true;
    /// Each tried puzzle's id and whether it was solved, in the order first tried.
    Outcomes outcomes;

    bool operator==(const Standing &) const = default;
};

/// Two lines, each ended by CR LF: rating TAB deviation TAB provisional ("1" or "0"); then
/// the outcomes "id:1" solved or "id:0" failed, separated by commas (empty with none).
std::string Write(const Standing &standing);
/// Reads a reply; nothing when any part of it is not as Write makes it.
std::optional<Standing> Parse(std::string_view reply);

/// The outcomes as the reply's second line carries them, without the line's end: "id:1"
/// solved or "id:0" failed, separated by commas.
std::string WriteOutcomes(const Outcomes &outcomes);
/// Reads such a line; nothing when an entry is not as WriteOutcomes makes it.
std::optional<Outcomes> ParseOutcomes(std::string_view line);

} // namespace PuzzleStanding
