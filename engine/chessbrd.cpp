/*
 * Holds a chess position as piece letters on squares 1 to 64, upper case for White and lower case
 * for Black, and carries out, checks and records moves on it. Each step is reported to an optional
 * BoardView and to the On… callbacks. A move runs from MakeMove to PerformMove: IsLegalMove checks
 * its shape and the mover's king, StoreHistory records the position before it, the board and
 * counters change, promotion, en passant and castling are completed, and AfterMoveTests looks for
 * check, mate, stalemate and draws. The engine thread, when present, reads this board, so each
 * change of position or side stops it first. Per-move history slots back repetition counts,
 * EarlierPositions and draw claims.
 */
#include "chessbrd.h"

#include "boardview.h"
#include "chessthread.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool IsBoardLetter(char c) {
    // The blank counts as a board letter, so a blank in a position text leaves its square empty.
    return c != '\0' && std::strchr(" PNBRQKpnbrqk", c) != nullptr;
}

bool IsPromotionLetter(char c) {
    return c != '\0' && std::strchr("qrbnQRBN", c) != nullptr;
}

} // namespace

TChessBrd::TChessBrd(Engine engine) {
    // The whole array starts blank; index 0 is never a square, and the byte after square 64 is set
    // to NUL.
    std::memset(m_board, ' ', sizeof m_board);
    m_board[65] = '\0';
    InitGame();
    // Without an engine m_thread stays null, and every engine call below checks for that.
    if (engine == Engine::Without)
        return;
    m_thread = std::make_unique<TChessThread>(*this);
    m_thread->SetSearchDepth(m_searchDepth);
    m_thread->SetThinkingPriority(m_thinkingPriority);
}

TChessBrd::~TChessBrd() {
    // The engine goes first: it reads this board until it has stopped.
    m_thread.reset();
}

// --- Engine hand-over ---------------------------------------------------------------------

bool TChessBrd::Thinking() const {
    return m_thread && m_thread->Thinking();
}

void TChessBrd::StopThinking() {
    // The flag passed on is the one set while an end-of-game callback runs.
    if (m_thread)
        m_thread->StopThinking(m_inGameEndEvent);
}

void TChessBrd::StartThinking() {
    if (m_thread)
        m_thread->StartThinking();
}

// --- Position and state -------------------------------------------------------------------

void TChessBrd::SetPosition(const std::string &text) {
    // The engine is stopped before the board changes under it.
    StopThinking();
    std::memset(m_board + 1, ' ', 64);
    // Character i fills square i + 1; the copy stops at a NUL or after 64 characters, and letters
    // that are not pieces leave their square blank.
    for (std::size_t i = 0; i < text.size() && i < 64; ++i) {
        if (text[i] == '\0')
            break;
        if (IsBoardLetter(text[i]))
            m_board[i + 1] = text[i];
    }
    std::string lower = text;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "init" and "newgame" in any case give the start position; their letters are overwritten.
    if (lower == "init" || lower == "newgame")
        std::memcpy(m_board + 1, InitialPosition, 64);
    // Side to move, castling, en passant and counters keep their values; only the position and the
    // draw state are reset.
    m_drawReason = DrawReason::None;
    Repaint();
}

int TChessBrd::PieceColor(int sq) const {
    const unsigned char c = static_cast<unsigned char>(PieceAt(sq));
    // Gives 1 for a White piece, 0 for a Black one and -1 for a blank or any other character,
    // which never equals either side.
    if (c >= 0x42 && c <= 0x52)
        return 1;
    if (c >= 0x62 && c <= 0x72)
        return 0;
    return -1;
}

void TChessBrd::SetWhiteToMove(bool value) {
    StopThinking();
    m_whiteToMove = value;
}

void TChessBrd::SetEnPassant(int value) {
    const bool accepted =
        value == None || (value >= A6 && value <= H6) || (value >= A3 && value <= H3);
    // A rejected value changes nothing and leaves the engine running.
    if (!accepted)
        return;
    StopThinking();
    m_enPassant = static_cast<Square>(value);
}

