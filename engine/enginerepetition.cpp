// Draws inside the search: repetition of a position of the game or of the line searched, the
// fifty-move count and dead positions. Scoring them 0 makes the engine avoid a repetition
// when it stands better and look for one when it stands worse.
#include "enginekeys.h"
#include "enginesearch.h"

#include <bit>
#include <cctype>

using namespace Engine;

namespace {

/// The squares a8 .. h1 (0 .. 63) that are light: a8 and h1 are.
constexpr SquareSet LightSquareSet() {
    SquareSet set = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (sq % 2 == (sq / 8) % 2)
            set |= SquareBit(sq);
    return set;
}

constexpr SquareSet LightSquares = LightSquareSet();

} // namespace

std::uint64_t EngineSearch::CurrentKey() const {
    std::uint64_t key = m_pieceKey ^ CastlingKey(m_castle);
    if (m_side == Black)
        key ^= BlackToMoveKey();
    if (m_ep != -1 && (PawnAttackers[m_side][m_ep] & m_pieceSets[m_side][Pawn]))
        key ^= EnPassantFileKey(m_ep % 8);
    return key;
}

std::uint64_t EngineSearch::PositionKey(const BoardState &state) {
    std::uint64_t key = CastlingKey(state.castling);
    const int side = state.whiteToMove ? White : Black;
    if (side == Black)
        key ^= BlackToMoveKey();
    const char *letters = "pnbrqk";
    for (int sq = 0; sq < 64 && sq < static_cast<int>(state.position.size()); ++sq) {
        const unsigned char c = static_cast<unsigned char>(state.position[sq]);
        for (int piece = Pawn; piece <= King; ++piece)
            if (std::tolower(c) == letters[piece])
                key ^= PieceKey(std::isupper(c) ? White : Black, piece, sq);
    }
    if (state.enPassant != None) {
        const int ep = state.enPassant - 1;
        const char pawn = side == White ? 'P' : 'p';
        for (SquareSet from = PawnAttackers[side][ep]; from; from &= from - 1) {
            const int sq = std::countr_zero(from);
            if (sq < static_cast<int>(state.position.size()) && state.position[sq] == pawn) {
                key ^= EnPassantFileKey(ep % 8);
                break;
            }
        }
    }
    return key;
}

void EngineSearch::SetEarlierPositions(const std::vector<BoardState> &positions) {
    // Only the most recent ones can still come back within the fifty-move count.
    const int count = static_cast<int>(positions.size());
    const int first = count > MaxEarlierPositions ? count - MaxEarlierPositions : 0;
    m_earlierCount = 0;
    for (int i = first; i < count; ++i)
        m_earlierKeys[m_earlierCount++] = PositionKey(positions[i]);
}

bool EngineSearch::DeadPosition() const {
    const auto &white = m_pieceSets[White];
    const auto &black = m_pieceSets[Black];
    if (white[Pawn] | black[Pawn] | white[Rook] | black[Rook] | white[Queen] | black[Queen])
        return false;
    const SquareSet knights = white[Knight] | black[Knight];
    const SquareSet bishops = white[Bishop] | black[Bishop];
    if (std::popcount(knights | bishops) <= 1)
        return true;
    return knights == 0 && ((bishops & LightSquares) == 0 || (bishops & ~LightSquares) == 0);
}

bool EngineSearch::DrawnByRule() const {
    if (m_halfMoves[m_ply] >= 100 || DeadPosition())
        return true;
    // The same side is to move every second ply; nothing before the last capture or pawn
    // move can come back.
    const std::uint64_t key = m_lineKeys[m_ply];
    const int oldest = m_ply - m_halfMoves[m_ply];
    for (int ply = m_ply - 2; ply >= oldest; ply -= 2) {
        if (ply >= 0) {
            if (m_lineKeys[ply] == key)
                return true;
            continue;
        }
        // Ply -1 is the last earlier position of the game, ply -2 the one before, ...
        const int index = m_earlierCount + ply;
        if (index < 0)
            break;
        if (m_earlierKeys[index] == key)
            return true;
    }
    return false;
}
