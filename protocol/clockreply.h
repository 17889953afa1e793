#pragma once

#include "timecontrol.h"

#include <optional>
#include <string>
#include <string_view>

/// The reply of the clock page ("/xadrez/chrelogio.asp"): the game's clock as the server keeps
/// it, "control|whiteMs|blackMs|running". With a time limit the two figures are the time each
/// side has left; without one, the time each side has used. `running` names the side whose
/// clock runs ("1" white, "2" black) or "0" when none does (before the first delivered move,
/// after the end).
struct ClockReply {
    /// The separator of the reply's fields.
    static constexpr char Separator = '|';
    /// The values of `running`.
    enum Running { NoneRunning = 0, WhiteRunning = 1, BlackRunning = 2 };

    TimeControl control;
    long long whiteMs = 0;
    long long blackMs = 0;
    Running running = NoneRunning;

    bool operator==(const ClockReply &) const = default;
};

/// The reply's text.
std::string WriteClockReply(const ClockReply &clock);
/// Reads a reply; line ends after it are no part of its last field, and fields after the
/// fourth are ignored, so that the server may add some. A reply with a bad time control, a
/// figure that is not a whole number of milliseconds or an unknown `running` is nothing.
std::optional<ClockReply> ParseClockReply(std::string_view reply);
