#pragma once

#include "archiveline.h"

#include <QString>

/// Ratings in words, as the centre's lists and the game window say them.
namespace RatingWords {

/// Whole points with the Portuguese thousands separator: 1732 as "1.732", 998 as "998".
QString Points(long long points);

/// One player of a ranking: "1º, Ana, 1.732 pontos, 54 partidas", with "provisório" after
/// the points of a provisional rating.
QString Ranked(const ArchiveLine::Ranked &player);

/// A user of the presence list and their rating in the class the list shows (`speedKey`),
/// as the line gives it ("1532", "1500?"): "Bia: 1.532 pontos em partidas rápidas", or that
/// the list shows no rating.
QString OfUser(const QString &name, const std::string &speedKey, const QString &rating);

/// What the player hears of their rating after a rated game, from the class's key and their
/// rating and change as a history line gives them ("1532", "+14"): "Seu rating de partidas
/// rápidas: 1.532, mais 14". Empty when the game changed no rating (a casual one) or the
/// class is not known.
QString AfterGame(const std::string &speedKey, const std::string &rating,
                  const std::string &change);

} // namespace RatingWords
