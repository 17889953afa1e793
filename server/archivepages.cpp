#include "archivepages.h"

#include "archiveline.h"
#include "formbody.h"
#include "outcomereply.h"
#include "ratingranking.h"
#include "ratingrules.h"
#include "requestbodies.h"
#include "wholenumber.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

/// PGN files are text in the PGN export format; browsers save them under this type.
constexpr const char *PgnType = "application/x-chess-pgn; charset=utf-8";

PageReply PgnReply(std::string text) {
    PageReply reply = TextReply(std::move(text));
    reply.contentType = PgnType;
    return reply;
}

/// A rating after a game as players read it.
std::string ShownRating(double rating, double deviation) {
    return RatingRules::Shown(Glicko2::Rating{rating, deviation});
}

std::string ShownChange(const RatingChange &change) {
    const long difference = std::lround(change.after) - std::lround(change.before);
    return (difference > 0 ? "+" : "") + std::to_string(difference);
}

ArchiveLine::Game LineOf(const ArchivedGame &game) {
    ArchiveLine::Game line;
    line.number = game.number;
    line.date = UtcDate(game.startedMs, "%Y-%m-%d");
    line.white = game.white;
    line.whiteName = game.whiteName;
    line.black = game.black;
    line.blackName = game.blackName;
    line.result = game.result == 1   ? "1-0"
                  : game.result == 2 ? "0-1"
                  : game.result == 0 ? "1/2-1/2"
                                     : "*";
    if (game.ending)
        line.ending = EndingKey(*game.ending);
    line.timeControl = FormatTimeControl(game.control);
    if (const auto speed = RatingRules::SpeedClassOf(game.control))
        line.speed = RatingRules::Key(*speed);
    line.rated = game.rated;
    line.plies = game.plies;
    if (game.whiteRating && game.blackRating) {
        line.whiteRating = ShownRating(game.whiteRating->after, game.whiteRating->deviation);
        line.whiteChange = ShownChange(*game.whiteRating);
        line.blackRating = ShownRating(game.blackRating->after, game.blackRating->deviation);
        line.blackChange = ShownChange(*game.blackRating);
    }
    return line;
}

PageReply Failed() {
    return OutcomeReply(GameDatabase::Outcome::Failed);
}

/// How many pages `total` entries fill, `pageSize` a page; an empty list is one empty page.
long long PagesOf(long long total, long long pageSize) {
    return std::max(1LL, (total + pageSize - 1) / pageSize);
}

/// The refusal of a page past the last one, which says how many there are.
PageReply PastTheEnd(const std::string &what, long long pages) {
    return Refusal(404, "no such page: " + what + " fill " + std::to_string(pages) +
                            (pages == 1 ? " page" : " pages"));
}

} // namespace

ArchivePages::Named ArchivePages::ReadCode(std::string_view body) {
    const FormFields fields = ParseFormBody(body, BodyFields::Code);
    if (!fields.Ok())
        return {0, Refusal(400, fields.error)};
    const auto code = ParseCode(fields.values[0]);
    if (!code)
        return {0, Refusal(400, "txtcod is not a player's code or a game's number")};
    return {*code, std::nullopt};
}

std::optional<PageReply> ArchivePages::UnknownPlayer(int code) {
    if (m_database.UserByCode(code))
        return std::nullopt;
    return Refusal(404, "no such player");
}

PageReply ArchivePages::History(std::string_view body) {
    const FormFields fields = ParseFormBody(body, BodyFields::HistoryPage);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto player = ParseCode(fields.values[0]);
    const auto page = ParseWholeNumber(fields.values[1], 1, MaximumCode);
    if (!player || !page)
        return Refusal(400, "txtcod is not a player's code or txtpagina not a page number");
    if (auto refusal = UnknownPlayer(*player))
        return *refusal;
    const auto games = m_archive.GamesOf(*player, *page);
    if (!games)
        return Failed();
    const long long pages = PagesOf(games->total, GameArchive::PageSize);
    if (*page > pages)
        return PastTheEnd("the player's games", pages);
    std::string reply = ArchiveLine::Write(ArchiveLine::Header{games->total, *page, pages});
    for (const ArchivedGame &game : games->games)
        reply += ArchiveLine::Write(LineOf(game));
    return TextReply(std::move(reply));
}

PageReply ArchivePages::GamePgn(std::string_view body) {
    const Named named = ReadCode(body);
    if (named.refusal)
        return *named.refusal;
    const auto game = m_archive.Finished(named.code);
    if (!game) {
        const auto record = m_database.Game(named.code);
        if (!record)
            return Refusal(404, "no such game");
        return Refusal(409, "the game is not finished");
    }
    auto text = m_archive.Pgn(*game);
    return text ? PgnReply(std::move(*text)) : Failed();
}

PageReply ArchivePages::HistoryPgn(std::string_view body) {
    const Named named = ReadCode(body);
    if (named.refusal)
        return *named.refusal;
    if (auto refusal = UnknownPlayer(named.code))
        return *refusal;
    const auto games = m_archive.AllGamesOf(named.code);
    if (!games)
        return Failed();
    auto file = m_archive.PgnFile(*games);
    return file ? PgnReply(std::move(*file)) : Failed();
}

PageReply ArchivePages::Ratings(std::string_view body) {
    const Named named = ReadCode(body);
    if (named.refusal)
        return *named.refusal;
    if (auto refusal = UnknownPlayer(named.code))
        return *refusal;
    const auto ratings = m_archive.RatingsOf(named.code, m_nowMs());
    if (!ratings)
        return Failed();
    std::string reply;
    for (const StoredRating &stored : *ratings)
        reply += ArchiveLine::Write(
            ArchiveLine::Rating{std::string(RatingRules::Key(stored.speed)),
                                static_cast<int>(std::lround(stored.rating.rating)),
                                static_cast<int>(std::lround(stored.rating.deviation)),
                                RatingRules::Provisional(stored.rating), stored.games});
    return TextReply(std::move(reply));
}

PageReply ArchivePages::Ranking(std::string_view body) {
    const FormFields fields = ParseFormBody(body, BodyFields::RankingPage);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto speed = RatingRules::SpeedClassOfKey(fields.values[0]);
    if (!speed)
        return Refusal(400, "txtclasse is not a speed class (blitz, rapida or classica)");
    const auto page = ParseWholeNumber(fields.values[1], 1, MaximumCode);
    if (!page)
        return Refusal(400, "txtpagina is not a page number");
    const auto ratings = m_database.WithConnection([&](SqliteConnection &connection) {
        return RatingStore::ClassRatings(connection, *speed);
    });
    if (!ratings)
        return Failed();
    const std::vector<ArchiveLine::Ranked> ranked = RatingRanking::Rank(*ratings, m_nowMs());
    const auto total = static_cast<long long>(ranked.size());
    const long long pages = PagesOf(total, RatingRanking::PageSize);
    if (*page > pages)
        return PastTheEnd("the ranked players", pages);
    std::string reply = ArchiveLine::Write(ArchiveLine::Header{total, *page, pages});
    const long long first = (*page - 1) * RatingRanking::PageSize;
    for (long long i = first; i < std::min(total, first + RatingRanking::PageSize); ++i)
        reply += ArchiveLine::Write(ranked[static_cast<std::size_t>(i)]);
    return TextReply(std::move(reply));
}
