/*
 * Builds the Portuguese sentences the player is told about takeback requests and rematches,
 * filling in the opponent's name with QString::arg. RematchRefused turns the server's reason texts
 * into sentences, reusing RematchState and RematchNotNow for the reasons they already cover.
 */
#include "offerwords.h"

namespace OfferWords {

QString TakebackAsked(const QString &opponent) {
    return QStringLiteral("%1 pede para voltar a última jogada. Para aceitar, tecle Control "
                          "Shift Z; para recusar, Control Shift X.")
        .arg(opponent);
}

QString TakebackSent(const QString &opponent) {
    return QStringLiteral("Pedido para voltar a jogada enviado a %1.").arg(opponent);
}

QString TakebackAccepted(const QString &opponent) {
    return QStringLiteral("%1 aceitou voltar a jogada. Sua vez.").arg(opponent);
}

QString TakebackDeclined(const QString &opponent) {
    return QStringLiteral("%1 recusou voltar a jogada.").arg(opponent);
}

QString TakebackGiven(const QString &opponent) {
    // Both %1 markers get the same name, since arg replaces every occurrence of the
    // lowest-numbered marker.
    return QStringLiteral("Jogada de %1 desfeita. Vez de %1.").arg(opponent);
}

QString TakebackRefused() {
    return QStringLiteral("Pedido para voltar a jogada recusado.");
}

QString TakebackNotOnline() {
    return QStringLiteral("Só é possível pedir para voltar a jogada numa partida pela internet "
                          "em andamento.");
}

QString TakebackNoMove() {
    return QStringLiteral("Você ainda não fez nenhuma jogada para voltar.");
}

QString TakebackFirstMove() {
    return QStringLiteral("A primeira jogada de cada lado não pode ser voltada.");
}

QString TakebackAnswered(const QString &opponent) {
    return QStringLiteral("%1 já respondeu à sua jogada: ela não pode mais ser voltada.")
        .arg(opponent);
}

QString TakebackAskedAlready() {
    return QStringLiteral("Você já pediu para voltar esta jogada.");
}

QString NothingToDecline() {
    return QStringLiteral("Não há proposta para recusar.");
}

QString RematchState(Rematch::State state, const QString &opponent, bool nowWhite) {
    using Rematch::State;
    switch (state) {
    case State::None:
        return {};
    case State::OfferedByCaller:
        return QStringLiteral("Proposta de revanche enviada a %1.").arg(opponent);
    case State::OfferedToCaller:
        return QStringLiteral("%1 propõe uma revanche. Para aceitar, tecle Control R; para "
                              "recusar, Control Shift X.")
            .arg(opponent);
    case State::Made:
        // Only this case looks at nowWhite; every other state ignores it.
        return nowWhite ? QStringLiteral("Revanche aceita. Você joga com as brancas.")
                        : QStringLiteral("Revanche aceita. Você joga com as pretas.");
    case State::Declined:
        return QStringLiteral("Revanche recusada.");
    case State::Lapsed:
        return QStringLiteral("A proposta de revanche expirou.");
    case State::OpponentLeft:
        return QStringLiteral("%1 saiu.").arg(opponent);
    }
    // Reached only for a value outside the listed states, such as one cast from an integer, and
    // then nothing is said.
    return {};
}

QString RematchRefused(std::string_view reason, const QString &opponent) {
    // Reasons are matched as exact texts. Any other wording, even a small change in the text,
    // falls through to the general sentence at the end.
    if (reason == "the game is not over")
        return RematchNotNow();
    if (reason == "the caller offered a rematch already")
        return QStringLiteral("Você já propôs uma revanche nesta partida.");
    if (reason == "the offer lapsed")
        return RematchState(Rematch::State::Lapsed, opponent, true);
    if (reason == "the opponent left")
        return RematchState(Rematch::State::OpponentLeft, opponent, true);
    if (reason == "the opponent's offer waits for the caller's answer")
        return QStringLiteral("%1 já propôs uma revanche: tecle Control R para aceitar.")
            .arg(opponent);
    if (reason == "no rematch was offered to the caller")
        return QStringLiteral("Não há proposta de revanche para responder.");
    return QStringLiteral("O servidor não aceitou a revanche.");
}

QString RematchNotSent() {
    // Used when the act got no reply at all, unlike RematchRefused, so the player is asked to try
    // again.
    return QStringLiteral("Não foi possível falar com o servidor sobre a revanche; tente de novo.");
}

QString RematchNotNow() {
    return QStringLiteral("A revanche só pode ser proposta depois do fim de uma partida pela "
                          "internet.");
}

} // namespace OfferWords
