/*
 * Builds the request bodies for the player's archive and ratings pages, and turns their CR LF
 * replies into the sentences the list reads out. ReadPage takes the first line as the page header
 * and each later line as a game. ItemText then builds one game's sentence from helpers in the
 * anonymous namespace that put ending keys, dates, rating changes and results into words.
 * RatingsText and HeaderText do the same for the ratings reply and the page header, and
 * FailureText picks its words from the HTTP status. No state is kept between calls.
 */
#include "gamehistory.h"

#include "formbody.h"
#include "pagefetch.h"
#include "requestbodies.h"

#include <QStringList>

#include <array>
#include <string>

namespace GameHistory {

namespace {

// Pairs a server key with its spoken words; EndingText scans Endings in order, so the table's
// order does not matter.
struct EndingWords {
    std::string_view key;
    const char *words;
};

// The server's keys of how a game ended, in the words the player hears.
constexpr std::array<EndingWords, 13> Endings = {{
    {"mate", "xeque-mate"},
    {"resignation", "abandono"},
    {"time-out", "tempo esgotado"},
    {"agreement", "acordo"},
    {"repetition", "repetição"},
    {"fifty-moves", "regra dos 50 lances"},
    {"seventy-five-moves", "regra dos 75 lances"},
    {"stalemate", "afogamento"},
    {"dead-position", "posição sem mate possível"},
    {"interruption", "interrupção"},
    {"abort", "partida anulada"},
    {"inactivity", "inatividade"},
    {"adjudication", "decisão do administrador"},
}};

// Indexed by month - 1, so DateText must check that the month is from 1 to 12 before it indexes.
constexpr std::array<const char *, 12> Months = {"janeiro",  "fevereiro", "março",    "abril",
                                                 "maio",     "junho",     "julho",    "agosto",
                                                 "setembro", "outubro",   "novembro", "dezembro"};

// An unknown or empty key gives an empty string, and ItemText then says the result without "por".
QString EndingText(const std::string &key) {
    for (const EndingWords &ending : Endings)
        if (ending.key == key)
            return QString::fromUtf8(ending.words);
    return QString();
}

// "2026-12-12" as "12 de dezembro de 2026"; any other text as it came.
QString DateText(const std::string &date) {
    // Anything that does not split into exactly three parts, such as "2026/12/12", falls through
    // and is returned unchanged.
    const QStringList parts = QString::fromStdString(date).split(QLatin1Char('-'));
    bool yearOk = false, monthOk = false, dayOk = false;
    if (parts.size() == 3) {
        const int year = parts[0].toInt(&yearOk);
        const int month = parts[1].toInt(&monthOk);
        const int day = parts[2].toInt(&dayOk);
        // Only the month is range-checked; day and year need only parse. For example, "2026-12-12"
        // reads Months[11], and "2026-12-40" becomes "40 de dezembro de 2026".
        if (yearOk && monthOk && dayOk && month >= 1 && month <= 12)
            return QStringLiteral("%1 de %2 de %3")
                .arg(day)
                .arg(QString::fromUtf8(Months[month - 1]))
                .arg(year);
    }
    return QString::fromStdString(date);
}

// "+12" as "mais 12 pontos", "-9" as "menos 9 pontos", "0" as "sem mudança no rating".
QString ChangeText(const std::string &change) {
    const QString text = QString::fromStdString(change);
    // The amount is everything after the first character, and the singular is used only when it is
    // exactly "1": "+1" gives "mais 1 ponto".
    const QString amount = text.mid(1);
    const QString unit =
        amount == QLatin1String("1") ? QStringLiteral("ponto") : QStringLiteral("pontos");
    // Any text without a leading sign, such as "0" or an unsigned "12", says there was no change.
    if (text.startsWith(QLatin1Char('+')))
        return QStringLiteral("mais %1 %2").arg(amount, unit);
    if (text.startsWith(QLatin1Char('-')))
        return QStringLiteral("menos %1 %2").arg(amount, unit);
    return QStringLiteral("sem mudança no rating");
}

// The result string is read from white's side ("1-0" means white won), and `white` flips it for
// the player; any other string, such as "*", gives "sem resultado".
QString ResultText(const ArchiveLine::Game &game, bool white) {
    if (game.result == "1/2-1/2")
        return QStringLiteral("empate");
    if (game.result == "1-0")
        return white ? QStringLiteral("vitória") : QStringLiteral("derrota");
    if (game.result == "0-1")
        return white ? QStringLiteral("derrota") : QStringLiteral("vitória");
    return QStringLiteral("sem resultado");
}

} // namespace

QString PageBody(int player, long long page) {
    return QString::fromStdString(RequestBody::History(player, page));
}

QString GameBody(int game) {
    // The game number goes in the Code field of a form body.
    return QString::fromStdString(BuildFormBody(BodyFields::Code, {std::to_string(game)}));
}

std::optional<Page> ReadPage(const QString &reply) {
    // Empty parts are skipped, so a trailing CR LF adds no game; a reply split by LF alone stays
    // one line and fails as a header.
    const QStringList lines = reply.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    Page page;
    page.header = ArchiveLine::ReadHeader(lines[0].toStdString());
    // A page below 1 or past the page count (page 4 of 3) is taken as no page at all.
    if (page.header.page < 1 || page.header.pages < page.header.page)
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ArchiveLine::Game game = ArchiveLine::ReadGame(lines[i].toStdString());
        // Only lines that read as a game with a positive number are kept; the rest are dropped
        // silently.
        if (game.number > 0)
            page.games.append(std::move(game));
    }
    return page;
}

