/*
 * Answers the archive pages. Each handler parses its form body, checks that the named player or
 * game exists, fetches the data from GameArchive, and writes it as ArchiveLine lines or as PGN
 * text. Refusals carry an HTTP status: 400 for a bad field, 404 for an unknown player, game or
 * page, and 409 for an unfinished game. A failed database read becomes the Failed outcome reply.
 * LineOf turns a stored game into the line the players see.
 */
#include "archivepages.h"

#include "archiveline.h"
#include "formbody.h"
#include "outcomereply.h"
#include "ratingrules.h"
#include "requestbodies.h"
#include "wholenumber.h"

#include <cmath>
#include <ctime>

namespace {

/// PGN files are text in the PGN export format; browsers save them under this type.
constexpr const char *PgnType = "application/x-chess-pgn; charset=utf-8";

// A text reply whose content type is replaced with the PGN type.
PageReply PgnReply(std::string text) {
    PageReply reply = TextReply(std::move(text));
    reply.contentType = PgnType;
    return reply;
}

// Each rating is rounded before subtracting, so the change matches the two ratings shown. For
// example, 1500.4 to 1512.6 shows as 1500 and 1513, a change of "+13". No change shows "0", and a
// loss keeps its own minus sign.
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
    // Stored result 1 means white won, 2 black won and 0 a draw. Any other value is written as
    // PGN's "*".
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
    // Ratings and changes are filled in only when both sides have a rating change; otherwise those
    // fields keep their defaults.
    if (game.whiteRating && game.blackRating) {
        line.whiteRating = RatingRules::Shown(game.whiteRating->after, game.whiteRating->deviation);
        line.whiteChange = ShownChange(*game.whiteRating);
        line.blackRating = RatingRules::Shown(game.blackRating->after, game.blackRating->deviation);
        line.blackChange = ShownChange(*game.blackRating);
    }
    return line;
}

PageReply Failed() {
    return OutcomeReply(GameDatabase::Outcome::Failed);
}

} // namespace

// On refusal the code is 0 and must not be used.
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
    // This is a ceiling division that never gives fewer than one page. No games gives 1 page, with
    // the header alone. Exactly PageSize games gives 1 page, and one more gives 2.
    const long long pages =
        std::max(1LL, (games->total + GameArchive::PageSize - 1) / GameArchive::PageSize);
    // The page is checked after the fetch, because the total that sets the number of pages comes
    // from the fetch.
    if (*page > pages)
        return Refusal(404, "no such page: the player's games fill " + std::to_string(pages) +
                                (pages == 1 ? " page" : " pages"));
    std::string reply = ArchiveLine::Write(ArchiveLine::Header{games->total, *page, pages});
    for (const ArchivedGame &game : games->games)
        reply += ArchiveLine::Write(LineOf(game));
    return TextReply(std::move(reply));
}

PageReply ArchivePages::GamePgn(std::string_view body) {
    const Named named = ReadCode(body);
    if (named.refusal)
        return *named.refusal;
    // Finished gives nothing both for an unknown game and for an unfinished one. The second lookup
    // tells them apart: 404 for an unknown game, 409 for an unfinished one.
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
    // The current time is taken at each request and handed to the archive with the player's code.
    const auto ratings = m_archive.RatingsOf(named.code, m_nowMs());
    if (!ratings)
        return Failed();
    std::string reply;
    // Rating and deviation are rounded to the nearest whole number. The provisional flag is worked
    // out from the unrounded rating.
    for (const StoredRating &stored : *ratings)
        reply += ArchiveLine::Write(
            ArchiveLine::Rating{std::string(RatingRules::Key(stored.speed)),
                                static_cast<int>(std::lround(stored.rating.rating)),
                                static_cast<int>(std::lround(stored.rating.deviation)),
                                RatingRules::Provisional(stored.rating), stored.games});
    return TextReply(std::move(reply));
}
