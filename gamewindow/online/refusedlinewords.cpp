/*
 * Turns the relay lines the server did not take into Portuguese sentences for the player.
 * RefusedLinesText groups the refused lines by reason, treating Malformed as LineRefused. It names
 * each line with WhatTheLineWas, lists the names of one group, puts each group into its reason's
 * sentence and joins the sentences with spaces. WhatTheLineWas parses the wire form and picks its
 * words by command word, with a general phrase for anything else.
 */
#include "refusedlinewords.h"

#include "relayline.h"
#include "wiretext.h"

#include <algorithm>

namespace {

/// "a, b e c".
QString Listed(const QStringList &items) {
    // Zero items give an empty string and one item gives itself; from two up the last is joined by
    // " e ", so {A, B, C} gives "A, B e C".
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           items.last();
}

/// The sentence for the lines refused for one reason.
QString Sentence(RelayLineRefusal reason, const QString &what) {
    switch (reason) {
    case RelayLineRefusal::GameClosed:
        return QStringLiteral("O servidor já encerrou esta partida e não registrou %1.").arg(what);
    case RelayLineRefusal::NotStored:
        return QStringLiteral("O servidor não registrou %1, depois de várias tentativas.")
            .arg(what);
    // Malformed falls through to the sentence saying the game goes on, but RefusedLinesText never
    // passes it here because it folds Malformed into LineRefused first.
    case RelayLineRefusal::Malformed:
    case RelayLineRefusal::LineRefused:
        break;
    }
    return QStringLiteral("O servidor não aceitou %1; a partida continua.").arg(what);
}

} // namespace

QString WhatTheLineWas(const QString &line) {
    const auto parsed = RelayLine::Parse(Utf8(line));
    // A line with no whole-number sender or no command: only the players' name lines are told
    // apart, by their prefix.
    if (!parsed) {
        const bool names =
            line.startsWith(QLatin1String("Brancas=")) || line.startsWith(QLatin1String("Pretas="));
        return names ? QStringLiteral("os nomes dos jogadores")
                     : QStringLiteral("um envio desta partida");
    }
    namespace Command = RelayLine::Command;
    const std::string &command = parsed->command;
    // Only a four-character move is split into squares, so "e2e4" gives "de E2 para E4"; a PLAY
    // line with any other argument matches no branch below and gets the general words.
    if (command == Command::Play && !parsed->args.empty() && parsed->args[0].size() == 4) {
        const QString move = QtText(parsed->args[0]).toUpper();
        return QStringLiteral("a sua jogada de %1 para %2").arg(move.left(2), move.mid(2));
    }
    if (command == Command::Promotion)
        return QStringLiteral("a sua escolha de peça na promoção");
    if (command == Command::DrawOffer)
        return QStringLiteral("a sua proposta de empate");
    if (command == Command::DrawAccepted)
        return QStringLiteral("a sua aceitação do empate");
    if (command == Command::Abandon)
        return QStringLiteral("o seu abandono");
    if (command == Command::Mate)
        return QStringLiteral("o registro do xeque-mate");
    if (command == Command::TakebackRequest)
        return QStringLiteral("o seu pedido para voltar a jogada");
    if (command == Command::TakebackAccepted)
        return QStringLiteral("a sua aceitação de voltar a jogada");
    if (command == Command::TakebackDeclined)
        return QStringLiteral("a sua recusa de voltar a jogada");
    return QStringLiteral("um envio desta partida");
}

QString RefusedLinesText(const std::vector<RefusedRelayLine> &refused) {
    // One sentence per reason, in the order the reasons first came.
    std::vector<std::pair<RelayLineRefusal, QStringList>> byReason;
    for (const RefusedRelayLine &line : refused) {
        // A 400 and a line refused for itself are told alike: the game goes on.
        const RelayLineRefusal reason = line.reason == RelayLineRefusal::Malformed
                                            ? RelayLineRefusal::LineRefused
                                            : line.reason;
        // A linear search keeps the groups in the order their reasons first appear, so the
        // sentences follow the order of the refused lines.
        auto group = std::find_if(byReason.begin(), byReason.end(),
                                  [reason](const auto &g) { return g.first == reason; });
        if (group == byReason.end())
            group = byReason.insert(byReason.end(), {reason, {}});
        group->second.append(WhatTheLineWas(line.line));
    }
    QStringList sentences;
    for (const auto &[reason, what] : byReason)
        sentences.append(Sentence(reason, Listed(what)));
    // An empty input forms no groups, so the result is an empty string.
    return sentences.join(QLatin1Char(' '));
}
