#pragma once

#include "opponent.h"

class GameSession;
class TChess;

/// A player on line: the moves, promotions, offers and endings travel through the online
/// game's relay and game pages. What arrives is handed to the session.
class OnlineOpponent : public Opponent {
public:
    /// The opponent of `session`'s game played on `board` through `online`, which it wires.
    OnlineOpponent(GameSession &session, TChess &board, OnlineGame &online);

    /// Starts the game on line for `seat`.
    void Start(const OnlineSeat &seat);

    void Begin() override;
    void PlayerMoved(const QString &move, qint64 usedMs) override;
    void PlayerPromoted(Square square, char piece) override;
    bool TakesDrawOffers() const override { return m_online.IsLive(); }
    void OfferDraw() override;
    bool End(GameEnd end, const QString &detail) override;
    bool BoardEnded(GameEnd end, const QString &detail) override { return End(end, detail); }
    bool ClaimTimeOut(bool whiteRanOut) override;
    QString Refusal(WindowCommand command) const override;
    QString SpokenName() const override;

private:
    GameSession &m_session;
    TChess &m_board;
    OnlineGame &m_online;
};