void TChessBrd::SetPromotionPiece(char piece) {
    // Any other character is ignored and the last choice stays.
    if (IsPromotionLetter(piece))
        m_promotionPiece = piece;
}

BoardState TChessBrd::State() const {
    return BoardState{Position(),  m_whiteToMove, m_castling,
                      m_enPassant, m_currentMove, m_halfMoveClock};
}

void TChessBrd::SetState(const BoardState &state) {
    StopThinking();
    for (int i = 0; i < 64; ++i) {
        // A short position text is padded with blanks, and unknown letters become blanks.
        const char c = i < static_cast<int>(state.position.size()) ? state.position[i] : ' ';
        m_board[i + 1] = IsBoardLetter(c) ? c : ' ';
    }
    m_whiteToMove = state.whiteToMove;
    m_castling = state.castling & AllCastlingRights;
    // Resetting first means a value SetEnPassant rejects leaves None rather than the previous
    // square.
    m_enPassant = None;
    SetEnPassant(state.enPassant);
    // The move number is at least 1 and the half-move clock at least 0.
    m_currentMove = state.currentMove < 1 ? 1 : state.currentMove;
    m_halfMoveClock = state.halfMoveClock < 0 ? 0 : state.halfMoveClock;
    m_drawReason = DrawReason::None;
    Repaint();
}

void TChessBrd::ClearHistory() {
    // Every slot is reset, including the slots a longer game grew beyond MaxHistoryMoves.
    m_history.resize(MaxHistoryMoves);
    for (auto &slots : m_history)
        slots.fill(MoveInfo{});
}

const MoveInfo *TChessBrd::MoveHistory(int moveNumber, bool whiteToMove) const {
    if (moveNumber < 1 || moveNumber > static_cast<int>(m_history.size()))
        return nullptr;
    // Move numbers start at 1; index 0 of a slot pair is White to move and index 1 is Black.
    return &m_history[moveNumber - 1][whiteToMove ? 0 : 1];
}

MoveInfo *TChessBrd::HistorySlot(int moveNumber, bool whiteToMove) {
    // The table grows on demand up to MaxRecordedMoves; beyond that MoveHistory's bounds check
    // returns null.
    if (moveNumber > static_cast<int>(m_history.size()) && moveNumber <= MaxRecordedMoves)
        m_history.resize(moveNumber);
    return const_cast<MoveInfo *>(std::as_const(*this).MoveHistory(moveNumber, whiteToMove));
}

// --- Engine settings ----------------------------------------------------------------------

void TChessBrd::SetComputerPlaysWhite(bool value) {
    StopThinking();
    m_computerPlaysWhite = value;
    // Restarting lets the engine see at once whether it is now to move.
    StartThinking();
}

void TChessBrd::SetComputerPlaysBlack(bool value) {
    StopThinking();
    m_computerPlaysBlack = value;
    StartThinking();
}

void TChessBrd::SetSearchDepth(int value) {
    // The depth is clamped to 1..8: 0 becomes 1 and 12 becomes 8.
    m_searchDepth = value <= 0 ? 1 : (value >= 8 ? 8 : value);
    if (m_thread)
        m_thread->SetSearchDepth(m_searchDepth);
}

void TChessBrd::SetThinkingBudget(int milliseconds) {
    // A negative budget becomes 0.
    m_thinkingBudget = milliseconds < 0 ? 0 : milliseconds;
    if (m_thread)
        m_thread->SetThinkingBudget(std::chrono::milliseconds(m_thinkingBudget));
}

void TChessBrd::SetExternalEngine(std::shared_ptr<ExternalEngine> engine) {
    if (m_thread)
        m_thread->SetExternalEngine(std::move(engine));
}

void TChessBrd::SetThinkingPriority(TThreadPriority value) {
    m_thinkingPriority = value;
    if (m_thread)
        m_thread->SetThinkingPriority(value);
}

// --- Games ----------------------------------------------------------------------------------

