/*
 * Writes and reads the archive pages' lines, one record per line with TAB-separated fields. Each
 * Write lists a struct's fields in a fixed order through Line, and the matching Read takes the
 * same field numbers back, so any change of order must be made in both. Reads never fail: numbers
 * are read as far as their digits go, and a missing field reads as empty or 0.
 */
#include "archiveline.h"

#include "fieldtext.h"

#include <initializer_list>

namespace ArchiveLine {

namespace {

// Flags travel as "1" or "0"; on reading, only exactly "1" is true.
constexpr std::string_view Yes = "1";
constexpr std::string_view No = "0";

// The separator goes between fields, never after the last, and CR LF ends the line. For example,
// {"3","1","2"} gives "3\t1\t2\r\n". Fields must hold no TAB or line end, since nothing escapes
// them.
std::string Line(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            line += Separator;
        line += field;
        first = false;
    }
    return line + "\r\n";
}

std::string Field(std::string_view line, int number) {
    return std::string(FieldOf(line, Separator, number));
}

// LeadingNumberOf reads leading digits and clamps them to the int range, so "1532?" reads as 1532
// and text without digits reads as 0.
int Number(std::string_view line, int number) {
    return LeadingNumberOf(FieldOf(line, Separator, number));
}

} // namespace

std::string Write(const Header &header) {
    return Line(
        {std::to_string(header.total), std::to_string(header.page), std::to_string(header.pages)});
}

std::string Write(const Game &game) {
    return Line({std::to_string(game.number), game.date, std::to_string(game.white), game.whiteName,
                 std::to_string(game.black), game.blackName, game.result, game.ending,
                 game.timeControl, game.speed, game.rated ? Yes : No, std::to_string(game.plies),
                 game.whiteRating, game.whiteChange, game.blackRating, game.blackChange});
}

std::string Write(const Rating &rating) {
    return Line({rating.speed, std::to_string(rating.rating), std::to_string(rating.deviation),
                 rating.provisional ? Yes : No, std::to_string(rating.games)});
}

std::string Write(const Ranked &ranked) {
    return Line({std::to_string(ranked.position), std::to_string(ranked.code), ranked.name,
                 std::to_string(ranked.rating), std::to_string(ranked.deviation),
                 std::to_string(ranked.games), ranked.provisional ? Yes : No});
}

// The long long counts are read through Number, so on reading they never exceed the int range.
Header ReadHeader(std::string_view line) {
    return {Number(line, 0), Number(line, 1), Number(line, 2)};
}

Game ReadGame(std::string_view line) {
    return {Number(line, 0), Field(line, 1),  Number(line, 2),        Field(line, 3),
            Number(line, 4), Field(line, 5),  Field(line, 6),         Field(line, 7),
            Field(line, 8),  Field(line, 9),  Field(line, 10) == Yes, Number(line, 11),
            Field(line, 12), Field(line, 13), Field(line, 14),        Field(line, 15)};
}

Rating ReadRating(std::string_view line) {
    return {Field(line, 0), Number(line, 1), Number(line, 2), Field(line, 3) == Yes,
            Number(line, 4)};
}

Ranked ReadRanked(std::string_view line) {
    return {Number(line, 0), Number(line, 1), Field(line, 2),       Number(line, 3),
            Number(line, 4), Number(line, 5), Field(line, 6) == Yes};
}

} // namespace ArchiveLine
