// Move generation, make and take-back, and attack tests of the engine board.
#include "enginekeys.h"
#include "enginesearch.h"

#include <bit>

using namespace Engine;

namespace {

// Squares run from a8 = 0 to h1 = 63 rank by rank, so sq % 8 is 0 on the a-file and 7 on the
// h-file.
constexpr int FileOf(int sq) {
    return sq % 8;
}

/// The square one step from sq in a frame direction, or -1 off the board.
constexpr int Step(int sq, int offset) {
    // Going through the padded frame lets a step off the left or right edge end off the board
    // instead of wrapping onto the next rank.
    return Mailbox[Mailbox64[sq] + offset];
}

// Squares of the castling moves, 0 = a8 .. 63 = h1.
constexpr int SqA8 = 0, SqB8 = 1, SqC8 = 2, SqD8 = 3, SqE8 = 4, SqF8 = 5, SqG8 = 6, SqH8 = 7;
constexpr int SqA1 = 56, SqB1 = 57, SqC1 = 58, SqD1 = 59, SqE1 = 60, SqF1 = 61, SqG1 = 62,
              SqH1 = 63;

} // namespace

// --- Generation -----------------------------------------------------------------------------

void EngineSearch::PushMove(int from, int to, int flags) {
    if (flags & PawnMoveFlag) {
        // White pawns move towards square 0, so their last rank is squares 0 to 7; black's is 56
        // to 63.
        const bool lastRank = m_side == White ? to <= 7 : to >= 56;
        if (lastRank) {
            PushPromotions(from, to, flags);
            return;
        }
    }
    int &last = m_lastMove[m_ply];
    if (last >= MoveStackSize)
        return; // cannot happen while TablesFull guards every generating ply
    StackEntry &entry = m_moveStack[last++];
    entry.move = EngineMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0,
                            static_cast<std::uint8_t>(flags)};
    // Captures sort by the taken piece first, weighted ten times, then by the cheaper taker; quiet
    // moves use their history score instead.
    entry.score = (flags & CaptureFlag) ? CaptureScore + 10 * m_piece[to] - m_piece[from]
                                        : m_historyScore[from][to];
}

void EngineSearch::PushPromotions(int from, int to, int flags) {
    // One entry per piece from Knight to Queen in piece order, each flagged as a promotion on top
    // of the pawn's own flags.
    for (int promote = Knight; promote <= Queen; ++promote) {
        int &last = m_lastMove[m_ply];
        if (last >= MoveStackSize)
            return;
        StackEntry &entry = m_moveStack[last++];
        entry.move = EngineMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                                static_cast<std::uint8_t>(promote),
                                static_cast<std::uint8_t>(flags | PromotionFlag)};
        // Scored in the capture range, with the queen promotion highest of the four.
        entry.score = CaptureScore + 10 * promote;
    }
}

void EngineSearch::GeneratePawnMoves(int sq, bool capturesOnly) {
    // A pawn standing on its own last rank (only in a set-up position) has nowhere to go.
    if (m_side == White) {
        if (sq < 8)
            return;
        // sq - 9 is one rank up and one file left, so it is skipped on the a-file; sq - 7 is up
        // and right, skipped on the h-file.
        if (FileOf(sq) != 0 && m_color[sq - 9] == Black)
            PushMove(sq, sq - 9, PawnMoveFlag | CaptureFlag);
        if (FileOf(sq) != 7 && m_color[sq - 7] == Black)
            PushMove(sq, sq - 7, PawnMoveFlag | CaptureFlag);
        // A capture search still takes a push from squares 8 to 15, the seventh rank, because that
        // push promotes.
        if (m_color[sq - 8] != Empty || (capturesOnly && sq > 15))
            return;
        PushMove(sq, sq - 8, PawnMoveFlag);
        // Double steps start only from squares 48 to 55, the second rank, and need both squares
        // ahead empty; the first was checked just above.
        if (!capturesOnly && sq >= 48 && sq <= 55 && m_color[sq - 16] == Empty)
            PushMove(sq, sq - 16, PawnMoveFlag | DoubleStepFlag);
    } else {
        if (sq >= 56)
            return;
        if (FileOf(sq) != 0 && m_color[sq + 7] == White)
            PushMove(sq, sq + 7, PawnMoveFlag | CaptureFlag);
        if (FileOf(sq) != 7 && m_color[sq + 9] == White)
            PushMove(sq, sq + 9, PawnMoveFlag | CaptureFlag);
        // For black, squares 48 to 55 are its seventh rank, so the promoting push survives the
        // capture search.
        if (m_color[sq + 8] != Empty || (capturesOnly && sq < 48))
            return;
        PushMove(sq, sq + 8, PawnMoveFlag);
        if (!capturesOnly && sq >= 8 && sq <= 15 && m_color[sq + 16] == Empty)
            PushMove(sq, sq + 16, PawnMoveFlag | DoubleStepFlag);
    }
}

