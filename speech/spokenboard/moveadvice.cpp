#include "moveadvice.h"

#include "spokenwords.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

/// The pieces that count when said as what a move attacks or defends, most valuable first.
int PieceValue(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'q':
        return 9;
    case 'r':
        return 5;
    case 'b':
    case 'n':
        return 3;
    case 'p':
        return 1;
    default:
        return 0;
    }
}

/// "a torre em A8": the article agrees with the piece word ("o peão", "o bispo").
QString PieceOnSquare(char letter, int sq) {
    const QString word = PieceWord(letter);
    const bool feminine = word == QStringLiteral("torre") || word == QStringLiteral("dama");
    return (feminine ? QStringLiteral("a ") : QStringLiteral("o ")) + word +
           QStringLiteral(" em ") + SquareName(sq);
}

/// A scratch board in the state, as a game of its own.
void Load(TChessBrd &board, const BoardState &state) {
    board.SetState(state);
    board.ClearHistory();
}

/// Could the piece on `from` take on `target` if it were its side's turn? The target is made
/// an enemy piece first, so that this also tells whether it defends a piece of its own.
bool Reaches(const BoardState &after, int from, int target) {
    BoardState probe = after;
    const char mover = probe.position[from - 1];
    char &other = probe.position[target - 1];
    const bool moverWhite = IsWhiteLetter(mover);
    if (IsWhiteLetter(other) == moverWhite)
        other = static_cast<char>(moverWhite ? std::tolower(static_cast<unsigned char>(other))
                                             : std::toupper(static_cast<unsigned char>(other)));
    probe.whiteToMove = moverWhite;
    probe.enPassant = None;
    TChessBrd board;
    Load(board, probe);
    return board.IsLegalMove(from, target);
}

/// Is the piece on `target` attacked by the side to move of `state`?
bool Threatened(const BoardState &state, int target) {
    TChessBrd board;
    Load(board, state);
    for (int sq = 1; sq <= 64; ++sq)
        if (board.PieceColor(sq) == (state.whiteToMove ? 1 : 0) && board.IsLegalMove(sq, target))
            return true;
    return false;
}

/// The squares of the pieces of one colour, most valuable first (kings left out).
std::vector<int> PiecesOf(const BoardState &state, bool white) {
    std::vector<int> squares;
    for (int sq = 1; sq <= 64; ++sq) {
        const char c = state.position[sq - 1];
        if (c != ' ' && IsWhiteLetter(c) == white && PieceValue(c) > 0)
            squares.push_back(sq);
    }
    std::stable_sort(squares.begin(), squares.end(), [&state](int a, int b) {
        return PieceValue(state.position[a - 1]) > PieceValue(state.position[b - 1]);
    });
    return squares;
}

/// A scratch board in the state when the move is legal there, else nullptr.
std::unique_ptr<TChessBrd> BoardForMove(const BoardState &state, Square from, Square to) {
    auto board = std::make_unique<TChessBrd>();
    Load(*board, state);
    if (!board->IsLegalMove(from, to))
        return nullptr;
    return board;
}

} // namespace

QString SuggestedMoveWords(const BoardState &state, Square from, Square to) {
    const std::unique_ptr<TChessBrd> scratch = BoardForMove(state, from, to);
    if (!scratch)
        return {};
    const TChessBrd &board = *scratch;
    const char piece = board.PieceAt(from);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    if (lower == 'k' && std::abs(SquareFile(to) - SquareFile(from)) == 2)
        return SquareFile(to) == 7 ? QStringLiteral("roque pequeno")
                                   : QStringLiteral("roque grande");
    QString words = PieceWord(piece) + QStringLiteral(" de ") + SquareName(from);
    const char taken = board.PieceAt(to);
    const bool enPassant = lower == 'p' && to == board.EnPassant();
    if (taken != ' ' || enPassant)
        words += QStringLiteral(" toma ") + PieceWord(enPassant ? 'p' : taken) +
                 QStringLiteral(" em ") + SquareName(to);
    else
        words += QStringLiteral(" para ") + SquareName(to);
    if (lower == 'p' && (SquareRank(to) == 8 || SquareRank(to) == 1))
        words += QStringLiteral(" e vira ") + PieceWord(board.PromotionPiece());
    return words;
}

QString MoveReasonWords(const BoardState &state, Square from, Square to) {
    const std::unique_ptr<TChessBrd> scratch = BoardForMove(state, from, to);
    if (!scratch)
        return {};
    TChessBrd &board = *scratch;
    const char taken = board.PieceAt(to);
    const bool moverWhite = state.whiteToMove;
    board.PerformMove(from, to);
    const BoardState after = board.State();
    const bool check =
        moverWhite ? board.BlackInCheckAfter(None, None) : board.WhiteInCheckAfter(None, None);
    if (check && !board.SideToMoveHasMove())
        return QStringLiteral("dá xeque-mate");

    QStringList parts;
    if (check)
        parts << QStringLiteral("dá xeque");
    if (taken != ' ')
        parts << QStringLiteral("ganha ") + PieceOnSquare(taken, to);
    QStringList attacked;
    for (int sq : PiecesOf(after, !moverWhite))
        if (attacked.size() < 2 && Reaches(after, to, sq))
            attacked << PieceOnSquare(after.position[sq - 1], sq);
    if (!attacked.isEmpty())
        parts << QStringLiteral("ataca ") + attacked.join(QStringLiteral(" e "));
    if (parts.isEmpty()) {
        // A piece of its own that the other side attacks and this move now protects.
        for (int sq : PiecesOf(after, moverWhite)) {
            if (sq != to && Threatened(after, sq) && Reaches(after, to, sq)) {
                parts << QStringLiteral("defende ") + PieceOnSquare(after.position[sq - 1], sq);
                break;
            }
        }
    }
    if (parts.isEmpty())
        return QStringLiteral("melhora a posição da peça");
    return parts.join(QStringLiteral(" e "));
}
