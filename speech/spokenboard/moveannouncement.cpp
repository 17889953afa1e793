/*
 * Turns one move into a SpokenMove, the text for the screen and the sequence of clips.
 * DescribeMove tries its cases in a fixed order: a capture, then a castling king move through
 * DescribeCastling, then a plain move said in the chosen TModeSpeak. DescribePromotion gives the
 * words a promoting pawn adds after its move.
 */
#include "moveannouncement.h"

#include "spokenwords.h"

namespace {

/// The text and clips of a castling king move, or nothing when the move is not castling.
bool DescribeCastling(char moved, Square from, Square to, SpokenMove &move) {
    if (moved != 'K' && moved != 'k')
        return false;
    // The two square names joined, so "E1" and "G1" give "E1G1", which is then matched against the
    // four castling king moves.
    const QString squares = SquareName(from) + SquareName(to);
    if (squares == QLatin1String("E1G1"))
        move = {QStringLiteral("O-O Branco"), QStringLiteral("roque.wav branco.wav")};
    else if (squares == QLatin1String("E8G8"))
        move = {QStringLiteral("O-O preto"), QStringLiteral("roque.wav preto.wav")};
    else if (squares == QLatin1String("E1C1"))
        move = {QStringLiteral("O--O branco"), QStringLiteral("longroque.wav branco.wav")};
    else if (squares == QLatin1String("E8C8"))
        move = {QStringLiteral("O--O preto"), QStringLiteral("longroque.wav preto.wav")};
    else
        return false;
    return true;
}

} // namespace

SpokenMove DescribeMove(char moved, char captured, Square from, Square to, TModeSpeak mode) {
    const bool white = IsWhiteLetter(moved);
    SpokenMove move;
    move.text = PieceWord(moved) + (white ? QStringLiteral(" branco") : QStringLiteral(" preto"));
    move.clips = PieceColourClip(moved);

    // Tested before castling and before the mode, so a capture is never said as castling and gives
    // the same clips in every mode.
    if (captured != ' ') {
        move.text += QStringLiteral(" tomou ") + PieceWord(captured);
        // The colour suffix is chosen by the mover's colour, because the captured piece belongs to
        // the other side.
        move.clips += QStringLiteral(" tomou.wav ") + PieceLetter(captured) +
                      (white ? QStringLiteral("p.wav ") : QStringLiteral("b.wav ")) +
                      SquareClip(to);
        return move;
    }
    if (DescribeCastling(moved, from, to, move))
        return move;

    move.text +=
        QStringLiteral(" de ") + SquareClip(from) + QStringLiteral(" até ") + SquareClip(to);
    switch (mode) {
    case modoalgebricosimplificado:
        move.clips += QLatin1Char(' ') + SquareClip(to);
        break;
    case modotradicional:
        // Replaces the clips outright, so the piece-and-colour clip set above is dropped in this
        // mode.
        move.clips = TraditionalMove(moved, to);
        break;
    case modoalgebrico:
    // Any mode value not listed is said like full algebraic.
    default:
        move.clips += QStringLiteral(" de.wav ") + SquareClip(from) + QStringLiteral(" até.wav ") +
                      SquareClip(to);
        break;
    }
    return move;
}

SpokenMove DescribePromotion(char piece) {
    return {QStringLiteral("promovido a ") + PieceWord(piece),
            QStringLiteral("promook.wav ") + PieceColourClip(piece)};
}
