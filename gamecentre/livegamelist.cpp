/*
 * Builds the live-games request body, reads the reply into LiveGameLine games, and puts them into
 * words for the list. It gives a header with the count, one item per game, and a greeting naming
 * the opponents in the player's own games. A game whose ownSide is set is one the player is in: 0
 * means white, any other value black.
 */
#include "livegamelist.h"

#include "fieldtext.h"
#include "requestbodies.h"
#include "timecontrol.h"
#include "timecontrolwords.h"

#include <QStringList>

namespace LiveGameList {

namespace {

/// A player's name, with the rating in words when there is one: "Bruno (1500 provisório)".
QString NameWithRating(const LiveGameLine::Player &player) {
    QString name = QString::fromStdString(player.name);
    if (player.rating.empty())
        return name;
    QString rating = QString::fromStdString(player.rating);
    // A trailing "?" marks a provisional rating: "1500?" becomes "Bruno (1500 provisório)".
    if (rating.endsWith(QLatin1Char('?'))) {
        rating.chop(1);
        rating += QStringLiteral(" provisório");
    }
    return name + QStringLiteral(" (") + rating + QLatin1Char(')');
}

const LiveGameLine::Player &Opponent(const LiveGameLine::Game &game) {
    // With ownSide 0 the opponent is black; any other value, or none, gives white.
    return game.ownSide == 0 ? game.black : game.white;
}

} // namespace

QString Body(int player) {
    return QString::fromStdString(RequestBody::LiveGames(player, true));
}

QVector<LiveGameLine::Game> Read(const QString &reply) {
    QVector<LiveGameLine::Game> games;
    const std::string text = reply.toStdString();
    // Lines LiveGameLine::Read rejects are skipped.
    for (const std::string_view line : SplitLines(text))
        if (auto game = LiveGameLine::Read(line))
            games.append(std::move(*game));
    return games;
}

QString ItemText(const LiveGameLine::Game &game) {
    // An unreadable time control falls back to a default TimeControl; the first letter is lowered
    // because the words go mid-sentence.
    QString control = TimeControlWords(ParseTimeControl(game.timeControl).value_or(TimeControl{}));
    control[0] = control[0].toLower();
    const QString rest =
        control + QStringLiteral(", lance ") + QString::number(LiveGameLine::MoveNumber(game));
    if (game.ownSide)
        return QStringLiteral("Sua partida contra ") + NameWithRating(Opponent(game)) +
               QStringLiteral(", você joga com as ") +
               (*game.ownSide == 0 ? QStringLiteral("brancas") : QStringLiteral("pretas")) +
               QStringLiteral(", ") + rest;
    return NameWithRating(game.white) + QStringLiteral(" contra ") + NameWithRating(game.black) +
           QStringLiteral(", ") + rest;
}

QString HeaderText(int count) {
    if (count == 0)
        return QStringLiteral("Nenhuma partida em andamento");
    return QStringLiteral("Partidas em andamento: ") + QString::number(count);
}

QString GreetingText(const QVector<LiveGameLine::Game> &games) {
    QStringList opponents;
    for (const LiveGameLine::Game &game : games)
        if (game.ownSide)
            opponents.append(QString::fromStdString(Opponent(game).name));
    // With none of the player's own games, an empty greeting is returned.
    if (opponents.isEmpty())
        return {};
    const QString key = QLatin1String(Shortcut) + QStringLiteral(" para voltar");
    if (opponents.size() == 1)
        return QStringLiteral("Você tem uma partida em andamento contra ") + opponents[0] +
               QStringLiteral(": ") + key;
    // The last opponent is taken off to be joined with " e ", so size() + 1 restores the count: A,
    // B and C give "Você tem 3 partidas em andamento, contra A, B e C".
    const QString last = opponents.takeLast();
    return QStringLiteral("Você tem %1 partidas em andamento, contra ").arg(opponents.size() + 1) +
           opponents.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last +
           QStringLiteral(": ") + key;
}

} // namespace LiveGameList
