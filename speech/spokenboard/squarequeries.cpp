/*
 * Answers questions about a position held as one letter per square, index 0 for square 1 and a
 * blank for an empty square. LetterAt is the only reader: off-board squares and squares past the
 * string's end both read as blank, so a short string acts as an empty tail. SeenFrom lists what
 * one piece reaches by stepping with Neighbour or SquareAt, and PiecesSeeing turns this around by
 * asking every other piece whether it reaches the target. The clip and search functions build on
 * these.
 */
#include "squarequeries.h"

#include "spokenwords.h"

#include <cctype>

namespace {

char LetterAt(const std::string &position, int sq) {
    // Squares count from 1, so a string of length n covers squares 1 to n.
    if (!IsOnBoard(sq) || static_cast<std::size_t>(sq) > position.size())
        return ' ';
    return position[static_cast<std::size_t>(sq) - 1];
}

/// The first occupied square in a direction, or None.
Square FirstPiece(const std::string &position, int sq, Direction direction) {
    // The walk ends at the first non-blank square or when Neighbour returns None at the edge.
    for (Square next = Neighbour(sq, direction); next != None; next = Neighbour(next, direction))
        if (LetterAt(position, next) != ' ')
            return next;
    return None;
}

void AddIfOccupied(const std::string &position, Square sq, QList<Square> &found) {
    // Skipping None lets callers pass a step off the board without checking it.
    if (sq != None && LetterAt(position, sq) != ' ')
        found.append(sq);
}

void AddFirstPieces(const std::string &position, int sq, std::initializer_list<Direction> ways,
                    QList<Square> &found) {
    for (Direction way : ways)
        AddIfOccupied(position, FirstPiece(position, sq, way), found);
}

} // namespace

QString DescribeSquare(const std::string &position, int sq, bool speakColour) {
    const char letter = LetterAt(position, sq);
    if (letter != ' ')
        return PieceColourClip(letter) + QLatin1Char(' ') + SquareClip(sq) + QLatin1Char(' ');
    QString clips = SquareClip(sq) + QLatin1Char(' ');
    if (speakColour)
        clips += IsLightSquare(sq) ? QStringLiteral("branco.wav ") : QStringLiteral("preto.wav ");
    return clips + QLatin1Char(' ');
}

QList<Square> OccupiedOnLine(const std::string &position, int sq, Direction direction) {
    QList<Square> found;
    // Unlike FirstPiece, the walk goes on past pieces to the edge.
    for (Square next = Neighbour(sq, direction); next != None; next = Neighbour(next, direction))
        AddIfOccupied(position, next, found);
    return found;
}

QList<Square> SeenFrom(const std::string &position, int sq) {
    using enum Direction;
    QList<Square> found;
    // The letter is matched exactly, so pawn captures depend on colour; a blank or unknown letter
    // falls to default and reaches nothing.
    switch (LetterAt(position, sq)) {
    case 'P':
        AddIfOccupied(position, Neighbour(sq, UpLeft), found);
        AddIfOccupied(position, Neighbour(sq, UpRight), found);
        break;
    case 'p':
        AddIfOccupied(position, Neighbour(sq, DownRight), found);
        AddIfOccupied(position, Neighbour(sq, DownLeft), found);
        break;
    case 'R':
    case 'r':
        AddFirstPieces(position, sq, {Up, Left, Down, Right}, found);
        break;
    case 'B':
    case 'b':
        AddFirstPieces(position, sq, {UpLeft, UpRight, DownLeft, DownRight}, found);
        break;
    case 'Q':
    case 'q':
        AddFirstPieces(position, sq, {Up, UpLeft, UpRight, Left, DownLeft, Down, DownRight, Right},
                       found);
        break;
    case 'K':
    case 'k':
        // A king guards the squares next to it: it defends its pieces there and attacks the
        // opponent's, as much as any other piece does.
        for (Direction way : {Up, UpLeft, UpRight, Left, DownLeft, Down, DownRight, Right})
            AddIfOccupied(position, Neighbour(sq, way), found);
        break;
    case 'N':
    case 'n': {
        // Two up one left, two up one right, one up two left, one down two left, two down one
        // left, two down one right, one down two right, one up two right.
        static constexpr int jumps[8][2] = {{-1, 2},  {1, 2},  {-2, 1}, {-2, -1},
                                            {-1, -2}, {1, -2}, {2, -1}, {2, 1}};
        // A knight on B1 (file 2, rank 1) with the jump {-1, 2} tries file 1 rank 3, which is A3.
        for (const auto &jump : jumps)
            AddIfOccupied(position, SquareAt(SquareFile(sq) + jump[0], SquareRank(sq) + jump[1]),
                          found);
        break;
    }
    default:
        break;
    }
    return found;
}

QList<Square> PiecesSeeing(const std::string &position, int target) {
    QList<Square> found;
    if (!IsOnBoard(target))
        return found;
    std::string board = position;
    // The padded copy can be indexed at target - 1 even when the caller's string is short, and the
    // caller's position is left unchanged.
    board.resize(64, ' ');
    if (board[static_cast<std::size_t>(target) - 1] == ' ')
        board[static_cast<std::size_t>(target) - 1] = 'P';
    for (int sq = 1; sq <= 64; ++sq)
        if (sq != target && LetterAt(board, sq) != ' ' && SeenFrom(board, sq).contains(target))
            found.append(static_cast<Square>(sq));
    return found;
}

QString PiecesSeeingClips(const std::string &position, int target) {
    QString clips;
    for (Square sq : PiecesSeeing(position, target))
        clips += PieceWithColourClips(position[sq - 1], sq) + QLatin1Char(' ');
    return clips;
}

Square FindLetter(const std::string &position, int sq, char letter) {
    // An off-board sq starts the search at square 1.
    const int start = IsOnBoard(sq) ? sq : 0;
    for (int step = 1; step <= 64; ++step) {
        // From start 64, step 1 gives square 1 and step 64 gives 64 itself, so the starting square
        // is tried last.
        const int candidate = (start + step - 1) % 64 + 1;
        if (LetterAt(position, candidate) == letter)
            return static_cast<Square>(candidate);
    }
    return None;
}
