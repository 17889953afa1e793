#include "uciposition.h"

#include "fen.h"

#include <memory>
#include <optional>

namespace {

std::string CoordinateSquare(Square sq) {
    return {static_cast<char>('a' + SquareFile(sq) - 1), static_cast<char>('0' + SquareRank(sq))};
}

bool IsKing(char piece) {
    return piece == 'K' || piece == 'k';
}

/// The move that leads from one position to the next, in coordinate form; nothing when no
/// legal move does. Only moves that keep the fifty-move count going arise here: a piece
/// moving to an empty square, or castling (where the king's squares name the move).
std::optional<std::string> MoveBetween(TChessBrd &board, const BoardState &before,
                                       const BoardState &after) {
    if (before.position.size() != 64 || after.position.size() != 64)
        return std::nullopt;
    std::vector<Square> emptied, filled;
    for (int sq = A8; sq <= H1; ++sq) {
        const char was = before.position[sq - 1], is = after.position[sq - 1];
        if (was == is)
            continue;
        (is == ' ' ? emptied : filled).push_back(static_cast<Square>(sq));
    }
    if (emptied.size() != filled.size() || emptied.empty() || emptied.size() > 2)
        return std::nullopt;
    Square from = emptied.front(), to = filled.front();
    for (Square sq : emptied)
        if (IsKing(before.position[sq - 1]))
            from = sq;
    for (Square sq : filled)
        if (IsKing(after.position[sq - 1]))
            to = sq;
    board.SetState(before);
    if (!board.IsLegalMove(from, to) || !board.PerformMove(from, to))
        return std::nullopt;
    const BoardState reached = board.State();
    if (reached.position != after.position || reached.whiteToMove != after.whiteToMove)
        return std::nullopt;
    return CoordinateSquare(from) + CoordinateSquare(to);
}

} // namespace

std::string UciPositionCommand(const BoardState &current, const std::vector<BoardState> &earlier) {
    const std::string alone = "position fen " + FormatFen(current);
    if (earlier.empty())
        return alone;
    // The board's tables are large: on the heap, not on the asking thread's stack. It only
    // replays moves, so it needs no computer opponent.
    auto board = std::make_unique<TChessBrd>(TChessBrd::Engine::Without);
    std::string moves;
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const BoardState &next = i + 1 < earlier.size() ? earlier[i + 1] : current;
        const std::optional<std::string> move = MoveBetween(*board, earlier[i], next);
        if (!move)
            return alone;
        moves += " " + *move;
    }
    return "position fen " + FormatFen(earlier.front()) + " moves" + moves;
}
