#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The accepted login: the user's code, a TAB and the name, with no line end after it
/// (the game centre would keep a line end as part of the name).
std::string LoginReply(int code, std::string_view name);

/// One line of the presence reply: code, name, invitation state and game number separated
/// by TAB, ended by CR LF.
std::string PresenceLine(int code, std::string_view name, int state, int game);

/// The relay lines from the asked position on, joined by "<BR>"; "<NOT>" when there are none.
std::string RelayReply(const std::vector<std::string> &lines);

/// Game page code 1: the opponent's move as two square letters and the opponent's used
/// time in milliseconds.
std::string MoveReply(std::string_view squarePair, long long usedMilliseconds);

/// Game page code 130: the opponent interrupted the game.
std::string InterruptedReply();

/// Game page code 150: the game is over; result 0 a draw, 1 white won, 2 black won.
std::string GameOverReply(int result);