void TChessBrd::InitGame() {
    // Nothing is repainted here; NewGame repaints, and the constructor calls this before any view
    // is attached.
    StopThinking();
    std::memcpy(m_board + 1, InitialPosition, 64);
    m_whiteToMove = true;
    m_currentMove = 1;
    m_enPassant = None;
    m_castling = AllCastlingRights;
    m_halfMoveClock = 0;
    m_drawReason = DrawReason::None;
}

void TChessBrd::NewGame() {
    InitGame();
    Repaint();
}

void TChessBrd::Repaint() {
    if (m_view)
        m_view->RepaintBoard();
}

void TChessBrd::DrawSquare(Square sq) {
    if (m_view)
        m_view->DrawSquareNow(sq);
}

bool TChessBrd::MakeMove(Square oldSq, Square newSq, char promotion) {
    // The engine is stopped for the move and started again afterwards, whether or not the move was
    // legal.
    StopThinking();
    const bool done = PerformMove(oldSq, newSq, promotion);
    StartThinking();
    return done;
}

void TChessBrd::DoMate(Square oldSq, Square newSq) {
    if (OnMate)
        OnMate(this, oldSq, newSq);
}

// Does nothing here; it is a hook called after a promotion.
void TChessBrd::Promoted(Square) {}

void TChessBrd::DoCheck(Square oldSq, Square newSq) {
    if (OnCheck)
        OnCheck(this, oldSq, newSq);
}

// --- Carrying out a move --------------------------------------------------------------------

MoveInfo *TChessBrd::StoreHistory() {
    // The slot is the one for the move number and side about to move, so it keeps the position
    // before the move.
    MoveInfo *slot = HistorySlot(m_currentMove, m_whiteToMove);
    if (!slot)
        return nullptr; // past the table: the game goes on unrecorded
    slot->Position = Position();
    slot->Castling = m_castling;
    slot->EnPassantSq = m_enPassant;
    slot->EnPassantCapture = EnPassantCapture();
    return slot;
}

void TChessBrd::PromotePawn(Square sq, char piece) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(piece)));
    // A pawn reaching rank 8 becomes the upper-case letter and one reaching rank 1 the lower case:
    // 'q' on rank 8 gives 'Q', on rank 1 gives 'q'.
    m_board[sq] = SquareRank(sq) == 8 ? upper : static_cast<char>(upper + 32);
}

