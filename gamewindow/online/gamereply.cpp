/*
 * Turns a chgetlance reply into a GameReply by its leading code, and builds the box for a finished
 * game from its result. ParseGameReply reads field 0 as a decimal code and the later fields as
 * that code's arguments, while GameOverBox compares the winning colour with the player's.
 */
#include "gamereply.h"

#include "squarealphabet.h"

#include <QStringList>

GameReply ParseGameReply(const QString &reply) {
    const QStringList fields = reply.split(QLatin1Char('|'));
    GameReply parsed;
    // Checked before the number is read, so a field 0 such as "1305", which toInt would read as an
    // unknown code, still counts as Interrupted.
    if (fields[0].startsWith(QLatin1String("130"))) {
        parsed.kind = GameReply::Interrupted;
        return parsed;
    }
    bool ok = false;
    const int code = fields[0].toInt(&ok, 10);
    if (!ok)
        return parsed;
    switch (code) {
    case 0:
        parsed.kind = GameReply::Message;
        parsed.text = fields.value(1);
        break;
    case 1: {
        const SquarePair squares = DecodeSquarePair(fields.value(1));
        parsed.usedMs = fields.value(2).toLongLong(&ok, 10);
        // A square decoded as 0 or a time that is not a whole number leaves the kind Nothing.
        if (squares.from == 0 || squares.to == 0 || !ok)
            break;
        parsed.kind = GameReply::OpponentMove;
        parsed.from = squares.from;
        parsed.to = squares.to;
        break;
    }
    case 3:
        parsed.kind = GameReply::DrawOfferToBlack;
        break;
    case 4:
        parsed.kind = GameReply::DrawOfferToWhite;
        break;
    case 150:
        parsed.kind = GameReply::GameOver;
        parsed.result = fields.value(2);
        break;
    default:
        break;
    }
    return parsed;
}

ResultBox GameOverBox(const QString &result, bool playerWhite) {
    if (result == QLatin1String("0"))
        return {QStringLiteral("Final do jogo por empate!"), QStringLiteral("Empate")};
    if (result != QLatin1String("1") && result != QLatin1String("2"))
        return {};
    const bool whiteWon = result == QLatin1String("1");
    // With result "2" and playerWhite false, whiteWon is false and matches, so the player hears
    // the congratulation.
    if (whiteWon == playerWhite)
        return {QStringLiteral("parabéns, você ganhou o jogo!"), QStringLiteral("Vencedor")};
    return {whiteWon ? QStringLiteral("As brancas venceram o jogo.")
                     : QStringLiteral("As pretas venceram o jogo."),
            QStringLiteral("Final do jogo")};
}
