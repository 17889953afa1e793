/*
 * Answers a player's request for live games: either the games the player is in, read afresh from
 * the database, or the player's own games followed by the public list. The public list is read
 * with ratings once and shared by all callers for SharedFor when a clock is given. Ratings are
 * looked up per speed class and cached per player for the length of one list.
 */
#include "livegamespage.h"

#include "livegameline.h"
#include "ratingrules.h"
#include "requestbodies.h"
#include "timecontrol.h"

#include <set>
#include <string>

PageReply LiveGamesPage::List(const PresenceRequest &request) {
    const auto code = request.code;
    if (!request.error.empty() || !code)
        return Refusal(400, "the request names no user");
    if (request.act == Act::OwnLiveGames)
        return OwnGames(*code);
    if (request.act == Act::AllLiveGames)
        return AllGames(*code);
    return Refusal(400, "unknown act: the list is act=lista or act=todas");
}

PageReply LiveGamesPage::OwnGames(int code) {
    const auto played = m_database.GamesBeingPlayed();
    if (!played)
        return Refusal(503, "the database failed to list the games");
    std::string lines;
    for (const auto &one : *played) {
        const auto game = m_database.Game(one.number);
        // Each game being played is read in full to find its players; a game whose record cannot
        // be read is skipped rather than failing the list.
        if (!game || (game->white != code && game->black != code))
            continue;
        const bool white = game->white == code;
        const int opponent = white ? game->black : game->white;
        const auto user = m_database.UserByCode(opponent);
        lines += std::to_string(game->number) + '\t' + (white ? "0" : "1") + '\t' +
                 std::to_string(opponent) + '\t' + (user ? user->name : std::string()) + '\t' +
                 FormatTimeControl(game->control) + "\r\n";
    }
    return TextReply(std::move(lines));
}

PageReply LiveGamesPage::AllGames(int code) {
    // The public list is only read when the player's own games were read; either failure gives a
    // single 503.
    const auto own = m_database.LiveGamesOf(code, LiveGameLine::MaximumLines);
    const SharedList shared = own ? PublicGames() : nullptr;
    if (!shared)
        return Refusal(503, "the database failed to list the games");
    std::map<int, std::vector<StoredRating>> ratings;
    std::set<int> ownNumbers;
    std::string lines;
    for (const auto &game : *own) {
        ownNumbers.insert(game.number);
        lines += LiveGameLine::Write(Listed(game, game.white == code ? 0 : 1, ratings));
    }
    // Own games come first and count toward the cap; public games fill the rest without repeating
    // an own one. With 3 own games and a cap of 50, at most 47 others follow.
    std::size_t count = own->size();
    for (const auto &game : *shared) {
        if (count >= LiveGameLine::MaximumLines)
            break;
        if (ownNumbers.contains(game.number))
            continue;
        lines += LiveGameLine::Write(game);
        ++count;
    }
    return TextReply(std::move(lines));
}

LiveGamesPage::SharedList LiveGamesPage::PublicGames() {
    std::lock_guard lock(m_sharedMutex);
    // Without a clock, now stays at the epoch and the condition below never reuses the list.
    const auto now = m_clock ? m_clock->Now() : std::chrono::steady_clock::time_point();
    // The lock is held across the database read, so callers arriving meanwhile wait and then get
    // the fresh list.
    if (m_clock && m_shared && now - m_sharedAt < SharedFor)
        return m_shared;
    // No account has the code 0: the games seen by nobody's own are those not made private.
    const auto games = m_database.LiveGamesSeenBy(0, LiveGameLine::MaximumLines);
    if (!games)
        return nullptr;
    std::map<int, std::vector<StoredRating>> ratings;
    auto listed = std::make_shared<std::vector<LiveGameLine::Game>>();
    for (const auto &game : *games)
        listed->push_back(Listed(game, std::nullopt, ratings));
    // The list is shared as a pointer to const, so callers still using an older list keep it valid
    // after it is replaced.
    m_shared = std::move(listed);
    m_sharedAt = now;
    return m_shared;
}

LiveGameLine::Game LiveGamesPage::Listed(const GameDatabase::LiveGame &game,
                                         std::optional<int> ownSide,
                                         std::map<int, std::vector<StoredRating>> &ratings) {
    return {game.number,
            {game.white, game.whiteName, RatingOf(game.white, game.control, ratings)},
            {game.black, game.blackName, RatingOf(game.black, game.control, ratings)},
            FormatTimeControl(game.control),
            game.plies,
            ownSide};
}

std::string LiveGamesPage::RatingOf(int player, const TimeControl &control,
                                    std::map<int, std::vector<StoredRating>> &ratings) {
    // A control with no speed class shows no rating.
    const auto speed = RatingRules::SpeedClassOf(control);
    if (!speed)
        return {};
    auto known = ratings.find(player);
    if (known == ratings.end()) {
        // A rating that cannot be read leaves the place empty: the list still serves.
        auto read = m_archive.RatingsOf(player, m_nowMs());
        known =
            ratings.emplace(player, read ? std::move(*read) : std::vector<StoredRating>{}).first;
    }
    // The first stored rating of the matching speed class is shown.
    for (const StoredRating &stored : known->second)
        if (stored.speed == *speed)
            return RatingRules::Shown(stored.rating);
    return {};
}