bool TChessBrd::PerformMove(Square oldSq, Square newSq, char promotion) {
    // The end-of-game flag is cleared for every attempt, even an illegal one.
    m_inGameEndEvent = false;
    if (!IsLegalMove(oldSq, newSq))
        return false;
    // m_movesUnderWay stays raised from here until all callbacks of the move have run.
    ++m_movesUnderWay;
    if (MoveInfo *slot = StoreHistory()) {
        slot->FromSq = oldSq;
        slot->ToSq = newSq;
    }

    if (m_view) {
        m_view->EraseSquare(oldSq);
        // No slide is drawn when this is the move just dragged from DragFromSq to DragToSq.
        if (AnimateMoves && (oldSq != DragFromSq || newSq != DragToSq))
            m_view->SlidePiece(oldSq, newSq);
    }
    const char moved = m_board[oldSq];
    const char captured = m_board[newSq];
    m_board[newSq] = moved;
    m_board[oldSq] = ' ';
    DrawSquare(newSq);
    // The move number rises after Black's move, for example from 12 to 13.
    if (!m_whiteToMove)
        ++m_currentMove;
    m_whiteToMove = !m_whiteToMove;

    if (OnLegalMove)
        OnLegalMove(this, oldSq, newSq);
    if (captured != ' ' && OnCapture)
        OnCapture(this, oldSq, newSq, captured);

    if ((moved == 'P' || moved == 'p') && (SquareRank(newSq) == 8 || SquareRank(newSq) == 1)) {
        // The piece the mover chose for this move (the computer's search, the opponent's
        // line), else the player's last choice; only a choice made here stays for the next.
        const bool chosenByMover = IsPromotionLetter(promotion);
        const char given = chosenByMover ? promotion : m_promotionPiece;
        char piece = given;
        if (OnPromotion)
            OnPromotion(this, oldSq, newSq, piece);
        // A callback may change the piece. Anything that is not a promotion letter falls back to
        // the given piece, and only a choice made for the player is kept.
        if (!IsPromotionLetter(piece))
            piece = given;
        else if (!chosenByMover)
            SetPromotionPiece(piece);
        PromotePawn(newSq, piece);
        DrawSquare(newSq);
        Promoted(newSq);
    }

    // m_enPassant still holds the square set by the previous move here; the order matters because
    // it is replaced further down.
    if (newSq == m_enPassant &&
        ((SquareRank(newSq) == 6 && moved == 'P') || (SquareRank(newSq) == 3 && moved == 'p'))) {
        // The taken pawn stands beside the mover on the rank it came from: a White pawn taking on
        // d6 removes the pawn on d5.
        const Square taken = SquareAt(SquareFile(newSq), moved == 'P' ? 5 : 4);
        if (OnCapture)
            OnCapture(this, oldSq, newSq, m_board[taken]);
        m_board[taken] = ' ';
        DrawSquare(taken);
    }

    const bool pawnMove = moved == 'P' || moved == 'p';
    // A pawn move or a capture resets the clock; any other move adds one half-move.
    m_halfMoveClock = pawnMove || captured != ' ' ? 0 : m_halfMoveClock + 1;
    const bool doubleStep = (moved == 'P' && SquareRank(oldSq) == 2 && SquareRank(newSq) == 4) ||
                            (moved == 'p' && SquareRank(oldSq) == 7 && SquareRank(newSq) == 5);
    // The en passant square is the one passed over: e2 to e4 gives e3.
    m_enPassant = doubleStep ? static_cast<Square>((oldSq + newSq) / 2) : None;

    Square rookFrom = None, rookTo = None;
    // The king is tested on its new square, since the board has already been updated.
    if (m_board[newSq] == 'K' && oldSq == E1 && (newSq == G1 || newSq == C1)) {
        rookFrom = newSq == G1 ? H1 : A1;
        rookTo = newSq == G1 ? F1 : D1;
    } else if (m_board[newSq] == 'k' && oldSq == E8 && (newSq == G8 || newSq == C8)) {
        rookFrom = newSq == G8 ? H8 : A8;
        rookTo = newSq == G8 ? F8 : D8;
    }
    if (rookFrom != None) {
        m_board[rookTo] = m_board[rookFrom];
        m_board[rookFrom] = ' ';
        DrawSquare(rookFrom);
        DrawSquare(rookTo);
        if (OnCastle)
            OnCastle(this, oldSq, newSq);
    }

    // Both squares count, so moving a king or rook and capturing a rook on its corner each remove
    // the right.
    for (Square sq : {oldSq, newSq}) {
        switch (sq) {
        case E1:
            m_castling &= ~(WhiteKingSide | WhiteQueenSide);
            break;
        case H1:
            m_castling &= ~WhiteKingSide;
            break;
        case A1:
            m_castling &= ~WhiteQueenSide;
            break;
        case E8:
            m_castling &= ~(BlackKingSide | BlackQueenSide);
            break;
        case H8:
            m_castling &= ~BlackKingSide;
            break;
        case A8:
            m_castling &= ~BlackQueenSide;
            break;
        default:
            break;
        }
    }

    // Judged on the finished position: a promoted pawn checks as the piece it became.
    AfterMoveTests(oldSq, newSq, KingInCheckAfter(m_whiteToMove, None, None));
    // From here the move counts as finished for the callbacks below.
    --m_movesUnderWay;
    if (OnPaint)
        OnPaint(this);
    if (OnMoveComplete)
        OnMoveComplete(this, oldSq, newSq);
    // An engine that is let go looks again whether the computer is to move.
    if (m_thread)
        m_thread->PositionChanged();
    return true;
}

