#pragma once

#include "formbody.h"
#include "timecontrol.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The field orders of the form bodies the programs post. The builders below write them and
/// the server reads them with ParseFormBody, so both ends take the order from here.
namespace BodyFields {
using std::string_view_literals::operator""sv;
/// Login page: login and password.
inline constexpr std::array Login = {"txtlogin"sv, "txtpws"sv};
/// Password change page: login, current password, new password.
inline constexpr std::array PasswordChange = {"txtlogin"sv, "txtpws"sv, "txtnova"sv};
/// Presence page (ping, logoff) and the cancel of a game: a code and the act.
inline constexpr std::array CodeAct = {"txtcod"sv, "act"sv};
/// A waiting ping (WaitingRead): the caller's code, the act, then the wait.
inline constexpr std::array PingWaiting = {"txtcod"sv, "act"sv, "espera"sv};
/// A ping that asks for each user's rating in a speed class (SpeedClassing's key): the
/// ping's fields, then txtclasse. A ping without it is answered without ratings.
inline constexpr std::array PingClass = {"txtcod"sv, "act"sv, "txtclasse"sv};
/// A waiting ping that asks for the ratings: the waiting ping's fields, then txtclasse.
inline constexpr std::array PingWaitingClass = {"txtcod"sv, "act"sv, "espera"sv, "txtclasse"sv};
/// Invitation and start steps: two numbers and the act.
inline constexpr std::array TwoCodesAct = {"txtcod"sv, "txtcod2"sv, "act"sv};
/// An invitation with a time control: the two codes, the act, then the time control's wire
/// form. A peer that sends no time control sends TwoCodesAct.
inline constexpr std::array InviteWithClock = {"txtcod"sv, "txtcod2"sv, "act"sv, "txtrelogio"sv};
/// An acceptance (step 1) that confirms the invitation's time control: the game, the step,
/// the act, then the control's wire form. An acceptance without it, as a peer that knows no
/// clocks sends, makes the game one without a clock.
inline constexpr std::array StartWithClock = {"txtcod"sv, "txtcod2"sv, "act"sv, "txtrelogio"sv};
/// A rated invitation ("valendo rating"), or an acceptance that confirms one: the fields of
/// InviteWithClock, then txtrating, "1" for a rated game and "0" for a casual one. A peer
/// that sends no txtrating asks for a casual game, as every game was before ratings; only a
/// game with a clock can be rated.
inline constexpr std::array InviteRated = {"txtcod"sv, "txtcod2"sv, "act"sv, "txtrelogio"sv,
                                           "txtrating"sv};
/// txtrating's values.
inline constexpr std::string_view Rated = "1";
inline constexpr std::string_view Casual = "0";
/// An invitation to a private game, which only its two players find in the list of games
/// being played: the fields of InviteRated, then txtprivada "1" (txtrelogio empty for a game
/// without a clock). A peer that sends no txtprivada makes a game anybody may find, as
/// every game was before.
inline constexpr std::array InvitePrivate = {"txtcod"sv,     "txtcod2"sv,   "act"sv,
                                             "txtrelogio"sv, "txtrating"sv, "txtprivada"sv};
/// txtprivada's values.
inline constexpr std::string_view PrivateGame = "1";
inline constexpr std::string_view PublicGame = "0";
/// The archive's pages that name a player or a game: its code or number.
inline constexpr std::array Code = {"txtcod"sv};
/// A page of a player's games: the player's code, then the page's number (from 1).
inline constexpr std::array HistoryPage = {"txtcod"sv, "txtpagina"sv};
/// A page of the ranking of a speed class: the class's key, then the page's number (from 1).
inline constexpr std::array RankingPage = {"txtclasse"sv, "txtpagina"sv};
/// The end of a game: the game, two codes and the act.
inline constexpr std::array GameEnd = {"txtcod"sv, "txtcod2"sv, "txtcod3"sv, "act"sv};
/// Relay write: the relay file and the line.
inline constexpr std::array RelayWrite = {"arq"sv, "msg"sv};
/// A relay write of a window that understands the takeback lines: the write's fields, then
/// RelayLine::UnderstandsTakebackField.
inline constexpr std::array RelayWriteTakeback = {"arq"sv, "msg"sv, "voltar"sv};
/// Relay read: the relay file and the first line wanted.
inline constexpr std::array RelayRead = {"arq"sv, "indexpos"sv};
/// A waiting relay read (WaitingRead): the relay read's fields, then the wait.
inline constexpr std::array RelayReadWaiting = {"arq"sv, "indexpos"sv, "espera"sv};
/// What every game page starts with: the relay file name and the side.
inline constexpr std::array GamePage = {"txtcod"sv, "txtid"sv};
/// The game poll.
inline constexpr std::array Poll = {"txtcod"sv, "txtid"sv, "txtmsn"sv};
/// A waiting game poll (WaitingRead): the poll's fields, then the wait.
inline constexpr std::array PollWaiting = {"txtcod"sv, "txtid"sv, "txtmsn"sv, "espera"sv};
/// The resend of a move.
inline constexpr std::array SetMove = {"txtcod"sv, "txtid"sv, "txtply"sv, "txttime"sv, "txttab"sv};
/// A command to the game.
inline constexpr std::array SetCommand = {"txtcod"sv, "txtid"sv, "txtcmd"sv, "txtmsg"sv};
/// The time-out of a player.
inline constexpr std::array TimeOver = {"txtcod"sv, "txtid"sv, "txtdata"sv, "txttime"sv};
/// The rematch of a finished game: the game page's fields, then the act (Rematch::Act).
inline constexpr std::array Rematch = {"txtcod"sv, "txtid"sv, "txtact"sv};
/// A spectator's read of a game (WatchAct): the game's number, the act and, for its lines,
/// the position to read from.
inline constexpr std::array Watch = {"txtcod"sv, "act"sv, "indexpos"sv};
/// The same, with the wait (WaitingRead) after it.
inline constexpr std::array WatchWaiting = {"txtcod"sv, "act"sv, "indexpos"sv, "espera"sv};
} // namespace BodyFields