void EngineSearch::GeneratePieceMoves(int sq, bool capturesOnly) {
    const int piece = m_piece[sq];
    if (!Slides[piece]) {
        // A knight's or king's steps, taken in the order of its Offsets, reach ever larger
        // squares: walking the target set from its lowest square keeps that order.
        const SquareSet steps = piece == Knight ? KnightTargets[sq] : KingTargets[sq];
        // A capture search keeps only enemy squares; otherwise every square not held by the side's
        // own pieces.
        const SquareSet targets =
            steps & (capturesOnly ? m_colorSets[m_xside] : ~m_colorSets[m_side]);
        for (SquareSet set = targets; set; set &= set - 1) {
            const int n = std::countr_zero(set);
            PushMove(sq, n, m_color[n] == m_xside ? CaptureFlag : 0);
        }
        return;
    }
    const SquareSet occupied = m_colorSets[White] | m_colorSets[Black];
    for (int d = 0; d < OffsetCount[piece]; ++d) {
        const int offset = Offsets[piece][d];
        // FirstOccupied gives the first piece along the ray, or -1 when it runs to the edge, where
        // Step also ends at -1, so the quiet loop below stops either way.
        const int blocker = FirstOccupied(sq, offset, occupied);
        if (!capturesOnly)
            for (int n = Step(sq, offset); n != blocker; n = Step(n, offset))
                PushMove(sq, n, 0);
        // The blocker is taken only when it belongs to the opponent; an own piece just ends the
        // ray.
        if (blocker != -1 && m_color[blocker] == m_xside)
            PushMove(sq, blocker, CaptureFlag);
    }
}

void EngineSearch::GenerateEnPassant() {
    // m_ep is the square a pawn just passed over, or -1 when the last move was no double step.
    if (m_ep == -1)
        return;
    if (m_side == White) {
        // White takers stand one rank below: m_ep + 7 is the file to the left, guarded on the
        // a-file, m_ep + 9 the file to the right, guarded on the h-file. The piece must be a pawn,
        // since m_ep is set on any double step.
        if (FileOf(m_ep) != 0 && m_color[m_ep + 7] == White && m_piece[m_ep + 7] == Pawn)
            PushMove(m_ep + 7, m_ep, PawnMoveFlag | EnPassantFlag | CaptureFlag);
        if (FileOf(m_ep) != 7 && m_color[m_ep + 9] == White && m_piece[m_ep + 9] == Pawn)
            PushMove(m_ep + 9, m_ep, PawnMoveFlag | EnPassantFlag | CaptureFlag);
    } else {
        if (FileOf(m_ep) != 0 && m_color[m_ep - 9] == Black && m_piece[m_ep - 9] == Pawn)
            PushMove(m_ep - 9, m_ep, PawnMoveFlag | EnPassantFlag | CaptureFlag);
        if (FileOf(m_ep) != 7 && m_color[m_ep - 7] == Black && m_piece[m_ep - 7] == Pawn)
            PushMove(m_ep - 7, m_ep, PawnMoveFlag | EnPassantFlag | CaptureFlag);
    }
}

void EngineSearch::GenerateMoves() {
    // This ply's moves start where the previous ply's list ended, and the next ply's start is set
    // after the last move pushed, so one stack holds the lists of every ply of the current line.
    m_lastMove[m_ply] = m_firstMove[m_ply];
    // Lowest square first: the same order as looking at every square from a8 to h1.
    for (SquareSet own = m_colorSets[m_side]; own; own &= own - 1) {
        const int sq = std::countr_zero(own);
        if (m_piece[sq] == Pawn)
            GeneratePawnMoves(sq, false);
        else
            GeneratePieceMoves(sq, false);
    }
    // Castling goes on the list on its rights alone; MakeEngineMove tests the rest.
    if (m_side == White) {
        if (m_castle & WhiteKingSide)
            PushMove(SqE1, SqG1, CastlingFlag);
        if (m_castle & WhiteQueenSide)
            PushMove(SqE1, SqC1, CastlingFlag);
    } else {
        if (m_castle & BlackKingSide)
            PushMove(SqE8, SqG8, CastlingFlag);
        if (m_castle & BlackQueenSide)
            PushMove(SqE8, SqC8, CastlingFlag);
    }
    GenerateEnPassant();
    m_firstMove[m_ply + 1] = m_lastMove[m_ply];
}

void EngineSearch::GenerateCaptures() {
    // Same list handling as GenerateMoves, without castling, which never captures.
    m_lastMove[m_ply] = m_firstMove[m_ply];
    for (SquareSet own = m_colorSets[m_side]; own; own &= own - 1) {
        const int sq = std::countr_zero(own);
        if (m_piece[sq] == Pawn)
            GeneratePawnMoves(sq, true);
        else
            GeneratePieceMoves(sq, true);
    }
    // En passant is a capture, so it is kept here.
    GenerateEnPassant();
    m_firstMove[m_ply + 1] = m_lastMove[m_ply];
}