// Works on the position after the move: check, then mate or stalemate, then storing the position,
// then the draw rules. The order makes repetition count the new position itself.
void TChessBrd::AfterMoveTests(Square oldSq, Square newSq, bool givesCheck) {
    // The slot of the new position still holds whatever an earlier game left there; it is
    // written only after the mate test, and no test below may read stale text in it.
    if (MoveInfo *slot = HistorySlot(m_currentMove, m_whiteToMove))
        slot->Position.clear();
    // The search for a legal move finds both mate and stalemate.
    const bool hasMove = SideToMoveHasMove();
    DrawReason reason = DrawReason::None;
    if (givesCheck) {
        if (OnCheck)
            DoCheck(oldSq, newSq);
        if (!hasMove && OnMate) {
            m_inGameEndEvent = true;
            DoMate(oldSq, newSq);
        }
    } else if (!hasMove) {
        if (OnStaleMate)
            OnStaleMate(this, oldSq, newSq);
        reason = DrawReason::Stalemate;
    }
    // Writes the new position into the slot cleared above, so RepetitionCount includes the
    // position on the board.
    StoreHistory();
    const bool mated = givesCheck && !hasMove;
    // Mate and stalemate end the game before any draw rule is tested.
    if (!mated && reason == DrawReason::None) {
        const int repetitions = RepetitionCount();
        // The dead position, fivefold repetition and the 75-move rule end the game themselves;
        // threefold repetition and the fifty-move rule are only announced, for a claim.
        if (NoMatingMaterial()) {
            if (OnNoMatingMaterial)
                OnNoMatingMaterial(this);
            reason = DrawReason::DeadPosition;
        } else if (repetitions >= AutomaticRepetitions) {
            reason = DrawReason::FivefoldRepetition;
        } else if (m_halfMoveClock >= SeventyFiveMoveHalfMoves) {
            reason = DrawReason::SeventyFiveMoves;
        } else {
            if (repetitions >= ClaimableRepetitions && OnThreefoldPosition)
                OnThreefoldPosition(this);
            // The equality test announces the fifty-move mark once, on the half-move that reaches
            // it.
            if (m_halfMoveClock == FiftyMoveHalfMoves && OnFiftyMoves)
                OnFiftyMoves(this);
        }
    }
    if (reason != DrawReason::None) {
        m_drawReason = reason;
        if (OnDraw) {
            // The flag is raised before OnDraw runs and later reaches StopThinking.
            m_inGameEndEvent = true;
            OnDraw(this);
        }
    }
}

// --- Legality -------------------------------------------------------------------------------

bool TChessBrd::IsLegalMove(int oldSq, int newSq) const {
    // Squares outside 1..64 are refused before the board is read.
    if (!IsOnBoard(oldSq) || !IsOnBoard(newSq))
        return false;
    const int color = PieceColor(oldSq);
    // Only a piece of the side to move may move; a blank gives -1 and is refused.
    if (!((color == 1 && m_whiteToMove) || (color == 0 && !m_whiteToMove)))
        return false;
    // A square held by one's own piece cannot be a target.
    if (PieceColor(newSq) == color)
        return false;
    bool movementOK = false;
    switch (std::tolower(static_cast<unsigned char>(m_board[oldSq]))) {
    case 'p':
        movementOK = PawnMoveOK(oldSq, newSq);
        break;
    case 'n':
        movementOK = KnightMoveOK(oldSq, newSq);
        break;
    case 'b':
        movementOK = BishopMoveOK(oldSq, newSq);
        break;
    case 'r':
        movementOK = RookMoveOK(oldSq, newSq);
        break;
    case 'q':
        movementOK = QueenMoveOK(oldSq, newSq);
        break;
    case 'k':
        movementOK = KingMoveOK(oldSq, newSq);
        break;
    default:
        break;
    }
    if (!movementOK)
        return false;
    // The shape alone is not enough; the move must also not leave the mover's king attacked.
    return color == 1 ? !WhiteInCheckAfter(oldSq, newSq) : !BlackInCheckAfter(oldSq, newSq);
}

