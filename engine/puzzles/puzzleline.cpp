/*
 * Replays a puzzle's coordinate moves from its FEN on an engine-less board. It checks each move,
 * records the position before the first move and after every move, and then asks whether the final
 * position is checkmate.
 */
#include "puzzleline.h"

#include "fen.h"

std::optional<PuzzleLine>
PlayPuzzleLine(std::string_view fen, const std::vector<std::string> &moves, std::string *error) {
    TChessBrd board(TChessBrd::Engine::Without);
    std::string fenError;
    // error must not be null: it is written on every failure.
    if (!LoadFen(board, fen, &fenError)) {
        *error = "posição inválida: " + fenError;
        return std::nullopt;
    }
    PuzzleLine line;
    line.positions.push_back(board.State());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const std::optional<BoardMove> move = ParseCoordinateMove(moves[i]);
        if (!move) {
            *error = "o lance " + number + " (" + moves[i] + ") não é um lance em coordenadas";
            return std::nullopt;
        }
        const char piece = board.PieceAt(move->from);
        const int toRank = SquareRank(move->to);
        // A pawn reaching the last rank must name its piece, and no other move may name one. For a
        // white pawn, "e7e8" is refused as missing the piece and "e2e4q" as not a promotion.
        const bool promotes = (piece == 'P' && toRank == 8) || (piece == 'p' && toRank == 1);
        if (promotes != (move->promotion != 0)) {
            *error = "o lance " + number + " (" + moves[i] + ") " +
                     (promotes ? "não diz a peça da promoção" : "não é uma promoção");
            return std::nullopt;
        }
        if (!PlayBoardMove(board, *move)) {
            *error = "o lance " + number + " (" + moves[i] + ") não é legal";
            return std::nullopt;
        }
        line.moves.push_back(*move);
        line.positions.push_back(board.State());
    }
    line.endsInMate = IsCheckmate(board);
    return line;
}

bool IsCheckmate(const TChessBrd &board) {
    // A side with no move that is not in check is stalemated, not mated.
    if (board.SideToMoveHasMove())
        return false;
    return board.WhiteToMove() ? board.WhiteInCheckAfter(None, None)
                               : board.BlackInCheckAfter(None, None);
}
