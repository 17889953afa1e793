#pragma once

#include "gameending.h"
#include "onlinegame.h"
#include "square.h"

#include <QString>

/// The other side of a game, as the game session sees it: the computer on this machine or a
/// player on line. The session tells it what the player did; what the opponent does comes
/// back through the session's own calls (GameSession::ReceiveMove and the like).
class Opponent {
public:
    virtual ~Opponent() = default;

    /// The game starts on the board: the opponent takes its side (answering moves itself,
    /// or waiting for them from elsewhere).
    virtual void Begin() = 0;
    /// The player made `move` ("E2E4") and has used `usedMs` of their time so far.
    virtual void PlayerMoved(const QString &move, qint64 usedMs) = 0;
    /// The player's pawn on `square` became `piece` ("q", "r", "b", "n").
    virtual void PlayerPromoted(Square square, char piece) = 0;
    /// Whether this opponent takes a draw offer now.
    virtual bool TakesDrawOffers() const = 0;
    /// The player offers a draw.
    virtual void OfferDraw() = 0;
    /// The game ends for `end` (with `detail` as NewsOfEnd takes it). True when the opponent
    /// tells the ending itself, later, through GameSession::EndHeard and EndShown; false when
    /// the session tells it at once.
    virtual bool End(GameEnd end, const QString &detail) = 0;
    /// The board ended the game (a mate, a draw by the laws of chess). True when the opponent
    /// tells the ending itself, as for End.
    virtual bool BoardEnded(GameEnd end, const QString &detail) = 0;
    /// A side's time shows none left. True when the opponent decides the time-out (it asks
    /// whoever keeps the game's clock); false when the session ends the game at once.
    virtual bool ClaimTimeOut(bool whiteRanOut) = 0;
    /// Why a command may not run now, in words for the player; empty when it may.
    virtual QString Refusal(WindowCommand command) const = 0;
    /// The opponent's name as the clock's words say it ("o computador", "Ana").
    virtual QString SpokenName() const = 0;
};
