/*
 * Decides whether a dragged piece may be dropped where the pointer rests.
 */
#include "droprule.h"

bool DropAccepted(bool engineThinking, Square origin, Square over, bool legalMove) {
    if (engineThinking || over == None)
        return false;
    return over == origin || legalMove;
}
