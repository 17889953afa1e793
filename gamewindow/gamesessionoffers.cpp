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
    NoteOwnTakebackAsked();
    m_online.SendTakebackRequest();
    Say(OfferWords::TakebackSent(OpponentName()));
}

void GameSession::NoteOwnTakebackAsked() {
    m_ownTakebackOpen = true;
    m_ownTakebackMoves = MovesOnBoard();
}

void GameSession::ReceiveOwnEarlierTakebackRequest() {
    // As the request was made: about the player's move just made, not yet answered.
    if (m_over || PlayerToMove() || m_ownTakebackOpen)
        return;
    NoteOwnTakebackAsked();
}

void GameSession::ReceiveTakebackRequest() {
    // Only a request about the opponent's move just made, before the player answered it.
    if (m_over || PlayerToMove() == false || m_takebackAsked)
        return;
    m_takebackAsked = true;
    // A request read with the game so far may have been answered in an earlier window: it
    // is told, with the keys that answer it, once the game is on the board, if it still
    // waits.
    if (CatchingUp())
        return;
    Say(OfferWords::TakebackAsked(OpponentName()));
    Report(OnTakebackAsked);
}

void GameSession::SettleOpponentsTakeback(bool accept) {
    m_takebackAsked = false;
    if (accept)
        TakeBackLastMove();
    Say(accept ? OfferWords::TakebackGiven(OpponentName()) : OfferWords::TakebackRefused());
}

void GameSession::AnswerTakeback(bool accept) {
    if (!TakebackPending()) {
        Say(OfferWords::NothingToDecline());
        return;
    }
    m_online.SendTakebackAnswer(accept);
    SettleOpponentsTakeback(accept);
}

void GameSession::ReceiveOwnEarlierTakebackAnswer(bool accepted) {
    if (TakebackPending())
        SettleOpponentsTakeback(accepted);
}

void GameSession::ReceiveTakebackAnswer(bool accepted) {
    if (!m_ownTakebackOpen || m_over)
        return;
    m_ownTakebackOpen = false;
    if (accepted)
        TakeBackLastMove();
    Say(accepted ? OfferWords::TakebackAccepted(OpponentName())
                 : OfferWords::TakebackDeclined(OpponentName()));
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
    const bool moverWhite = game.moves.size() % 2 == 1;
    if (!game.DropLastMove(m_board))
        return;
    // The position before the move comes back as it was played, repetitions included,
    // without a word: the player hears what happened in one sentence.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    PutOnBoard(game, Placing::Heard);
    TChess::SetSpeechMuted(muted);
    // The side that answered stops; the mover's clock runs again. With a clock the server's
    // reading follows at once, or once the game so far is back on the board.
    m_clock.MoveMade(!moverWhite, m_now());
    if (!CatchingUp())
        m_online.ReadClockNow();
    Report(OnMoveTakenBack);
}
