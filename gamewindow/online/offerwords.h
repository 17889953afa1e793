#pragma once

#include "rematchreply.h"

#include <QString>
#include <string_view>

/// What the player hears of the offers made after a move or a game: taking back a move and
/// the rematch.
namespace OfferWords {

/// The opponent asks to take back its last move, and the keys that answer.
QString TakebackAsked(const QString &opponent);
/// The player's request went out.
QString TakebackSent(const QString &opponent);
/// The opponent accepted: the player's move was taken back.
QString TakebackAccepted(const QString &opponent);
/// The opponent declined.
QString TakebackDeclined(const QString &opponent);
/// The player accepted: the opponent's move was taken back.
QString TakebackGiven(const QString &opponent);
/// The player declined.
QString TakebackRefused();
/// Why the player may not ask now.
QString TakebackNotOnline();
QString TakebackNoMove();
QString TakebackFirstMove();
QString TakebackAnswered(const QString &opponent);
QString TakebackAskedAlready();
/// There is nothing to answer.
QString NothingToDecline();

/// A rematch's state as the player hears it once it changes; empty for none. `nowWhite`
/// says the colour the player has in the rematch.
QString RematchState(Rematch::State state, const QString &opponent, bool nowWhite);
/// Why the server refused the player's act, from its reason.
QString RematchRefused(std::string_view reason, const QString &opponent);
/// The act did not reach the server.
QString RematchNotSent();
/// A rematch is offered only once an online game is over.
QString RematchNotNow();

} // namespace OfferWords
