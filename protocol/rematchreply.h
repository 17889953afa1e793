#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The rematch page ("/xadrez/chrevanche.asp"): after a game ends, either player offers the
/// other a new game with the colours swapped, the same time control and the same rated
/// choice; the other accepts or declines. The body is a game page's ("txtcod" the finished
/// game's relay name, "txtid" the caller's side) with "txtmsg" one of the acts below; the
/// reply is the rematch's state as the caller sees it, "state|game".
namespace Rematch {

/// How long an offer waits for its answer before it lapses.
inline constexpr long long OfferLifetimeMs = 30'000;

/// The acts of txtmsg.
namespace Act {
/// Only reads the state.
inline constexpr std::string_view Read = "ler";
inline constexpr std::string_view Offer = "propor";
inline constexpr std::string_view Accept = "aceitar";
inline constexpr std::string_view Decline = "recusar";
/// The caller's window closed: its open offer is withdrawn, and an offer to it can no longer
/// be accepted.
inline constexpr std::string_view Leave = "sair";
} // namespace Act

/// The rematch's state as the caller sees it.
enum class State {
    /// Nobody offered one.
    None = 0,
    /// The caller's offer waits for the opponent.
    OfferedByCaller = 1,
    /// The opponent offers one; the caller may accept or decline.
    OfferedToCaller = 2,
    /// The rematch was made; `game` is its number.
    Made = 3,
    /// The last offer was declined.
    Declined = 4,
    /// The last offer lapsed without an answer.
    Lapsed = 5,
    /// The opponent's window closed.
    OpponentLeft = 6,
};

/// The reply: its state and, once made, the new game's number.
struct Reply {
    static constexpr char Separator = '|';
    State state = State::None;
    int game = 0;
    bool operator==(const Reply &) const = default;
};

/// "state|game", the game 0 until one is made.
std::string WriteReply(const Reply &reply);
/// Reads a reply; nothing for an unknown state or a made rematch without a game number.
std::optional<Reply> ParseReply(std::string_view text);

} // namespace Rematch
