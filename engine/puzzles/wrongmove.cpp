#include "wrongmove.h"

#include "puzzleline.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

/// A board of its own set to `state`: the checks below play moves on copies.
std::unique_ptr<TChessBrd> BoardAt(const BoardState &state) {
    auto board = std::make_unique<TChessBrd>(TChessBrd::Engine::Without);
    board->SetState(state);
    return board;
}

BoardState After(const BoardState &state, const BoardMove &move) {
    auto board = BoardAt(state);
    PlayBoardMove(*board, move);
    return board->State();
}

char At(const BoardState &state, Square sq) {
    return state.position[static_cast<std::size_t>(sq - 1)];
}

/// Every legal move of the side to move; a pawn reaching its last rank becomes a queen,
/// the only promotion these checks need.
std::vector<BoardMove> LegalMoves(const BoardState &state) {
    auto board = BoardAt(state);
    std::vector<BoardMove> moves;
    for (int from = 1; from <= 64; ++from) {
        const char piece = At(state, static_cast<Square>(from));
        if (piece == ' ' ||
            (std::isupper(static_cast<unsigned char>(piece)) != 0) != state.whiteToMove)
            continue;
        for (int to = 1; to <= 64; ++to) {
            if (!board->IsLegalMove(from, to))
                continue;
            const bool promotes =
                (piece == 'P' && SquareRank(to) == 8) || (piece == 'p' && SquareRank(to) == 1);
            moves.push_back(
                {static_cast<Square>(from), static_cast<Square>(to), promotes ? 'q' : char(0)});
        }
    }
    return moves;
}

bool InCheck(const BoardState &state) {
    auto board = BoardAt(state);
    return state.whiteToMove ? board->WhiteInCheckAfter(None, None)
                             : board->BlackInCheckAfter(None, None);
}

bool AllowsMate(const BoardState &before, const BoardMove &move) {
    const BoardState after = After(before, move);
    for (const BoardMove &reply : LegalMoves(after))
        if (MovesToMate(after, reply))
            return true;
    return false;
}

/// Whether after `move` the opponent can take the mover's queen with a lesser piece, or
/// with its own queen where nothing takes back.
bool LosesQueen(const BoardState &before, const BoardMove &move) {
    const char queen = before.whiteToMove ? 'Q' : 'q';
    // Taking the opponent's queen and being taken back is a trade, not a loss.
    if (std::tolower(static_cast<unsigned char>(At(before, move.to))) == 'q')
        return false;
    const BoardState after = After(before, move);
    for (const BoardMove &reply : LegalMoves(after)) {
        if (At(after, reply.to) != queen)
            continue;
        if (std::tolower(static_cast<unsigned char>(At(after, reply.from))) != 'q')
            return true;
        const BoardState taken = After(after, reply);
        bool takenBack = false;
        for (const BoardMove &back : LegalMoves(taken))
            takenBack = takenBack || back.to == reply.to;
        if (!takenBack)
            return true;
    }
    return false;
}

} // namespace

bool MovesToMate(const BoardState &state, const BoardMove &move) {
    auto board = BoardAt(state);
    return PlayBoardMove(*board, move) && IsCheckmate(*board);
}

WrongMoveReason WrongMoveReasonOf(const BoardState &before, const BoardMove &played,
                                  const BoardMove &expected) {
    if (AllowsMate(before, played) && !AllowsMate(before, expected))
        return WrongMoveReason::AllowsMate;
    if (MovesToMate(before, expected))
        return InCheck(After(before, played)) ? WrongMoveReason::NotMate
                                              : WrongMoveReason::NotCheck;
    if (LosesQueen(before, played) && !LosesQueen(before, expected))
        return WrongMoveReason::LosesQueen;
    return WrongMoveReason::None;
}
