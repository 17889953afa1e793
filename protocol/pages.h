#pragma once

/// The pages of the game web server, by path. The site host serves all of them except the
/// four "ch" pages, which the game host serves.
namespace ServerPage {
/// The login form post.
inline constexpr const char *Login = "/xadrez/login.asp";
/// The change of a one-time password the login refused with "NEWPASS": the login, the
/// password and the new one; answered like the login.
inline constexpr const char *PasswordChange = "/xadrez/senha.asp";
/// Presence: act=ping and act=logoff.
inline constexpr const char *Presence = "/xadrez/logs.asp";
/// Invitations and the end of a game: act=new, act=remove, act=start, act=end.
inline constexpr const char *Games = "/xadrez/games.asp";
/// Open challenges: posting, withdrawing and accepting them (Challenge::Act).
inline constexpr const char *Challenges = "/xadrez/desafios.asp";
/// Appends one line to a game's relay.
inline constexpr const char *RelayWrite = "/includes/env.asp";
/// Reads a game's relay from a line number on.
inline constexpr const char *RelayRead = "/includes/rec.asp";
/// The game window's poll for the opponent's move and commands.
inline constexpr const char *Poll = "/xadrez/chgetlance.asp";
/// The resend of the player's last move.
inline constexpr const char *SetMove = "/xadrez/chsetlance.asp";
/// A command to the game (130: the player interrupts it).
inline constexpr const char *SetCommand = "/xadrez/chsetcommand.asp";
/// The player's time ran out.
inline constexpr const char *TimeOver = "/xadrez/chgamerover.asp";
/// The game's clock as the server keeps it (ClockReply); served by the game host.
inline constexpr const char *Clock = "/xadrez/chrelogio.asp";
/// The rematch of a finished game (Rematch); served by the game host.
inline constexpr const char *Rematch = "/xadrez/chrevanche.asp";
/// The caller's games being played, to go back into one (the browser page asks it).
inline constexpr const char *LiveGames = "/xadrez/andamento.asp";
/// A game watched by a logged-in player who does not play it: its relay lines, its state
/// and clock, read only (WatchAct); served by the site host.
inline constexpr const char *Watch = "/xadrez/assistir.asp";
/// A player's finished games, newest first, a page at a time (ArchiveLine); logged-in
/// players only, like the three below.
inline constexpr const char *History = "/xadrez/partidas.asp";
/// One finished game as PGN.
inline constexpr const char *GamePgn = "/xadrez/partida.pgn";
/// Every finished game of a player as one PGN file, oldest first.
inline constexpr const char *HistoryPgn = "/xadrez/partidas.pgn";
/// A player's ratings, one line per speed class played (ArchiveLine).
inline constexpr const char *Ratings = "/xadrez/rating.asp";
/// The ranking of a speed class, a page at a time (ArchiveLine): txtclasse and txtpagina;
/// logged-in players only, like the archive's pages.
inline constexpr const char *Ranking = "/xadrez/classificacao.asp";
/// A logged-in player's puzzle rating and outcomes, read and kept by the caller only
/// (PuzzleStanding).
inline constexpr const char *PuzzleRecord = "/xadrez/exercicios.asp";
/// The news file, an INI text (GET).
inline constexpr const char *News = "/xadrez/gameid.html";
/// The registration form people open in their browser (GET and POST, with Registration's act).
inline constexpr const char *Registration = "/login/log_frm.asp";
/// The act of the registration page that makes an account.
inline constexpr const char *RegistrationAct = "add";
/// The download page people open in their browser (GET).
inline constexpr const char *Download = "/downloads/download.asp";
/// The query the programs open the download page with.
inline constexpr const char *DownloadQuery = "txtcod=9";
} // namespace ServerPage
