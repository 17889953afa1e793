/*
 * Turns one speed class's stored ratings into numbered ranking lines. Each rating is first grown
 * to `nowMs` by RatingRules::RatingAt, then the players are sorted. Each line takes its place,
 * code, name, rounded rating and deviation, games and provisional mark.
 */
#include "ratingranking.h"

#include "ratingrules.h"

#include <algorithm>
#include <cmath>

namespace RatingRanking {

std::vector<ArchiveLine::Ranked> Rank(const std::vector<NamedRating> &ratings, long long nowMs) {
    struct Standing {
        // Points into `ratings`, which must outlive the sort and the lines built from it.
        const NamedRating *player;
        Glicko2::Rating now;
    };
    std::vector<Standing> standings;
    standings.reserve(ratings.size());
    for (const NamedRating &player : ratings)
        standings.push_back(
            {&player, RatingRules::RatingAt(player.stored.rating, player.stored.updatedMs, nowMs)});
    std::sort(standings.begin(), standings.end(), [](const Standing &a, const Standing &b) {
        const bool aProvisional = RatingRules::Provisional(a.now);
        const bool bProvisional = RatingRules::Provisional(b.now);
        // Established ratings come before provisional ones: an established 1600 ranks above a
        // provisional 1700.
        if (aProvisional != bProvisional)
            return !aProvisional;
        if (a.now.rating != b.now.rating)
            return a.now.rating > b.now.rating;
        if (a.player->stored.games != b.player->stored.games)
            return a.player->stored.games > b.player->stored.games;
        return a.player->player < b.player->player;
    });
    std::vector<ArchiveLine::Ranked> ranked;
    ranked.reserve(standings.size());
    for (const Standing &standing : standings)
        ranked.push_back({static_cast<long long>(ranked.size()) + 1, standing.player->player,
                          standing.player->name, static_cast<int>(std::lround(standing.now.rating)),
                          static_cast<int>(std::lround(standing.now.deviation)),
                          standing.player->stored.games, RatingRules::Provisional(standing.now)});
    return ranked;
}

} // namespace RatingRanking
