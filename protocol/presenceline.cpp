#include "presenceline.h"

#include "fieldtext.h"

namespace PresenceLine {

namespace {

/// The sixth field of a rated game's line.
constexpr std::string_view RatedField = "1";

} // namespace

std::string Write(int code, std::string_view name, int state, int game,
                  std::string_view timeControl, bool rated) {
    std::string line = std::to_string(code) + Separator + std::string(name) + Separator +
                       std::to_string(state) + Separator + std::to_string(game);
    if (!timeControl.empty())
        line.append(1, Separator).append(timeControl);
    if (!timeControl.empty() && rated)
        line.append(1, Separator).append(RatedField);
    return line + "\r\n";
}

Entry Read(std::string_view line) {
    return {
        LeadingNumberOf(FieldOf(line, Separator, 0)), std::string(FieldOf(line, Separator, 1)),
        LeadingNumberOf(FieldOf(line, Separator, 2)), LeadingNumberOf(FieldOf(line, Separator, 3)),
        std::string(FieldOf(line, Separator, 4)),     FieldOf(line, Separator, 5) == RatedField};
}

std::vector<std::string_view> Lines(std::string_view reply) {
    return SplitLines(reply);
}

} // namespace PresenceLine
