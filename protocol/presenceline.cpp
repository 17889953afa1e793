/*
 * Writes and reads presence lines. Write adds the optional fifth to seventh fields only as far as
 * the line needs them. Read takes every field by position, so a field that is absent comes out
 * empty, false or 0.
 */
#include "presenceline.h"

#include "fieldtext.h"

namespace PresenceLine {

namespace {

/// The sixth field of a rated game's line.
constexpr std::string_view RatedField = "1";

} // namespace

std::string Write(int code, std::string_view name, int state, int game,
                  std::string_view timeControl, bool rated, std::string_view rating) {
    std::string line = std::to_string(code) + Separator + std::string(name) + Separator +
                       std::to_string(state) + Separator + std::to_string(game);
    // The rated field is written as "1" only together with a time control.
    const bool ratedField = !timeControl.empty() && rated;
    // With no time control but the rating "1532" the tail is "\t\t\t1532". With "600+5", rated and
    // no rating, the tail is "\t600+5\t1".
    if (!timeControl.empty() || !rating.empty())
        line.append(1, Separator).append(timeControl);
    if (ratedField || !rating.empty())
        line.append(1, Separator).append(ratedField ? RatedField : std::string_view());
    if (!rating.empty())
        line.append(1, Separator).append(rating);
    return line + "\r\n";
}

Entry Read(std::string_view line) {
    return {
        LeadingNumberOf(FieldOf(line, Separator, 0)), std::string(FieldOf(line, Separator, 1)),
        LeadingNumberOf(FieldOf(line, Separator, 2)), LeadingNumberOf(FieldOf(line, Separator, 3)),
        std::string(FieldOf(line, Separator, 4)),     FieldOf(line, Separator, 5) == RatedField,
        std::string(FieldOf(line, Separator, 6))};
}

std::vector<std::string_view> Lines(std::string_view reply) {
    return SplitLines(reply);
}

} // namespace PresenceLine