/// The acts of the spectators' page ("/xadrez/assistir.asp"): a spectator only reads.
namespace WatchAct {
/// The game's relay lines from indexpos on, as "/includes/rec.asp" answers them.
inline constexpr std::string_view Lines = "lances";
/// Whether the game goes on or how it ended, and its clock (WatchState).
inline constexpr std::string_view State = "estado";
/// The spectator stops watching: the seat is free at once.
inline constexpr std::string_view Leave = "sair";
} // namespace WatchAct

/// The values of the "act" field.
namespace Act {
inline constexpr std::string_view Ping = "ping";
inline constexpr std::string_view Logoff = "logoff";
inline constexpr std::string_view Invite = "new";
inline constexpr std::string_view Cancel = "remove";
inline constexpr std::string_view Start = "start";
inline constexpr std::string_view End = "end";
/// "/xadrez/andamento.asp": the caller's own games being played, to go back into one.
inline constexpr std::string_view OwnLiveGames = "lista";
/// "/xadrez/andamento.asp": every game being played the caller may see (LiveGameLine).
inline constexpr std::string_view AllLiveGames = "todas";
} // namespace Act

/// The steps sent with act=start.
namespace StartStep {
/// The invited user accepts.
inline constexpr int Accepted = 1;
/// The inviting user pressed Enter on an accepted game.
inline constexpr int Confirmed = 3;
/// The inviting user's centre starts its game window.
inline constexpr int WindowStarted = 4;
} // namespace StartStep

/// The command of "/xadrez/chsetcommand.asp" that interrupts the game.
inline constexpr std::string_view InterruptCommand = "130";

/// The txtid value of a side: "1" white, "2" black.
std::string_view SideField(bool white);
/// The side a txtid value names: true white, false black; nothing for another text.
std::optional<bool> WhiteOfSideField(std::string_view field);

