#pragma once

#include "chessbrd.h"
#include "gametextfile.h"
#include "movetext.h"
#include "pgngame.h"

#include <QList>
#include <QStringList>
#include <optional>

class TChess;

/// A game to put on the board in one go: a game file opened, a PGN game imported, or the
/// game on the board seen again from its start.
struct PlacedGame {
    bool playerBlack = false;
    /// The position the game began from; none for a new game from the board's start
    /// position, with its greeting.
    std::optional<BoardState> start;
    /// The moves, White's first, played in order; one that is not legal is left out.
    QList<MoveSquares> moves;
    /// The pieces the pawns become, in the order of the promotions (the board's own choice
    /// once they run out).
    QList<char> promotions;
    QList<qint64> moveTimes; ///< the time each move took, in ms
    /// The position the game stands in when its moves may not reach it (a game file keeps
    /// no promoted pieces), with the side to move.
    std::optional<std::pair<std::string, bool>> finalPosition;

    /// The moves of a game record ("E2E4 E7E5" a line, White's move then Black's).
    static QList<MoveSquares> MovesOfRecord(const QStringList &lines);
    /// A game written by "Salvar...", from the initial position.
    static PlacedGame OfGameText(const GameText &game);
    /// An imported game. The player keeps their colour (`playerBlack`) unless the game names
    /// them (`ownName`) as one of its players.
    static PlacedGame OfPgn(const PgnGame &game, const std::string &ownName, bool playerBlack);
    /// The game on `board`, played from the start position: its moves, the pieces its pawns
    /// became and the time each move took.
    static PlacedGame OfBoard(const TChess &board);

    /// Leaves out the last move, as taking it back does: the piece its pawn became and its
    /// time go with it. `board` is the board the game was read from (OfBoard), whose history
    /// tells whether that move promoted. False when there is no move.
    bool DropLastMove(const TChessBrd &board);
    /// Plays the moves on `board` from the position it stands in, each pawn that reaches its
    /// last rank becoming the next of `promotions` (the board's own choice once they run
    /// out). The board's choice for later promotions is left as it was.
    void PlayMovesOn(TChess &board) const;
};