// --- Attacks ----------------------------------------------------------------------------------

bool EngineSearch::Attacked(int sq, int bySide) const {
    // Looking outwards from the square finds the same attackers as walking every piece of
    // bySide towards it, at a fraction of the cost.
    const auto &pieces = m_pieceSets[bySide];
    // Knight and king moves are symmetric, so the squares they reach from sq are the squares
    // attacking it; pawns need the per-side attacker table, as they take in one direction only.
    if ((PawnAttackers[bySide][sq] & pieces[Pawn]) || (KnightTargets[sq] & pieces[Knight]) ||
        (KingTargets[sq] & pieces[King]))
        return true;
    const SquareSet occupied = m_colorSets[White] | m_colorSets[Black];
    auto rayHits = [&](int slider, SquareSet sliders) {
        for (int d = 0; d < OffsetCount[slider]; ++d) {
            const int blocker = FirstOccupied(sq, Offsets[slider][d], occupied);
            if (blocker != -1 && (sliders & SquareBit(blocker)))
                return true;
        }
        return false;
    };
    const SquareSet diagonal = pieces[Bishop] | pieces[Queen];
    const SquareSet straight = pieces[Rook] | pieces[Queen];
    // The ray sets rule out most squares before any ray is walked; queens sit in both sets, so
    // they are found along either kind of line.
    return ((DiagonalRays[sq] & diagonal) && rayHits(Bishop, diagonal)) ||
           ((StraightRays[sq] & straight) && rayHits(Rook, straight));
}

bool EngineSearch::InCheck(int side) const {
    // The first king of the side in square order, as a scan from a8 would find it.
    const SquareSet kings = m_pieceSets[side][King];
    // A side without a king is never in check.
    return kings != 0 && Attacked(std::countr_zero(kings), side ^ 1);
}

// --- Make and take back -----------------------------------------------------------------------

void EngineSearch::Place(int sq, int color, int piece) {
    // Place only adds: the square must be cleared first, or the old piece's bits, key and score
    // would remain.
    m_color[sq] = static_cast<std::uint8_t>(color);
    m_piece[sq] = static_cast<std::uint8_t>(piece);
    m_pieceSets[color][piece] |= SquareBit(sq);
    m_colorSets[color] |= SquareBit(sq);
    m_pieceKey ^= PieceKey(color, piece, sq);
    m_pieceScore[color] += m_evalTable[color][piece][sq];
    // Pawn counts use files 1 to 8, leaving 0 and 9 empty, so Evaluate can look at the files
    // either side of the a- and h-files without a bounds test.
    if (piece == Pawn)
        ++m_pawnsOnFile[color][sq % 8 + 1];
}

void EngineSearch::Clear(int sq) {
    const int color = m_color[sq], piece = m_piece[sq];
    // Clearing an empty square is a no-op, which lets MakeEngineMove clear a destination whether
    // or not it holds a piece.
    if (color == Empty)
        return;
    m_pieceSets[color][piece] &= ~SquareBit(sq);
    m_colorSets[color] &= ~SquareBit(sq);
    m_pieceKey ^= PieceKey(color, piece, sq);
    m_pieceScore[color] -= m_evalTable[color][piece][sq];
    if (piece == Pawn)
        --m_pawnsOnFile[color][sq % 8 + 1];
    m_color[sq] = Empty;
    m_piece[sq] = Empty;
}

void EngineSearch::MoveSquare(int from, int to) {
    // Read before Clear empties the square.
    const int color = m_color[from], piece = m_piece[from];
    Clear(from);
    Place(to, color, piece);
}