/// The form bodies the programs post to the game web server. Values go in unchanged, nothing
/// is escaped: every value is a number, a move, a relay line, an encoded position or what
/// the player typed.
namespace RequestBody {

/// "/xadrez/login.asp": the login and password exactly as typed.
std::string Login(std::string_view login, std::string_view password);
/// "/xadrez/senha.asp": the login, the current password and the new one, as typed.
std::string PasswordChange(std::string_view login, std::string_view password,
                           std::string_view newPassword);
/// "/xadrez/logs.asp" act=ping; with `waitSeconds` above 0, the server may hold it that long
/// until an invitation to or from `code` changes (WaitingRead); with `speedKey` (a
/// SpeedClassing key) the reply carries each user's rating in that class.
std::string Ping(int code, int waitSeconds = 0, std::string_view speedKey = {});
/// "/xadrez/logs.asp" act=logoff.
std::string Logoff(int code);
/// "/xadrez/games.asp" act=new: `code` invites `otherCode`; a limited time control adds the
/// txtrelogio field, a game without a clock is the plain three-field body; a rated game with
/// a clock adds txtrating; a private game (`privateGame`) writes every field of InvitePrivate.
std::string Invite(int code, int otherCode, const TimeControl &control = {}, bool rated = false,
                   bool privateGame = false);
/// "/xadrez/andamento.asp": the caller's own games (act=lista), or with `all` every game the
/// caller may see (act=todas).
std::string LiveGames(int code, bool all);
/// "/xadrez/partidas.asp": page `page` (from 1) of `player`'s finished games.
std::string History(int player, long long page);
/// "/xadrez/classificacao.asp": page `page` (from 1) of the ranking of the class `speedKey`.
std::string Ranking(std::string_view speedKey, long long page);
/// "/xadrez/games.asp" act=remove: the game is withdrawn or refused.
std::string Cancel(int game);
/// "/xadrez/games.asp" act=start: one of the StartStep steps; an acceptance of an invitation
/// with a clock repeats its limited time control in the txtrelogio field, and of a rated one
/// adds txtrating.
std::string Start(int game, int step, const TimeControl &control = {}, bool rated = false);
/// "/xadrez/games.asp" act=end: the game is over; `first` is the winner's code (0 a draw),
/// `second` the reporting player's.
std::string GameEnd(int game, int first, int second);

/// The relay file's name on the server: `path` with a "\" added when it does not end in one
/// ("\" alone when empty), then `fileName` ("\xadrez\games\1234.txt").
std::string RelayFilePath(std::string_view path, std::string_view fileName);
/// "/includes/env.asp": appends `line` to the relay, in its wire form (blanks as "#").
std::string RelayWrite(std::string_view relayFile, std::string_view line);
/// The same, saying that the writer understands the takeback lines.
std::string RelayWriteTakeback(std::string_view relayFile, std::string_view line);
/// "/includes/rec.asp": the relay's lines from `index` on; with `waitSeconds` above 0, the
/// server may hold it that long until a line comes (WaitingRead).
std::string RelayRead(std::string_view relayFile, long long index, int waitSeconds = 0);
/// "/xadrez/chgetlance.asp": the poll for the opponent's move and commands.
std::string Poll(std::string_view relayFileName, bool playerWhite);
/// "/xadrez/chsetlance.asp": the player's last move again, with the encoded position.
std::string SetMove(std::string_view relayFileName, bool playerWhite, std::string_view move,
                    long long usedMs, std::string_view encodedPosition);
/// "/xadrez/chrelogio.asp": the game's clock as the server keeps it.
std::string Clock(std::string_view relayFileName, bool playerWhite);
/// "/xadrez/assistir.asp": a spectator's `act` (WatchAct) on game `game`; `index` is the
/// relay position the lines are read from, `waitSeconds` the wait (none when 0).
std::string Watch(int game, std::string_view act, long long index = 0, int waitSeconds = 0);
/// "/xadrez/chsetcommand.asp" txtcmd 130: the player interrupts the game.
std::string Interrupt(std::string_view relayFileName, bool playerWhite);
/// "/xadrez/chrevanche.asp": an act of the rematch of the finished game (Rematch::Act).
std::string Rematch(std::string_view relayFileName, bool playerWhite, std::string_view act);
/// "/xadrez/chgamerover.asp": the player's time ran out; txtid names the winner, the other
/// side.
std::string TimeOver(std::string_view relayFileName, bool playerWhite, std::string_view date,
                     std::string_view time);

} // namespace RequestBody
