#pragma once

#include "archiveline.h"

#include <QString>
#include <QVector>

#include <optional>

struct TPageReply;

/// "Minhas partidas": the requests for the player's finished games and the words the list
/// says of each, without widgets.
namespace GameHistory {

/// The History page's body: `player`'s games, page `page` (from 1).
QString PageBody(int player, long long page);
/// The GamePgn page's body: game `game` as PGN.
QString GameBody(int game);

/// One page of the player's games as the server sent it.
struct Page {
    ArchiveLine::Header header;
    QVector<ArchiveLine::Game> games;
};
/// The page in `reply`; nothing when its first line is no header of a page.
std::optional<Page> ReadPage(const QString &reply);

/// One game in words, as `player` played it: "Contra Ana, de brancas, vitória por
/// xeque-mate, 34 lances, 12 de dezembro de 2026, valendo rating, mais 12 pontos".
QString ItemText(const ArchiveLine::Game &game, int player);
/// What the list says of the page: "Minhas partidas: 120 partidas, página 1 de 3".
QString HeaderText(const ArchiveLine::Header &header);
/// The Ratings page's body: `player`'s ratings.
QString RatingsBody(int player);
/// The player's ratings in words, from the Ratings page's `reply`: "Seu rating: rápida 1520,
/// provisório; blitz 1400", or that there is none yet.
QString RatingsText(const QString &reply);
/// Why an archive page was not read, in words: no reply, or the server's refusal.
QString FailureText(const TPageReply &reply);

} // namespace GameHistory
