/*
 * Writes and reads the clock page's reply: time control, white's and black's milliseconds and the
 * running side, joined by '|'. ParseClockReply reads back what WriteClockReply writes, and it
 * accepts extra fields after the fourth.
 */
#include "clockreply.h"

#include "fieldtext.h"
#include "wholenumber.h"

#include <limits>

std::string WriteClockReply(const ClockReply &clock) {
    const std::string separator(1, ClockReply::Separator);
    return FormatTimeControl(clock.control) + separator + std::to_string(clock.whiteMs) +
           separator + std::to_string(clock.blackMs) + separator +
           std::to_string(static_cast<int>(clock.running));
}

std::optional<ClockReply> ParseClockReply(std::string_view reply) {
    // Trailing line ends are stripped so the running field reads "1" rather than "1\r\n".
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.remove_suffix(1);
    const auto field = [reply](int index) { return FieldOf(reply, ClockReply::Separator, index); };
    const auto control = ParseTimeControl(field(0));
    const auto longest = std::numeric_limits<long long>::max();
    // Negative figures are rejected.
    const auto white = ParseWholeNumber(field(1), 0, longest);
    const auto black = ParseWholeNumber(field(2), 0, longest);
    // Limiting the value to 0 to 2 ensures the cast below always names an enumerator of Running.
    const auto running =
        ParseWholeNumber(field(3), ClockReply::NoneRunning, ClockReply::BlackRunning);
    if (!control || !white || !black || !running)
        return std::nullopt;
    return ClockReply{*control, *white, *black, static_cast<ClockReply::Running>(*running)};
}
