#pragma once

#include "opponent.h"

#include <functional>

class TChess;

/// The other side of a puzzle: it never thinks and never ends a game in words of its own.
/// The player's moves go to `OnPlayerMoved`; the puzzle session plays the replies.
class PuzzleOpponent : public Opponent {
public:
    explicit PuzzleOpponent(TChess &board) : m_board(board) {}

    /// The player made a move; the board is still carrying it out (its promotion may follow).
    std::function<void()> OnPlayerMoved;

    void Begin() override;
    void PlayerMoved(const QString &move, qint64 usedMs) override;
    void PlayerPromoted(Square, char) override {}
    bool TakesDrawOffers() const override { return false; }
    void OfferDraw() override {}
    bool End(GameEnd, const QString &) override { return false; }
    /// A mate or a draw on the board is the puzzle's to tell: the session stays silent.
    bool BoardEnded(GameEnd, const QString &) override { return true; }
    bool ClaimTimeOut(bool) override { return false; }
    QString Refusal(WindowCommand) const override { return {}; }
    QString SpokenName() const override;

private:
    TChess &m_board;
};
