#pragma once

#include <string_view>

/// A waiting read: the relay read, the game poll and the presence ping may carry one more
/// field, "espera", the seconds the server may hold the request until it has something new
/// for the reader (a ping: until an invitation to or from the caller changes).
/// Without it (as every peer that polls sends) a page answers at once, as it always has.
namespace WaitingRead {
/// The field that asks for the wait, after the page's own fields.
inline constexpr std::string_view Field = "espera";
/// The longest wait the server holds a request for; a longer one asked is held this long.
inline constexpr int MaximumSeconds = 25;
/// The reply header a waiting relay read carries when the game pages have news for the
/// reader (a result, a time-out, an interruption, a resent move): the reader polls them now.
inline constexpr const char *NewsHeader = "X-Zidodi-Novidade";
/// The value of that header.
inline constexpr const char *GameNews = "jogo";
} // namespace WaitingRead