bool TChessBrd::PawnMoveOK(int oldSq, int newSq) const {
    const bool white = m_board[oldSq] == 'P';
    const int forward = white ? 1 : -1;
    const int df = std::abs(SquareFile(newSq) - SquareFile(oldSq));
    // One step forward must be onto an empty square; a diagonal step needs an enemy piece or the
    // en passant square.
    if (SquareRank(newSq) == SquareRank(oldSq) + forward) {
        if (df == 0)
            return m_board[newSq] == ' ';
        if (df == 1)
            return PieceColor(newSq) == (white ? 0 : 1) || newSq == m_enPassant;
        return false;
    }
    const int startRank = white ? 2 : 7;
    // The double step needs the start rank and both the passed and the target square empty.
    return SquareRank(oldSq) == startRank && SquareRank(newSq) == startRank + 2 * forward &&
           df == 0 && m_board[newSq] == ' ' && m_board[(oldSq + newSq) / 2] == ' ';
}

bool TChessBrd::KnightMoveOK(int oldSq, int newSq) const {
    const int df = std::abs(SquareFile(newSq) - SquareFile(oldSq));
    const int dr = std::abs(SquareRank(newSq) - SquareRank(oldSq));
    return (df == 2 && dr == 1) || (df == 1 && dr == 2);
}

bool TChessBrd::RayReaches(int oldSq, int newSq, int df, int dr) const {
    const int f = SquareFile(oldSq), r = SquareRank(oldSq);
    // The ray walks up to seven steps; the first occupied square ends it, and reaching the target
    // needs a piece of another colour there or none at all.
    for (int k = 1; k <= 7; ++k) {
        const Square sq = SquareAt(f + k * df, r + k * dr);
        if (sq == newSq)
            return PieceColor(newSq) != PieceColor(oldSq);
        if (m_board[sq] != ' ')
            return false;
    }
    return false;
}

bool TChessBrd::BishopMoveOK(int oldSq, int newSq) const {
    return RayReaches(oldSq, newSq, 1, 1) || RayReaches(oldSq, newSq, 1, -1) ||
           RayReaches(oldSq, newSq, -1, 1) || RayReaches(oldSq, newSq, -1, -1);
}

bool TChessBrd::RookMoveOK(int oldSq, int newSq) const {
    return RayReaches(oldSq, newSq, 1, 0) || RayReaches(oldSq, newSq, -1, 0) ||
           RayReaches(oldSq, newSq, 0, 1) || RayReaches(oldSq, newSq, 0, -1);
}

bool TChessBrd::QueenMoveOK(int oldSq, int newSq) const {
    return BishopMoveOK(oldSq, newSq) || RookMoveOK(oldSq, newSq);
}

bool TChessBrd::KingMoveOK(int oldSq, int newSq) const {
    const int df = std::abs(SquareFile(newSq) - SquareFile(oldSq));
    const int dr = std::abs(SquareRank(newSq) - SquareRank(oldSq));
    // Any one-square step is a king move; the castling tests below apply only to the longer steps.
    if (df <= 1 && dr <= 1)
        return true;
    auto blank = [this](std::initializer_list<Square> squares) {
        for (Square sq : squares)
            if (m_board[sq] != ' ')
                return false;
        return true;
    };
    // Each square is tested as if the king stood on it; E1 itself, with no move made, tests for
    // check right now.
    auto whiteSafe = [this](std::initializer_list<Square> squares) {
        for (Square sq : squares)
            if (WhiteInCheckAfter(E1, sq))
                return false;
        return true;
    };
    auto blackSafe = [this](std::initializer_list<Square> squares) {
        for (Square sq : squares)
            if (BlackInCheckAfter(E8, sq))
                return false;
        return true;
    };
    if (oldSq == E1 && newSq == G1)
        return (m_castling & WhiteKingSide) && m_board[H1] == 'R' && blank({F1, G1}) &&
               whiteSafe({E1, F1, G1});
    // Queen side: b1 must be empty, but only the king's own squares are tested for attack.
    if (oldSq == E1 && newSq == C1)
        return (m_castling & WhiteQueenSide) && m_board[A1] == 'R' && blank({B1, C1, D1}) &&
               whiteSafe({E1, D1, C1});
    if (oldSq == E8 && newSq == G8)
        return (m_castling & BlackKingSide) && m_board[H8] == 'r' && blank({F8, G8}) &&
               blackSafe({E8, F8, G8});
    if (oldSq == E8 && newSq == C8)
        return (m_castling & BlackQueenSide) && m_board[A8] == 'r' && blank({B8, C8, D8}) &&
               blackSafe({E8, D8, C8});
    return false;
}

