/*
 * Turns rating data into Portuguese phrases. Points groups digits with dots, and Ranked builds one
 * ranking line. OfUser and AfterGame map a speed key to a class through SpeedClassing and read the
 * shown rating, where a trailing question mark means provisional, through ReadShown; they then
 * join the parts with commas.
 */
#include "ratingwords.h"

#include "speedclass.h"

#include <QStringList>

#include <optional>

namespace RatingWords {

namespace {

/// The classes as the end of "partidas ..." says them.
QString GamesOfClass(SpeedClassing::SpeedClass speed) {
    switch (speed) {
    case SpeedClassing::SpeedClass::Blitz:
        return QStringLiteral("partidas blitz");
    case SpeedClassing::SpeedClass::Rapid:
        return QStringLiteral("partidas rápidas");
    case SpeedClassing::SpeedClass::Classical:
        return QStringLiteral("partidas clássicas");
    }
    // Reached only for a value outside the three cases, giving an empty text.
    return QString();
}

/// "+14" as "mais 14", "-9" as "menos 9", "0" as "sem mudança".
QString ChangeWords(const QString &change) {
    if (change.startsWith(QLatin1Char('+')))
        return QStringLiteral("mais ") + change.mid(1);
    if (change.startsWith(QLatin1Char('-')))
        return QStringLiteral("menos ") + change.mid(1);
    // Anything without a leading sign, an empty text included, reads as no change.
    return QStringLiteral("sem mudança");
}

/// A rating as a line gives it ("1532", "1500?"): its points and whether it is provisional;
/// nothing for another text.
struct ShownRating {
    long long points = 0;
    bool provisional = false;
};
std::optional<ShownRating> ReadShown(QString text) {
    // Example: "1500?" drops the mark and parses to 1500, provisional; "abc" is not a number and
    // gives nothing.
    const bool provisional = text.endsWith(QLatin1Char('?'));
    if (provisional)
        text.chop(1);
    bool number = false;
    // toLongLong fails on an empty text, so a lone "?" also gives nothing.
    const long long points = text.toLongLong(&number);
    if (!number)
        return std::nullopt;
    return ShownRating{points, provisional};
}

} // namespace

QString Points(long long points) {
    // Example: 1234567 gets dots at positions 4 and then 1, giving "1.234.567"; -1500 gives
    // "-1.500". The sign is stripped first so it is never counted as a digit.
    QString digits = QString::number(points < 0 ? -points : points);
    // Inserting from the right end leftwards keeps the earlier insertion points valid.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return points < 0 ? QLatin1Char('-') + digits : digits;
}

QString Ranked(const ArchiveLine::Ranked &player) {
    QStringList parts;
    // Example: position 2, rating 1532, provisional, 40 games gives "2º, name, 1.532 pontos,
    // provisório, 40 partidas".
    parts << QStringLiteral("%1º").arg(player.position) << QString::fromStdString(player.name)
          << Points(player.rating) + QStringLiteral(" pontos");
    if (player.provisional)
        parts << QStringLiteral("provisório");
    // Only exactly 1 takes the singular; 0 reads "0 partidas".
    parts << (player.games == 1 ? QStringLiteral("1 partida")
                                : QStringLiteral("%1 partidas").arg(player.games));
    return parts.join(QStringLiteral(", "));
}

QString OfUser(const QString &name, const std::string &speedKey, const QString &rating) {
    const auto speed = SpeedClassing::SpeedClassOfKey(speedKey);
    const auto shown = ReadShown(rating);
    // An unknown speed key or an unreadable rating gives the fallback sentence instead of a
    // number.
    if (!speed || !shown)
        return name + QStringLiteral(": rating não disponível. A lista mostra os ratings da "
                                     "categoria do relógio escolhido no último convite.");
    // Example: "1500?" in blitz gives "name: 1.500 pontos em partidas blitz, provisório".
    return QStringLiteral("%1: %2 pontos em %3%4")
        .arg(name, Points(shown->points), GamesOfClass(*speed),
             shown->provisional ? QStringLiteral(", provisório") : QString());
}

QString AfterGame(const std::string &speedKey, const std::string &rating,
                  const std::string &change) {
    const auto speed = SpeedClassing::SpeedClassOfKey(speedKey);
    // Any missing piece gives an empty text rather than a partial sentence.
    if (!speed || rating.empty() || change.empty())
        return QString();
    const auto shown = ReadShown(QString::fromStdString(rating));
    if (!shown)
        return QString();
    QStringList parts;
    parts
        << QStringLiteral("Seu rating de %1: %2").arg(GamesOfClass(*speed), Points(shown->points));
    if (shown->provisional)
        parts << QStringLiteral("provisório");
    // Example: rating "1532", change "+14", rapid gives "Seu rating de partidas rápidas: 1.532,
    // mais 14".
    parts << ChangeWords(QString::fromStdString(change));
    return parts.join(QStringLiteral(", "));
}

} // namespace RatingWords
