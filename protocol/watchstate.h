#pragma once

#include "clockreply.h"

#include <optional>
#include <string>
#include <string_view>

/// What a spectator reads of a game besides its relay lines (WatchAct::State): whether it goes
/// on or how it ended, and its clock as the server keeps it. The reply is
/// "stage|result|reason", then, when the server could read the game's clock, "|" and the
/// clock page's reply (ClockReply). A spectator learns an ending the relay does not carry
/// (a time-out, an interruption, an abort) only from here.
struct WatchState {
    /// The separator of the reply's fields.
    static constexpr char Separator = '|';
    enum Stage {
        Playing,     ///< "jogando"
        Over,        ///< "fim": `result` as GameReply's code 150 gives it, `reason` too
        Interrupted, ///< "interrompida": `result` "1" when white interrupted, "2" black
        Cancelled,   ///< "cancelada": the game was annulled while being played
    };
    /// The words of the stages on the wire.
    static constexpr std::string_view PlayingWord = "jogando";
    static constexpr std::string_view OverWord = "fim";
    static constexpr std::string_view InterruptedWord = "interrompida";
    static constexpr std::string_view CancelledWord = "cancelada";

    Stage stage = Playing;
    /// Over: GameReply::Draw, WhiteWon, BlackWon or Aborted; Interrupted: "1" or "2"; else empty.
    std::string result;
    /// Over: GameReply::TimeOutReason, AbortedReason or empty.
    std::string reason;
    std::optional<ClockReply> clock;

    bool operator==(const WatchState &) const = default;
};

/// The reply's text.
std::string WriteWatchState(const WatchState &state);
/// Reads a reply; line ends after it are ignored. An unknown stage, an ending without a result
/// it knows, or a clock part that does not read is nothing.
std::optional<WatchState> ParseWatchState(std::string_view reply);

/// The reasons the spectators' page gives for its refusals (X-Refusal), for the programs to
/// tell the spectator which one it met.
namespace WatchRefusal {
/// 409: the game has as many spectators as it takes.
inline constexpr std::string_view GameFull = "the game has all the spectators it takes";
/// 409: the caller watches as many games as one may.
inline constexpr std::string_view TooManyGames = "the spectator watches all the games one may";
/// 403: the players keep the game to themselves.
inline constexpr std::string_view Private = "the players keep this game private";
/// 403: the caller plays the game; its own pages serve it.
inline constexpr std::string_view Player = "the caller plays this game";
/// 404: the server has no game of that number.
inline constexpr std::string_view NoGame = "no such game";
} // namespace WatchRefusal