bool TChessBrd::WhiteInCheckAfter(int oldSq, int newSq) const {
    return KingInCheckAfter(true, oldSq, newSq);
}

bool TChessBrd::BlackInCheckAfter(int oldSq, int newSq) const {
    return KingInCheckAfter(false, oldSq, newSq);
}

bool TChessBrd::KingInCheckAfter(bool whiteKing, int oldSq, int newSq) const {
    char b[66];
    // The test runs on a copy, so the real board never changes.
    std::memcpy(b, m_board, sizeof b);
    // With None, None or the same square twice, the position is tested as it stands.
    if (IsOnBoard(oldSq) && IsOnBoard(newSq) && oldSq != newSq) {
        const char piece = b[oldSq];
        const bool pawn = piece == 'P' || piece == 'p';
        // An en passant capture also removes the pawn beside the mover.
        if (pawn && newSq == m_enPassant && SquareFile(newSq) != SquareFile(oldSq))
            b[SquareAt(SquareFile(newSq), SquareRank(oldSq))] = ' ';
        // Castling also moves the rook, so a check along the rook's new line is seen.
        if (piece == 'K' && oldSq == E1 && (newSq == G1 || newSq == C1)) {
            b[newSq == G1 ? F1 : D1] = 'R';
            b[newSq == G1 ? H1 : A1] = ' ';
        } else if (piece == 'k' && oldSq == E8 && (newSq == G8 || newSq == C8)) {
            b[newSq == G8 ? F8 : D8] = 'r';
            b[newSq == G8 ? H8 : A8] = ' ';
        }
        b[newSq] = piece;
        b[oldSq] = ' ';
    }

    const char king = whiteKing ? 'K' : 'k';
    int kingSq = 0;
    for (int sq = 1; sq <= 64 && !kingSq; ++sq)
        if (b[sq] == king)
            kingSq = sq;
    if (!kingSq)
        return !whiteKing;

    // Attackers are of the other colour: upper case attack the black king.
    auto enemy = [whiteKing](char upper) {
        return whiteKing ? static_cast<char>(upper + 32) : upper;
    };
    const int f = SquareFile(kingSq), r = SquareRank(kingSq);
    // Pawns attack from one rank ahead of the king: a White king on e4 is attacked by Black pawns
    // on d5 or f5.
    const int pawnRank = whiteKing ? r + 1 : r - 1;
    if (b[SquareAt(f - 1, pawnRank)] == enemy('P') || b[SquareAt(f + 1, pawnRank)] == enemy('P'))
        return true;
    static constexpr int knightSteps[8][2] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                                              {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
    for (const auto &step : knightSteps)
        if (b[SquareAt(f + step[0], r + step[1])] == enemy('N'))
            return true;

    auto slider = [&](int df, int dr, char piece) {
        for (int k = 1; k <= 7; ++k) {
            const Square sq = SquareAt(f + k * df, r + k * dr);
            if (sq == None)
                return false;
            if (b[sq] != ' ')
                return b[sq] == enemy(piece) || b[sq] == enemy('Q') ||
                       (k == 1 && b[sq] == enemy('K'));
        }
        return false;
    };
    static constexpr int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto &d : diagonals)
        if (slider(d[0], d[1], 'B'))
            return true;
    static constexpr int lines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto &d : lines)
        if (slider(d[0], d[1], 'R'))
            return true;
    return false;
}

bool TChessBrd::SideToMoveHasMove() const {
    const int side = m_whiteToMove ? 1 : 0;
    // Every piece of the side to move is tried against all 64 targets, and the search stops at the
    // first legal move.
    for (int oldSq = 1; oldSq <= 64; ++oldSq) {
        if (PieceColor(oldSq) != side)
            continue;
        // IsLegalMove already refuses a move that leaves the mover's own king attacked.
        for (int newSq = 1; newSq <= 64; ++newSq)
            if (IsLegalMove(oldSq, newSq))
                return true;
    }
    return false;
}

