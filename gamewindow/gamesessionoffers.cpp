// The offers of a game on line that are answered by the other player: taking back a move by
// consent and the rematch after the game.
#include "gamesession.h"

#include "chess.h"
#include "offerwords.h"

void GameSession::AskTakeback() {
    if (!IsOnline() || !m_online.IsLive() || m_over) {
        Say(OfferWords::TakebackNotOnline());
        return;
    }
    const int moves = MovesOnBoard();
    // The player's own moves: white's are the odd ones, black's the even ones.
    const int ownMoves = PlayerBlack() ? moves / 2 : (moves + 1) / 2;
    if (ownMoves == 0) {
        Say(OfferWords::TakebackNoMove());
        return;
    }
    if (PlayerToMove()) {
        Say(OfferWords::TakebackAnswered(OpponentName()));
        return;
    }
    // The server's clock gives each side's first move a rule of its own.
    if (ownMoves < 2) {
        Say(OfferWords::TakebackFirstMove());
        return;
    }
    if (m_ownTakebackOpen || m_ownTakebackMoves == moves) {
        Say(OfferWords::TakebackAskedAlready());
        return;
    }
    m_ownTakebackOpen = true;
    m_ownTakebackMoves = moves;
    m_online.SendTakebackRequest();
    Say(OfferWords::TakebackSent(OpponentName()));
}

void GameSession::ReceiveTakebackRequest() {
    // Only a request about the opponent's move just made, before the player answered it.
    if (m_over || PlayerToMove() == false || m_takebackAsked)
        return;
    m_takebackAsked = true;
    Say(OfferWords::TakebackAsked(OpponentName()));
    Report(OnTakebackAsked);
}

void GameSession::AnswerTakeback(bool accept) {
    if (!TakebackPending()) {
        Say(OfferWords::NothingToDecline());
        return;
    }
    m_takebackAsked = false;
    m_online.SendTakebackAnswer(accept);
    if (!accept) {
        Say(OfferWords::TakebackRefused());
        return;
    }
    TakeBackLastMove();
    Say(OfferWords::TakebackGiven(OpponentName()));
}

void GameSession::ReceiveTakebackAnswer(bool accepted) {
    if (!m_ownTakebackOpen || m_over)
        return;
    m_ownTakebackOpen = false;
    if (!accepted) {
        Say(OfferWords::TakebackDeclined(OpponentName()));
        return;
    }
    TakeBackLastMove();
    Say(OfferWords::TakebackAccepted(OpponentName()));
}

void GameSession::DeclineOffer() {
    if (TakebackPending())
        AnswerTakeback(false);
    else if (m_rematch.OfferedToPlayer())
        m_rematch.Decline();
    else
        Say(OfferWords::NothingToDecline());
}

void GameSession::OfferRematch() {
    m_rematch.OfferOrAccept();
}

int GameSession::MovesOnBoard() const {
    return static_cast<int>(PlacedGame::MovesOfRecord(m_board.PartidaTexto()).size());
}

void GameSession::TakeBackLastMove() {
    PlacedGame game = GameOnBoard();
    if (game.moves.isEmpty())
        return;
    const auto index = game.moves.size() - 1;
    const bool moverWhite = index % 2 == 0;
    const MoveSquares last = game.moves.takeLast();
    // A promotion taken back gives its piece back too: the history keeps the position each
    // move was made from.
    const MoveInfo *played = m_board.MoveHistory(static_cast<int>(index / 2) + 1, moverWhite);
    const char piece =
        played && played->Position.size() == 64 ? played->Position[last.from - 1] : ' ';
    const int rank = SquareRank(last.to);
    if (((piece == 'P' && rank == 8) || (piece == 'p' && rank == 1)) && !game.promotions.isEmpty())
        game.promotions.removeLast();
    if (!game.moveTimes.isEmpty())
        game.moveTimes.removeLast();
    // The position before the move comes back as it was played, repetitions included,
    // without a word: the player hears what happened in one sentence.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    PutOnBoard(game, Placing::Heard);
    TChess::SetSpeechMuted(muted);
    // The side that answered stops; the mover's clock runs again. With a clock the server's
    // reading follows at once.
    m_clock.MoveMade(!moverWhite, m_now());
    m_online.ReadClockNow();
    Report(OnMoveTakenBack);
}
