/*
 * Connects an online game to the local game session and board. The constructor routes each
 * callback of the online game to the matching session handler, so moves, offers, clocks, endings
 * and messages from the server reach the session. In the other direction, the player's moves,
 * promotions, draw offers, endings and time-out claims are passed straight to the online game.
 * Begin turns off the board's own move sources.
 */
#include "onlineopponent.h"

#include "chess.h"
#include "gamesession.h"

OnlineOpponent::OnlineOpponent(GameSession &session, TChess &board, OnlineGame &online)
    : m_session(session), m_board(board), m_online(online) {
    // Every lambda captures this, so these callbacks must not run after this object is destroyed.
    m_online.OnOpponentMove = [this](const QString &move) { m_session.ReceiveMove(move); };
    m_online.OnOwnEarlierMove = [this](const QString &move) {
        m_session.ReceiveOwnEarlierMove(move);
    };
    m_online.OnOwnEarlierPromotion = [this](const QStringList &args) {
        m_session.ReceiveOwnEarlierPromotion(args);
    };
    m_online.OnOwnEarlierTakebackRequest = [this] { m_session.ReceiveOwnEarlierTakebackRequest(); };
    m_online.OnOwnEarlierTakebackAnswer = [this](bool accepted) {
        m_session.ReceiveOwnEarlierTakebackAnswer(accepted);
    };
    m_online.OnCaughtUp = [this] { m_session.CaughtUp(); };
    m_online.OnServerMove = [this](int from, int to, qint64 usedMs) {
        m_session.ReceiveMoveFromServer(static_cast<Square>(from), static_cast<Square>(to), usedMs);
    };
    m_online.OnPromotion = [this](const QStringList &args) { m_session.ReceivePromotion(args); };
    m_online.OnDrawOffer = [this] { m_session.ReceiveDrawOffer(); };
    m_online.OnTakebackAsked = [this] { m_session.ReceiveTakebackRequest(); };
    m_online.OnTakebackAnswered = [this](bool accepted) {
        m_session.ReceiveTakebackAnswer(accepted);
    };
    m_online.OnHear = [this](const EndingNews &news) { m_session.EndHeard(news); };
    m_online.OnShow = [this](const EndingNews &news) { m_session.EndShown(news); };
    m_online.OnServerClock = [this](const ClockReply &reading) { m_session.ReceiveClock(reading); };
    m_online.OnServerMessage = [this](const QString &text) { m_session.Say(text); };
    m_online.OnSendFailed = [this](const QString &caption, const QString &text) {
        m_session.Tell(caption, text);
    };
    m_online.OnConnectionNews = [this](const QString &words) { m_session.Say(words); };
    m_online.MoveUnderWay = [this] { return m_board.MoveUnderWay(); };
}

// Start only hands the seat on, and the callbacks it may trigger are already in place from the
// constructor.
void OnlineOpponent::Start(const OnlineSeat &seat) {
    m_online.Start(seat);
}

void OnlineOpponent::Begin() {
    // Moves come from the relay, never from the book or the engine.
    m_board.SetAutoPlay(false);
    m_board.SetBookAllowed(false);
}

void OnlineOpponent::PlayerMoved(const QString &move, qint64 usedMs) {
    // Moves, promotions and draw offers are not handled here; each goes straight to the online
    // game, which does the sending.
    m_online.SendOwnMove(move, usedMs);
}

void OnlineOpponent::PlayerPromoted(Square square, char piece) {
    m_online.SendPromotion(square, piece);
}

void OnlineOpponent::OfferDraw() {
    m_online.SendDrawOffer();
}

bool OnlineOpponent::End(GameEnd end, const QString &detail) {
    return m_online.End(end, detail);
}

bool OnlineOpponent::ClaimTimeOut(bool whiteRanOut) {
    // The server's clock decides, whoever claims; the answer comes with the game pages'
    // next reply.
    m_online.ClaimTimeOut(whiteRanOut);
    // Returns true whatever the server decides, since the outcome is not known at this point.
    return true;
}

QString OnlineOpponent::Refusal(WindowCommand command) const {
    return m_online.Refusal(command);
}

QString OnlineOpponent::SpokenName() const {
    // The name spoken is the opponent's name from the online game's current seat.
    return m_online.Seat().opponentName;
}
