/*
 * Counts the leaves of the legal-move tree by asking the board about every from-to square pair
 * instead of generating moves. PlayAndCount plays one move, recurses and restores the board, so
 * each call leaves the board as it found it.
 */
#include "perftcount.h"

namespace {

// A promoting pawn is visited once per piece here, so it adds four moves.
constexpr char PromotionPieces[] = {'q', 'r', 'b', 'n'};

bool IsPromotion(const TChessBrd &board, int from, int to) {
    const char piece = board.PieceAt(from);
    return (piece == 'P' && SquareRank(to) == 8) || (piece == 'p' && SquareRank(to) == 1);
}

std::string SquareName(int sq) {
    // Files and ranks run from 1, so file 5, rank 2 gives 'a'+4 and '0'+2, which is "e2".
    return {static_cast<char>('a' + SquareFile(sq) - 1), static_cast<char>('0' + SquareRank(sq))};
}

/// Calls visit(from, to, promotionPiece) for every legal move; promotionPiece is 0 for others.
template <typename Visit> void ForEachLegalMove(const TChessBrd &board, Visit visit) {
    for (int from = 1; from <= 64; ++from) {
        // Squares not of the side to move are skipped; colour 1 is taken as white.
        if (board.PieceColor(from) != (board.WhiteToMove() ? 1 : 0))
            continue;
        for (int to = 1; to <= 64; ++to) {
            if (!board.IsLegalMove(from, to))
                continue;
            if (!IsPromotion(board, from, to)) {
                visit(from, to, '\0');
                continue;
            }
            for (char piece : PromotionPieces)
                visit(from, to, piece);
        }
    }
}

std::uint64_t PlayAndCount(TChessBrd &board, int from, int to, char promotion, int depth) {
    // Both the state and the promotion piece are put back, so every sibling move starts from the
    // same position.
    const BoardState saved = board.State();
    const char savedPromotion = board.PromotionPiece();
    if (promotion)
        board.SetPromotionPiece(promotion);
    board.PerformMove(static_cast<Square>(from), static_cast<Square>(to));
    const std::uint64_t count = PerftCount(board, depth - 1);
    board.SetState(saved);
    board.SetPromotionPiece(savedPromotion);
    return count;
}

} // namespace

std::uint64_t PerftCount(TChessBrd &board, int depth) {
    std::uint64_t count = 0;
    // Depth 0 counts the position itself as one leaf, which is what PlayAndCount reaches after the
    // last ply.
    if (depth <= 0)
        return 1;
    // At depth 1 the legal moves are only counted and never played.
    if (depth == 1) {
        ForEachLegalMove(board, [&](int, int, char) { ++count; });
        return count;
    }
    ForEachLegalMove(board, [&](int from, int to, char promotion) {
        count += PlayAndCount(board, from, to, promotion, depth);
    });
    return count;
}

std::vector<std::pair<std::string, std::uint64_t>> PerftDivide(TChessBrd &board, int depth) {
    std::vector<std::pair<std::string, std::uint64_t>> rows;
    if (depth <= 0)
        return rows;
    ForEachLegalMove(board, [&](int from, int to, char promotion) {
        std::string name = SquareName(from) + SquareName(to);
        if (promotion)
            name += promotion;
        rows.emplace_back(name, PlayAndCount(board, from, to, promotion, depth));
    });
    return rows;
}
