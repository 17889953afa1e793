#pragma once

#include "archiveline.h"
#include "ratingstore.h"

#include <vector>

/// A speed class's ranking. Players whose rating is established (not provisional) are ranked
/// first, best first; the provisional ones follow, also best first and marked, so that a new
/// player hears where they stand from their first rated game, yet a lucky first win never
/// puts them above players the system knows well. A rating is taken as it stands now: a
/// player long away is provisional again and moves down among the provisional ones.
namespace RatingRanking {

/// Players on one page of the ranking.
inline constexpr int PageSize = 50;

/// Every rated player of the class, in the ranking's order, numbered from 1. Ties are broken
/// by more games, then by the lower code, so that the order never changes between pages.
std::vector<ArchiveLine::Ranked> Rank(const std::vector<NamedRating> &ratings, long long nowMs);

} // namespace RatingRanking
