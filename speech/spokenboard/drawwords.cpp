#include "drawwords.h"

QString DrawWords(DrawReason reason) {
    switch (reason) {
    case DrawReason::None:
        return {};
    case DrawReason::Stalemate:
        return QStringLiteral("empate por afogamento");
    case DrawReason::DeadPosition:
        return QStringLiteral("empate: nenhum lado pode dar mate");
    case DrawReason::ThreefoldRepetition:
    case DrawReason::FivefoldRepetition:
        return QStringLiteral("empate por repetição");
    case DrawReason::FiftyMoves:
        return QStringLiteral("empate pela regra dos 50 lances");
    case DrawReason::SeventyFiveMoves:
        return QStringLiteral("empate pela regra dos 75 lances");
    }
    return {};
}

QString ClaimableDrawWords(DrawReason reason) {
    switch (reason) {
    case DrawReason::ThreefoldRepetition:
        return QStringLiteral("posição repetida três vezes: você pode pedir o empate com "
                              "Control E");
    case DrawReason::FiftyMoves:
        return QStringLiteral("50 lances sem captura nem movimento de peão: você pode pedir o "
                              "empate com Control E");
    default:
        return {};
    }
}
