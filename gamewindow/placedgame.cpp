#include "placedgame.h"

#include "chess.h"
#include "squarealphabet.h"
#include "wiretext.h"

namespace {

/// Whether `piece` moving to `to` is a pawn reaching its last rank.
bool Promotes(char piece, Square to) {
    const int rank = SquareRank(to);
    return (piece == 'P' && rank == 8) || (piece == 'p' && rank == 1);
}

/// The pieces the game's pawns became, in the order of the moves, as the board's history
/// shows them: what stands on the promotion square before the next move, or now.
QList<char> PromotedPieces(const TChessBrd &board) {
    QList<char> pieces;
    Square promotedOn = None;
    auto settle = [&](const std::string &position) {
        if (promotedOn != None)
            pieces.append(position[promotedOn - 1]);
        promotedOn = None;
    };
    for (int move = 1; move <= TChessBrd::MaxHistoryMoves; ++move) {
        for (const bool white : {true, false}) {
            const MoveInfo *played = board.MoveHistory(move, white);
            if (played->FromSq == None || played->Position.size() != 64)
                continue;
            settle(played->Position);
            if (Promotes(played->Position[played->FromSq - 1], played->ToSq))
                promotedOn = played->ToSq;
        }
    }
    settle(board.Position());
    return pieces;
}

/// The initial position with White to move and every castling right.
BoardState InitialState() {
    BoardState start;
    start.position = TChessBrd::InitialPosition;
    return start;
}

} // namespace

QList<MoveSquares> PlacedGame::MovesOfRecord(const QStringList &lines) {
    QList<MoveSquares> moves;
    for (const QString &line : lines)
        for (const QString &text : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2))
            if (const auto move = ParseMoveText(text))
                moves.append(*move);
    return moves;
}

PlacedGame PlacedGame::OfGameText(const GameText &game) {
    PlacedGame placed;
    placed.playerBlack = game.playerBlack;
    placed.start = InitialState();
    placed.moves = MovesOfRecord(game.recordLines);
    placed.moveTimes = game.moveTimes;
    // A game that began from a set-up position keeps at least its final position; a line
    // with White's move alone leaves Black to move.
    const bool whiteToMove =
        game.recordLines.isEmpty() ||
        game.recordLines.last().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() != 1;
    placed.finalPosition = {game.position.toStdString(), whiteToMove};
    return placed;
}

PlacedGame PlacedGame::OfPgn(const PgnGame &game, const std::string &ownName, bool playerBlack) {
    PlacedGame placed;
    placed.playerBlack = playerBlack;
    if (game.Tag("White") == ownName)
        placed.playerBlack = false;
    else if (game.Tag("Black") == ownName)
        placed.playerBlack = true;
    placed.start = game.start.value_or(InitialState());
    for (const PgnMove &played : game.moves) {
        placed.moves.append({played.move.from, played.move.to});
        if (played.move.promotion)
            placed.promotions.append(played.move.promotion);
        placed.moveTimes.append(played.millis.value_or(0));
    }
    return placed;
}

PlacedGame PlacedGame::OfBoard(const TChess &board) {
    PlacedGame game;
    game.playerBlack = board.PlayBlack();
    game.moves = MovesOfRecord(board.PartidaTexto());
    game.promotions = PromotedPieces(board);
    game.moveTimes = board.MoveTimes();
    return game;
}

bool PlacedGame::DropLastMove(const TChessBrd &board) {
    if (moves.isEmpty())
        return false;
    const auto index = moves.size() - 1;
    const bool moverWhite = index % 2 == 0;
    const MoveSquares last = moves.takeLast();
    // The history keeps the position each move was made from: a pawn there made the last
    // move a promotion, whose piece goes back with it.
    const MoveInfo *played = board.MoveHistory(static_cast<int>(index / 2) + 1, moverWhite);
    const char piece =
        played && played->Position.size() == 64 ? played->Position[last.from - 1] : ' ';
    if (Promotes(piece, last.to) && !promotions.isEmpty())
        promotions.removeLast();
    if (!moveTimes.isEmpty())
        moveTimes.removeLast();
    return true;
}

void PlacedGame::PlayMovesOn(TChess &board) const {
    const char chosen = board.PromotionPiece();
    qsizetype nextPromotion = 0;
    for (const MoveSquares &move : moves) {
        // The board promotes to its promotion piece unless its promotion event says otherwise.
        if (Promotes(board.PieceAt(move.from), move.to))
            board.SetPromotionPiece(nextPromotion < promotions.size() ? promotions[nextPromotion++]
                                                                      : chosen);
        board.PlayMoveText(QtText(MoveTextOf(move.from, move.to)));
    }
    board.SetPromotionPiece(chosen);
}