QString ItemText(const ArchiveLine::Game &game, int player) {
    // The player's side is found by matching the white code; a player who matches neither code is
    // described as black.
    const bool white = game.white == player;
    QStringList parts;
    parts << QStringLiteral("Contra %1")
                 .arg(QString::fromStdString(white ? game.blackName : game.whiteName));
    parts << (white ? QStringLiteral("de brancas") : QStringLiteral("de pretas"));
    const QString ending = EndingText(game.ending);
    const QString result = ResultText(game, white);
    parts << (ending.isEmpty() ? result : QStringLiteral("%1 por %2").arg(result, ending));
    // Plies are rounded up to moves: 67 plies give 33 + 1 = 34 lances, 1 ply gives "1 lance", and
    // 0 gives "0 lances".
    parts << (game.plies / 2 + game.plies % 2 == 1
                  ? QStringLiteral("1 lance")
                  : QStringLiteral("%1 lances").arg(game.plies / 2 + game.plies % 2));
    parts << DateText(game.date);
    parts << (game.rated ? QStringLiteral("valendo rating") : QStringLiteral("amistosa"));
    const std::string &change = white ? game.whiteChange : game.blackChange;
    // The change is only said for rated games, and only from the player's own side.
    if (game.rated && !change.empty())
        parts << ChangeText(change);
    return parts.join(QStringLiteral(", "));
}

QString RatingsBody(int player) {
    // Reuses GameBody, so the player's number is sent in the same Code field a game number uses.
    return GameBody(player);
}

QString RatingsText(const QString &reply) {
    QStringList classes;
    for (const QString &line : reply.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const ArchiveLine::Rating rating = ArchiveLine::ReadRating(line.toStdString());
        // Only the three speed keys are kept, in the order of the reply; lines with any other
        // speed are skipped.
        const QString speed = rating.speed == "blitz"      ? QStringLiteral("blitz")
                              : rating.speed == "rapida"   ? QStringLiteral("rápida")
                              : rating.speed == "classica" ? QStringLiteral("clássica")
                                                           : QString();
        if (speed.isEmpty())
            continue;
        // For example, a provisional rápida 1520 becomes "rápida 1520, provisório".
        classes << QStringLiteral("%1 %2%3")
                       .arg(speed)
                       .arg(rating.rating)
                       .arg(rating.provisional ? QStringLiteral(", provisório") : QString());
    }
    if (classes.isEmpty())
        return QStringLiteral("Você ainda não tem rating");
    return QStringLiteral("Seu rating: ") + classes.join(QStringLiteral("; "));
}

QString HeaderText(const ArchiveLine::Header &header) {
    // A total of 0 is checked before the page numbers are used; "partida" is singular only when
    // the total is 1.
    if (header.total == 0)
        return QStringLiteral("Minhas partidas: nenhuma partida terminada");
    return QStringLiteral("Minhas partidas: %1 %2, página %3 de %4")
        .arg(header.total)
        .arg(header.total == 1 ? QStringLiteral("partida") : QStringLiteral("partidas"))
        .arg(header.page)
        .arg(header.pages);
}

QString FailureText(const TPageReply &reply) {
    if (reply.status == 404)
        return QStringLiteral("O servidor não tem essa partida ou essa página.");
    if (reply.status == 409)
        return QStringLiteral("Essa partida ainda não terminou.");
    // Every status other than 404 and 409, including a successful one, gets the words for no
    // reply.
    return QStringLiteral("O servidor não respondeu. Tente de novo em instantes.");
}

} // namespace GameHistory
