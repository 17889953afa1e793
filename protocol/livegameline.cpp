/*
 * Writes and reads the TAB-separated lines of the live-games list. Write lays out the game number,
 * white's and black's code/name/rating triples, the time control, the plies and the own side, and
 * ends the line with CR LF. Read takes the same positions by field number: white is fields 1-3,
 * black 4-6, time control 7, plies 8 and own side 9. It refuses the whole line when a required
 * number or the own side cannot be read.
 */
#include "livegameline.h"

#include "fieldtext.h"
#include "wholenumber.h"

namespace LiveGameLine {

namespace {

/// The most moves a listed game can have made: a relay holds fewer lines than this.
constexpr std::int64_t MostPlies = 1'000'000;

/// Whether a text is a rating as the server shows it: digits, then an optional "?".
bool IsRating(std::string_view text) {
    // "1500?" is checked as "1500", which must be a whole number from 0 to 99999.
    if (!text.empty() && text.back() == '?')
        text.remove_suffix(1);
    return ParseWholeNumber(text, 0, 99'999).has_value();
}

std::string PlayerFields(const Player &player) {
    return std::to_string(player.code) + Separator + player.name + Separator + player.rating;
}

std::optional<Player> ReadPlayer(std::string_view line, int first) {
    // A rating that fails IsRating becomes empty instead of refusing the player; only an
    // unreadable code refuses it.
    const auto code = ParseCode(FieldOf(line, Separator, first));
    if (!code)
        return std::nullopt;
    const std::string_view rating = FieldOf(line, Separator, first + 2);
    return Player{*code, std::string(FieldOf(line, Separator, first + 1)),
                  IsRating(rating) ? std::string(rating) : std::string()};
}

} // namespace

std::string Write(const Game &game) {
    // When ownSide is unset the last field is empty, so the line ends in a TAB followed by CR LF.
    return std::to_string(game.number) + Separator + PlayerFields(game.white) + Separator +
           PlayerFields(game.black) + Separator + game.timeControl + Separator +
           std::to_string(game.plies) + Separator +
           (game.ownSide ? std::to_string(*game.ownSide) : std::string()) + "\r\n";
}

std::optional<Game> Read(std::string_view line) {
    // Line ends are stripped so that field 9 can be compared exactly with "0" or "1".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const auto number = ParseCode(FieldOf(line, Separator, 0));
    auto white = ReadPlayer(line, 1);
    auto black = ReadPlayer(line, 4);
    // The bound keeps plies within the int it is cast to below.
    const auto plies = ParseWholeNumber(FieldOf(line, Separator, 8), 0, MostPlies);
    const std::string_view own = FieldOf(line, Separator, 9);
    // Every part is read before this one check, and fields after 9 are never looked at.
    if (!number || !white || !black || !plies || (own != "" && own != "0" && own != "1"))
        return std::nullopt;
    Game game{*number,
              std::move(*white),
              std::move(*black),
              std::string(FieldOf(line, Separator, 7)),
              static_cast<int>(*plies),
              std::nullopt};
    // An empty field 9 leaves ownSide unset; "0" gives 0 and "1" gives 1.
    if (!own.empty())
        game.ownSide = own == "1" ? 1 : 0;
    return game;
}

} // namespace LiveGameLine
