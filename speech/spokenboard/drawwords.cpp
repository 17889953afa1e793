/*
 * Turns a draw reason into the words the player hears, taking every text from the ending table
 * through EndingText. Both repetition reasons share one text, and ClaimableDrawWords answers only
 * for threefold repetition and fifty moves, empty for every other reason.
 */
#include "drawwords.h"

#include "endingwords.h"

QString DrawWords(DrawReason reason) {
    switch (reason) {
    case DrawReason::None:
        return {};
    case DrawReason::Stalemate:
        return EndingText(EndingWord::Stalemate);
    case DrawReason::DeadPosition:
        return EndingText(EndingWord::DeadPosition);
    case DrawReason::ThreefoldRepetition:
    case DrawReason::FivefoldRepetition:
        return EndingText(EndingWord::Repetition);
    case DrawReason::FiftyMoves:
        return EndingText(EndingWord::FiftyMoves);
    case DrawReason::SeventyFiveMoves:
        return EndingText(EndingWord::SeventyFiveMoves);
    }
    return {};
}

QString ClaimableDrawWords(DrawReason reason) {
    switch (reason) {
    case DrawReason::ThreefoldRepetition:
        return EndingText(EndingWord::ClaimRepetition);
    case DrawReason::FiftyMoves:
        return EndingText(EndingWord::ClaimFiftyMoves);
    default:
        return {};
    }
}
