#include "resultbox.h"

#include "endingwords.h"
#include "gamereply.h"
#include "wiretext.h"

ResultBox GameOverBox(const QString &result, bool playerWhite) {
    if (result == QtText(GameReply::Draw))
        return {EndingText(EndingWord::ResultDraw), EndingText(EndingWord::DrawCaption)};
    // The server annuls a game whose first moves were not made, or that stood still for a day.
    if (result == QtText(GameReply::Aborted))
        return {EndingText(EndingWord::ResultAborted), EndingText(EndingWord::AbortedCaption)};
    const bool whiteWon = result == QtText(GameReply::WhiteWon);
    if (!whiteWon && result != QtText(GameReply::BlackWon))
        return {};
    if (whiteWon == playerWhite)
        return {EndingText(EndingWord::PlayerWon), EndingText(EndingWord::WinnerCaption)};
    return {WinnerWords(whiteWon), EndingText(EndingWord::ResultCaption)};
}
