#pragma once

#include "gamearchive.h"
#include "gamedatabase.h"
#include "pagereply.h"

#include <functional>
#include <string_view>

/// The archive's pages: a player's finished games in pages, one game or all of a player's
/// games as PGN, a player's ratings and the ranking of each speed class. Each body names its player
/// or game by txtcod; an unknown player or game, a page past the last, a game not finished are
/// refused with the reason. Only what the players see of each other goes out: names, games and
/// ratings.
class ArchivePages {
public:
    /// `nowMs` gives the server's time of day in milliseconds, for the ratings' deviations.
    ArchivePages(GameDatabase &database, std::function<long long()> nowMs)
        : m_database(database), m_archive(database), m_nowMs(std::move(nowMs)) {}

    /// "/xadrez/partidas.asp", txtcod and txtpagina (from 1): ArchiveLine's Header, then a
    /// Game line for each game of the page. A player without games gets page 1 with the
    /// header alone.
    PageReply History(std::string_view body);
    /// "/xadrez/partida.pgn", txtcod the game's number: the game as PGN.
    PageReply GamePgn(std::string_view body);
    /// "/xadrez/partidas.pgn", txtcod the player: every finished game as one PGN file.
    PageReply HistoryPgn(std::string_view body);
    /// "/xadrez/rating.asp", txtcod the player: an ArchiveLine Rating line per speed class
    /// the player has played rated, none when no game was.
    PageReply Ratings(std::string_view body);
    /// "/xadrez/classificacao.asp", txtclasse a speed class's key and txtpagina (from 1):
    /// ArchiveLine's Header (the players ranked, the page, the pages), then a Ranked line for
    /// each player of the page (RatingRanking's order). Nothing but each player's code, name
    /// and rating goes out. A class nobody has played gets page 1 with the header alone.
    PageReply Ranking(std::string_view body);

private:
    /// The player or game number txtcod names in a one-field body, or the refusal.
    struct Named {
        int code = 0;
        std::optional<PageReply> refusal;
    };
    Named ReadCode(std::string_view body);
    /// The refusal for a player that does not exist, or nothing.
    std::optional<PageReply> UnknownPlayer(int code);

    GameDatabase &m_database;
    GameArchive m_archive;
    std::function<long long()> m_nowMs;
};
