#pragma once

#include <QString>

/// The form bodies the game window posts to the game web server. Values go in unchanged,
/// nothing is escaped: every value is a number, a move, a relay line or an encoded position.
namespace RequestBody {

/// The relay file's name on the server: `path` with a "\" added when it does not end in one
/// ("\" alone when empty), then `fileName` ("\xadrez\games\1234.txt").
QString RelayFilePath(const QString &path, const QString &fileName);

/// "/includes/env.asp": appends `line` to the relay; blanks travel as "#".
QString RelayWrite(const QString &relayFile, const QString &line);
/// "/includes/rec.asp": the relay's lines from `index` on.
QString RelayRead(const QString &relayFile, int index);
/// "/xadrez/games.asp" act=end: the game is over.
QString GameEnd(int game, int first, int second);
/// "/xadrez/chgetlance.asp": the poll for the opponent's move and commands.
QString Poll(const QString &relayFileName, bool playerWhite);
/// "/xadrez/chsetlance.asp": the player's last move again, with the encoded position.
QString SetMove(const QString &relayFileName, bool playerWhite, const QString &move, qint64 usedMs,
                const QString &encodedPosition);
/// "/xadrez/chsetcommand.asp" txtcmd 130: the player interrupts the game.
QString Interrupt(const QString &relayFileName, bool playerWhite);
/// "/xadrez/chgamerover.asp": the player's time ran out; txtid names the winner, the other
/// side.
QString TimeOver(const QString &relayFileName, bool playerWhite, const QString &date,
                 const QString &time);

} // namespace RequestBody

/// The pages of the game web server the window posts to.
namespace ServerPage {
inline constexpr const char *RelayWrite = "/includes/env.asp";
inline constexpr const char *RelayRead = "/includes/rec.asp";
inline constexpr const char *Games = "/xadrez/games.asp";
inline constexpr const char *Poll = "/xadrez/chgetlance.asp";
inline constexpr const char *SetMove = "/xadrez/chsetlance.asp";
inline constexpr const char *SetCommand = "/xadrez/chsetcommand.asp";
inline constexpr const char *TimeOver = "/xadrez/chgamerover.asp";
} // namespace ServerPage
