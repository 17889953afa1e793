#pragma once

#include "timecontrol.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Open challenges: a player asks anyone on line for a game ("Procuro adversário") and the
/// first to accept plays it. They travel beside the presence lines without disturbing a
/// centre that does not know them: only a ping that ends with the AskField gets challenge
/// lines, and each such line starts with Marker where a user code would be, so that a reader
/// of four fields, which skips lines without a code above 0, skips them too.
namespace Challenge {

using std::string_view_literals::operator""sv;

/// The ping's optional last field that asks for the challenge lines, and its value.
inline constexpr std::string_view AskField = "txtdesafios";
inline constexpr std::string_view AskValue = "1";

/// The first field of a challenge line.
inline constexpr std::string_view Marker = "DESAFIO";

/// The values of the challenge page's act field.
namespace Act {
inline constexpr std::string_view Post = "novo";
inline constexpr std::string_view Withdraw = "retirar";
inline constexpr std::string_view Accept = "aceitar";
/// The poster's centre started its window for the game its challenge became.
inline constexpr std::string_view Started = "iniciado";
} // namespace Act

/// The challenge page's bodies: a post names the time control and "1" (rated) or "0";
/// an acceptance and the poster's start name the challenge; a withdrawal only the caller.
namespace Fields {
inline constexpr std::array Post = {"txtcod"sv, "act"sv, "txtrelogio"sv, "txtrating"sv};
inline constexpr std::array Named = {"txtcod"sv, "act"sv, "txtdesafio"sv};
inline constexpr std::array Withdraw = {"txtcod"sv, "act"sv};
} // namespace Fields

/// The reasons the challenge page gives with a refusal; the programs say each in words.
/// The session check's refusals come on top of these.
namespace Refusal {
inline constexpr std::string_view Taken = "the challenge was accepted already";
inline constexpr std::string_view Gone = "the challenge was withdrawn or has lapsed";
inline constexpr std::string_view Own = "a player cannot accept their own challenge";
inline constexpr std::string_view OneOpen = "the player has a challenge open already";
inline constexpr std::string_view TooMany = "too many challenges posted lately";
inline constexpr std::string_view NotOnLine = "only a player on line may post a challenge";
inline constexpr std::string_view NoGame = "the game could not begin";
} // namespace Refusal

/// One challenge as its reader sees it.
struct Line {
    /// The challenge's number: a new post gets a new one, so an acceptance never takes a
    /// later challenge of the same player by mistake.
    long long id = 0;
    /// Who the game would be against: the poster; for the reader's own challenge, the
    /// reader while it is open and the accepting player once it was accepted.
    int opponent = 0;
    std::string name;
    TimeControl control;
    bool rated = false;
    /// The game the challenge became; 0 while it is open.
    int game = 0;
    /// The reader's player number in that game: 0 white (moves first), 1 black.
    int player = 0;
};

/// The line, ended by CR LF: Marker, id, opponent, name, time control, "1" rated or "0",
/// game, player number, separated by TAB.
std::string Write(const Line &line);
/// A challenge line; nothing for a presence line or one that cannot be a challenge.
std::optional<Line> Read(std::string_view line);

/// The challenge page's bodies: `code` posts a challenge with `control`, rated when
/// `rated` (only a game with a clock is); withdraws their open one; accepts challenge `id`;
/// as its poster, started the window of the game challenge `id` became.
std::string PostBody(int code, const TimeControl &control, bool rated);
std::string WithdrawBody(int code);
std::string AcceptBody(int code, long long id);
std::string StartedBody(int code, long long id);

/// `pingBody` (any ping's body, with the final "&") asking for the challenge lines too.
std::string AskingPing(std::string_view pingBody);
/// Whether the ping `body` asks for the challenge lines; when it does, `body` is left
/// without that field, as a ping that did not ask would be. The programs send it last, but
/// it is found after any field, since every other field of a ping is a number or a word.
bool TakeAsk(std::string &body);

} // namespace Challenge
