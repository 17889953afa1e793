#include "boardgame.h"

#include <cctype>
#include <vector>

namespace {

/// One recorded move and the state it was played from.
struct RecordedMove {
    BoardState before;
    BoardMove move;
};

BoardState StateOfSlot(const MoveInfo &slot, int moveNumber, bool whiteToMove) {
    return BoardState{slot.Position, whiteToMove, slot.Castling, slot.EnPassantSq, moveNumber};
}

/// The promotion piece that turns `before` into the placement `after`, or 0 when none does.
char PromotionBetween(const BoardMove &move, const std::string &before, const std::string &after) {
    const char pawn = before[move.from - 1];
    if ((pawn != 'P' && pawn != 'p') || (SquareRank(move.to) != 8 && SquareRank(move.to) != 1))
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(after[move.to - 1])));
}

/// Plays the move on a board set to `before` and tells whether it leads to `after`.
bool Leads(const RecordedMove &recorded, const std::string &after) {
    TChessBrd scratch;
    scratch.SetState(recorded.before);
    scratch.ClearHistory();
    return PlayBoardMove(scratch, recorded.move) && scratch.Position() == after;
}

} // namespace

std::string ResultOnBoard(const TChessBrd &board) {
    if (board.GameDrawReason() != DrawReason::None)
        return "1/2-1/2";
    if (!board.SideToMoveHasMove()) {
        const bool inCheck = board.WhiteToMove() ? board.WhiteInCheckAfter(None, None)
                                                 : board.BlackInCheckAfter(None, None);
        if (inCheck)
            return board.WhiteToMove() ? "0-1" : "1-0";
        return "1/2-1/2";
    }
    if (board.NoMatingMaterial())
        return "1/2-1/2";
    return "*";
}

PgnGame GameOnBoard(const TChessBrd &board) {
    // Walk back from the current position while each earlier slot's move leads to the next.
    std::vector<RecordedMove> moves;
    std::string after = board.Position();
    int number = board.CurrentMove();
    bool white = board.WhiteToMove();
    while (true) {
        if (white)
            --number;
        white = !white;
        const MoveInfo *slot = board.MoveHistory(number, white);
        if (!slot || slot->Position.size() != 64 || slot->FromSq == None)
            break;
        RecordedMove recorded{StateOfSlot(*slot, number, white), {slot->FromSq, slot->ToSq, 0}};
        recorded.move.promotion = PromotionBetween(recorded.move, slot->Position, after);
        if (!Leads(recorded, after))
            break;
        after = slot->Position;
        moves.push_back(recorded);
    }

    PgnGame game;
    const BoardState start = moves.empty() ? board.State() : moves.back().before;
    if (start.position != TChessBrd::InitialPosition || !start.whiteToMove ||
        start.castling != AllCastlingRights || start.currentMove != 1)
        game.start = start;
    for (auto recorded = moves.crbegin(); recorded != moves.crend(); ++recorded)
        game.moves.push_back({recorded->move, std::nullopt, std::nullopt});
    game.result = ResultOnBoard(board);
    return game;
}
