#include "presenceline.h"

#include "fieldtext.h"

namespace PresenceLine {

std::string Write(int code, std::string_view name, int state, int game,
                  std::string_view timeControl) {
    std::string line = std::to_string(code) + Separator + std::string(name) + Separator +
                       std::to_string(state) + Separator + std::to_string(game);
    if (!timeControl.empty())
        line.append(1, Separator).append(timeControl);
    return line + "\r\n";
}

Entry Read(std::string_view line) {
    return {LeadingNumberOf(FieldOf(line, Separator, 0)), std::string(FieldOf(line, Separator, 1)),
            LeadingNumberOf(FieldOf(line, Separator, 2)),
            LeadingNumberOf(FieldOf(line, Separator, 3)), std::string(FieldOf(line, Separator, 4))};
}

std::vector<std::string_view> Lines(std::string_view reply) {
    return SplitLines(reply);
}

} // namespace PresenceLine
