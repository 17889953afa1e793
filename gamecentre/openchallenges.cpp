/*
 * Reads the challenge lines of a presence reply into OpenChallenge values and words challenges and
 * challenge refusals in Portuguese for the list and the player. The reply goes to UTF-8 and is
 * split by PresenceLine::Lines. Each line that Challenge::Read accepts becomes one entry in reply
 * order, and the others are skipped.
 */
#include "openchallenges.h"

#include "challengeline.h"
#include "presenceline.h"
#include "timecontrolwords.h"
#include "wiretext.h"

QVector<OpenChallenge> ReadOpenChallenges(const QString &reply) {
    QVector<OpenChallenge> challenges;
    const std::string text = Utf8(reply);
    for (const std::string_view line : PresenceLine::Lines(text))
        if (const auto read = Challenge::Read(line))
            challenges.append({read->id, read->opponent, QtText(read->name), read->control,
                               read->rated, read->game, read->player});
    return challenges;
}

QString ChallengeWords(const OpenChallenge &challenge) {
    // A control with no limit is said as "sem relógio" rather than passed to TimeControlWords; a
    // rated one by Ana gives "Ana: Procuro adversário: sem relógio, valendo rating".
    const QString control = challenge.Control.Limited() ? TimeControlWords(challenge.Control)
                                                        : QStringLiteral("sem relógio");
    return QStringLiteral("%1: Procuro adversário: %2, %3")
        .arg(challenge.Name, control,
             challenge.Rated ? QStringLiteral("valendo rating")
                             : QStringLiteral("partida amistosa"));
}

QString ChallengeRefusalWords(const QString &reason) {
    // The reason is compared in UTF-8 against each Challenge::Refusal word in turn, and the first
    // equal one picks the text.
    const std::string why = Utf8(reason);
    if (why == Challenge::Refusal::Taken)
        return QStringLiteral("O desafio já foi aceito.");
    if (why == Challenge::Refusal::Gone)
        return QStringLiteral("O desafio não está mais aberto.");
    if (why == Challenge::Refusal::Own)
        return QStringLiteral("Este desafio é seu: espere que outro jogador o aceite.");
    if (why == Challenge::Refusal::OneOpen)
        return QStringLiteral("Você já tem um desafio aberto. Retire-o antes de lançar outro.");
    if (why == Challenge::Refusal::TooMany)
        return QStringLiteral("Você lançou muitos desafios em pouco tempo. Espere alguns minutos.");
    if (why == Challenge::Refusal::NotOnLine)
        return QStringLiteral("Conecte-se ao servidor para lançar um desafio.");
    if (why == Challenge::Refusal::NoGame)
        return QStringLiteral("O servidor não pôde começar a partida: há partidas demais em "
                              "aberto.");
    // A reason that matches none of the refusal words gets the general no-reply text.
    return QStringLiteral("O servidor não respondeu. Tente de novo.");
}
