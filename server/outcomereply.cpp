/*
 * Maps a database outcome to a reply: Done gives "OK", and the others give refusals with empty
 * bodies.
 */
#include "outcomereply.h"

PageReply OutcomeReply(GameDatabase::Outcome outcome) {
    switch (outcome) {
    case GameDatabase::Outcome::Done:
        return TextReply("OK");
    case GameDatabase::Outcome::NotFound:
        return Refusal(404, "no such user or game");
    case GameDatabase::Outcome::Refused:
        return Refusal(409, "not possible in the game's present state");
    case GameDatabase::Outcome::Failed:
        // Failed, and any value outside the listed cases, ends in the 500 refusal below.
        break;
    }
    return Refusal(500, "the database failed");
}
