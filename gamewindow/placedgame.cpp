#include "placedgame.h"

namespace {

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