int TChessBrd::RepetitionCount() const {
    const MoveInfo *current = MoveHistory(m_currentMove, m_whiteToMove);
    // With no recorded current position nothing can be counted as repeated.
    if (!current || current->Position.empty())
        return 0;
    // A capture or pawn move cannot be undone, so no position before it can come again; the
    // same side is to move one move number apart.
    const int side = m_whiteToMove ? 0 : 1;
    // For example, on move 20 with a half-move clock of 8 the search reaches back to move 16, five
    // slots including the current one.
    const int oldest = std::max(1, m_currentMove - m_halfMoveClock / 2);
    int count = 0;
    for (int move = m_currentMove; move >= oldest; --move) {
        const MoveInfo &entry = m_history[move - 1][side];
        // Positions count as the same only with equal castling rights and equal en passant
        // capture; the square alone is not compared.
        if (entry.Position == current->Position && entry.Castling == current->Castling &&
            entry.EnPassantCapture == current->EnPassantCapture)
            ++count;
    }
    return count;
}

bool TChessBrd::IsThreefoldRepetition() const {
    return RepetitionCount() >= ClaimableRepetitions;
}

std::vector<BoardState> TChessBrd::EarlierPositions() const {
    std::vector<BoardState> positions;
    // Walks back ply by ply, no further than the half-move clock, because earlier positions cannot
    // come again.
    int move = m_currentMove;
    bool white = m_whiteToMove;
    for (int ply = 1; ply <= m_halfMoveClock; ++ply) {
        // One ply back: black's turn of the same move follows white's.
        if (white)
            --move;
        white = !white;
        const MoveInfo *slot = MoveHistory(move, white);
        // A missing or incomplete slot stops the walk.
        if (!slot || slot->Position.size() != 64)
            break;
        // Each position gets the half-move clock it had then.
        positions.push_back(BoardState{slot->Position, white, slot->Castling, slot->EnPassantSq,
                                       move, m_halfMoveClock - ply});
    }
    // The result runs from the oldest position to the newest.
    std::reverse(positions.begin(), positions.end());
    return positions;
}

// Gives the en passant square only when a pawn of the side to move can legally take on it, so
// repetitions are compared by a capture that can really be made.
Square TChessBrd::EnPassantCapture() const {
    if (m_enPassant == None)
        return None;
    // A White pawn takes en passant from rank 5 and a Black one from rank 4, on a file next to the
    // square.
    const int pawnRank = m_whiteToMove ? 5 : 4;
    const int file = SquareFile(m_enPassant);
    for (int df : {-1, 1}) {
        const Square from = SquareAt(file + df, pawnRank);
        if (from != None && m_board[from] == (m_whiteToMove ? 'P' : 'p') &&
            IsLegalMove(from, m_enPassant))
            return m_enPassant;
    }
    return None;
}

bool TChessBrd::NoMatingMaterial() const {
    return IsDeadPosition(Position());
}

DrawReason TChessBrd::ClaimableDraw() const {
    // Nothing is claimable once the game is drawn or when the side to move has no move, which is
    // mate or stalemate.
    if (m_drawReason != DrawReason::None || !SideToMoveHasMove())
        return DrawReason::None;
    // Repetition is checked before the fifty-move rule, so a position that qualifies for both is
    // claimed as a repetition.
    if (IsThreefoldRepetition())
        return DrawReason::ThreefoldRepetition;
    if (m_halfMoveClock >= FiftyMoveHalfMoves)
        return DrawReason::FiftyMoves;
    return DrawReason::None;
}

DrawReason TChessBrd::ClaimDraw() {
    const DrawReason reason = ClaimableDraw();
    if (reason == DrawReason::None)
        return reason;
    // The engine is stopped before the draw is recorded and announced.
    StopThinking();
    m_drawReason = reason;
    if (OnDraw)
        OnDraw(this);
    return reason;
}
