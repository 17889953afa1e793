// The computer's reply: a move from the opening book while the game follows one, else the
// engine for the computer's side.

#include "chess.h"

#include "bookreply.h"
#include "movetext.h"

void TChess::LoadOpeningBook() {
    m_book = OpeningBook::BuiltIn();
}

bool TChess::BookMatches(qsizetype i) const {
    return m_book.Matches(i, m_partidaTexto);
}

bool TChess::RecordShowsComputerToMove() const {
    if (m_partidaTexto.isEmpty())
        return true;
    const bool blackHasMoved = !BookWord(m_partidaTexto.last(), 1).isEmpty();
    return m_playBlack ? blackHasMoved : !blackHasMoved;
}

void TChess::ComputerReply() {
    SetComputerPlaysWhite(false);
    SetComputerPlaysBlack(false);
    // In a drawn game the computer makes no more moves.
    if (!m_autoPlay || WhiteToMove() != m_playBlack || GameDrawReason() != DrawReason::None)
        return;

    // A record that disagrees with the board about whose turn it is cannot be matched
    // against the book; the engine still answers, so the game never waits for nothing.
    if (m_bookAllowed && RecordShowsComputerToMove()) {
        BookGame game;
        game.record = m_partidaTexto;
        game.computerWhite = m_playBlack;
        for (const MoveLogEntry &entry : m_moveLog) {
            if (entry.tag == WhiteMoveTag) {
                ++game.whiteMoves;
                game.lastWhiteMove = MoveTextOf(entry);
            } else if (entry.tag == BlackMoveTag) {
                ++game.blackMoves;
            }
        }
        const BookReply reply = ChooseBookReply(m_book, game, m_ticks->Now());
        if (reply.openingName)
            m_openingName = *reply.openingName;
        if (!reply.move.isEmpty() && PlayBookMove(reply.move))
            return;
    }
    if (m_playBlack)
        SetComputerPlaysWhite(true);
    else
        SetComputerPlaysBlack(true);
}

bool TChess::PlayBookMove(const QString &text) {
    // A few book lines hold moves that are impossible in their position. The player did
    // nothing wrong then, so the refusal is not announced: the engine answers instead.
    const std::optional<MoveSquares> move = ParseMoveText(text);
    if (!move)
        return false;
    // The cursor is on the reply's square while the move is carried out, so that whatever
    // shows the cursor when the move is made already finds it there.
    const int cursor = m_realPosition;
    m_realPosition = move->to;
    if (!MakeMove(move->from, move->to)) {
        m_realPosition = cursor;
        return false;
    }
    m_pickedSquare = None;
    return true;
}