bool EngineSearch::MakeCastlingRookMove(int kingFrom, int kingTo) {
    // A king in check may not castle.
    if (InCheck(m_side))
        return false;
    auto empty = [this](std::initializer_list<int> squares) {
        for (int sq : squares)
            if (m_color[sq] != Empty)
                return false;
        return true;
    };
    auto safe = [this](std::initializer_list<int> squares) {
        for (int sq : squares)
            if (Attacked(sq, m_xside))
                return false;
        return true;
    };
    int rookFrom = -1, rookTo = -1;
    bool ok = false;
    switch (kingTo) {
    case SqG1:
        // Kingside needs f and g empty and unattacked; queenside needs b, c and d empty but only c
        // and d unattacked, as the king never crosses b. The king's own square was covered by the
        // check test.
        ok = empty({SqF1, SqG1}) && safe({SqF1, SqG1});
        rookFrom = SqH1, rookTo = SqF1;
        break;
    case SqC1:
        ok = empty({SqB1, SqC1, SqD1}) && safe({SqC1, SqD1});
        rookFrom = SqA1, rookTo = SqD1;
        break;
    case SqG8:
        ok = empty({SqF8, SqG8}) && safe({SqF8, SqG8});
        rookFrom = SqH8, rookTo = SqF8;
        break;
    case SqC8:
        ok = empty({SqB8, SqC8, SqD8}) && safe({SqC8, SqD8});
        rookFrom = SqA8, rookTo = SqD8;
        break;
    default:
        return false;
    }
    // Rights can be set by hand for a position whose king or rook is not at home; castling
    // there would conjure or lose pieces, so it is refused as the board refuses it.
    const bool pieces = m_color[kingFrom] == m_side && m_piece[kingFrom] == King &&
                        m_color[rookFrom] == m_side && m_piece[rookFrom] == Rook;
    if (!ok || !pieces)
        return false;
    // Only the rook moves here; the king's step is made by MakeEngineMove as an ordinary move, and
    // TakeBack returns the rook by the castling flag.
    MoveSquare(rookFrom, rookTo);
    return true;
}

bool EngineSearch::MakeEngineMove(const EngineMove &move) {
    // The rook moves before the undo record is written, and a refusal comes before m_ply changes,
    // so a refused castling leaves nothing to undo.
    if ((move.flags & CastlingFlag) && !MakeCastlingRookMove(move.from, move.to))
        return false;

    UndoRecord &undo = m_undoStack[m_ply];
    undo.move = move;
    // The taken piece is read before the destination is cleared; for en passant the destination is
    // empty, so this stays Empty and the pawn is put back by its own flag.
    undo.captured = m_piece[move.to];
    undo.castle = static_cast<std::uint8_t>(m_castle);
    undo.ep = static_cast<std::int8_t>(m_ep);
    ++m_ply;
    const bool irreversible = undo.captured != Empty || (move.flags & PawnMoveFlag);
    // Counted per ply, so taking back needs no restore: 12 quiet half-moves followed by a quiet
    // knight move give 13, and any capture or pawn move gives 0.
    m_halfMoves[m_ply] = irreversible ? 0 : m_halfMoves[m_ply - 1] + 1;

    // Rights are narrowed by the masks of both the start and the destination square, so a move
    // from or onto a listed square changes them.
    m_castle &= CastleMask[move.from] & CastleMask[move.to];
    // The passed-over square lies one rank behind the destination: e2-e4 goes from 52 to 36 and
    // sets 44.
    if (move.flags & DoubleStepFlag)
        m_ep = m_side == White ? move.to + 8 : move.to - 8;
    else
        m_ep = -1;

    // Read before clearing, since Clear empties m_piece; a promotion places the new piece instead
    // of the pawn.
    const int moving = (move.flags & PromotionFlag) ? move.promote : m_piece[move.from];
    Clear(move.to);
    Clear(move.from);
    Place(move.to, m_side, moving);
    if (move.flags & EnPassantFlag)
        Clear(m_side == White ? move.to + 8 : move.to - 8);

    std::swap(m_side, m_xside);
    // After the swap m_xside is the side that just moved; a move leaving its own king attacked is
    // taken back at once, so the caller sees an unchanged board and false.
    if (InCheck(m_xside)) {
        TakeBack();
        return false;
    }
    return true;
}

void EngineSearch::TakeBack() {
    // Swapped back first so m_side is again the side that made the move.
    std::swap(m_side, m_xside);
    --m_ply;
    const UndoRecord &undo = m_undoStack[m_ply];
    const EngineMove &move = undo.move;
    m_castle = undo.castle;
    m_ep = undo.ep;

    // A promoted piece goes back as a pawn.
    const int moved = (move.flags & PromotionFlag) ? Pawn : m_piece[move.to];
    Clear(move.to);
    Place(move.from, m_side, moved);
    // The captured piece returns to the destination in the opponent's colour.
    if (undo.captured != Empty)
        Place(move.to, m_xside, undo.captured);
    // The rook squares follow from the king's destination, mirroring MakeCastlingRookMove.
    if (move.flags & CastlingFlag) {
        switch (move.to) {
        case SqG1:
            MoveSquare(SqF1, SqH1);
            break;
        case SqC1:
            MoveSquare(SqD1, SqA1);
            break;
        case SqG8:
            MoveSquare(SqF8, SqH8);
            break;
        case SqC8:
            MoveSquare(SqD8, SqA8);
            break;
        default:
            break;
        }
    }
    // The en passant pawn was never the recorded capture, so it is restored here, behind the
    // destination as in MakeEngineMove.
    if (move.flags & EnPassantFlag)
        Place(m_side == White ? move.to + 8 : move.to - 8, m_xside, Pawn);
}
