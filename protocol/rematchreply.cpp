/*
 * Writes the rematch page's "state|game" reply and reads it back, so Made with game 57 round-trips
 * as "3|57".
 */
#include "rematchreply.h"

#include "fieldtext.h"
#include "wholenumber.h"

namespace Rematch {

std::string WriteReply(const Reply &reply) {
    return std::to_string(static_cast<int>(reply.state)) + Reply::Separator +
           std::to_string(reply.game);
}

std::optional<Reply> ParseReply(std::string_view text) {
    // Trailing CR and LF are dropped so a reply ending in a line end still parses.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const auto state =
        ParseWholeNumber(FieldOf(text, Reply::Separator, 0), static_cast<int>(State::None),
                         static_cast<int>(State::OpponentLeft));
    const auto game = ParseWholeNumber(FieldOf(text, Reply::Separator, 1), 0, MaximumCode);
    // Made needs a game: "3|0" gives nothing.
    if (!state || !game || (*state == static_cast<int>(State::Made) && *game == 0))
        return std::nullopt;
    return Reply{static_cast<State>(*state), static_cast<int>(*game)};
}

} // namespace Rematch
