#pragma once

#include "opponent.h"

class TChess;

/// The computer on this machine: the board's own reply (the opening book, then our search
/// thread or, at the strong levels, the outside UCI engine) answers the player's moves.
class ComputerOpponent : public Opponent {
public:
    /// The computer answering on `board`; `strongEngine` is the outside engine's program,
    /// empty when none is installed.
    ComputerOpponent(TChess &board, QString strongEngine);

    /// Plays at `level` (0 beginner .. 8 our search; 9 .. 11 the outside engine, when there
    /// is one): the level actually set, whose menu item is marked.
    int SetLevel(int level);
    /// Whether the strong levels are offered.
    bool HasStrongEngine() const { return !m_strongEngine.isEmpty(); }

    void Begin() override;
    void PlayerMoved(const QString &, qint64) override {}
    void PlayerPromoted(Square, char) override {}
    bool TakesDrawOffers() const override { return false; }
    void OfferDraw() override {}
    bool End(GameEnd end, const QString &detail) override;
    bool BoardEnded(GameEnd, const QString &) override { return false; }
    bool ClaimTimeOut(bool) override { return false; }
    QString Refusal(WindowCommand) const override { return {}; }
    QString SpokenName() const override { return QStringLiteral("o computador"); }

private:
    TChess &m_board;
    QString m_strongEngine;
};
