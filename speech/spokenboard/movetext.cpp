/*
 * Turns typed move and square text into squares, checking each letter and digit before SquareAt is
 * called.
 */
#include "movetext.h"

namespace {

/// The square named by a file letter and a rank digit, or None.
Square SquareOf(QChar file, QChar rank) {
    const char16_t f = file.toUpper().unicode();
    const char16_t r = rank.unicode();
    // Upper-casing first lets "e" and "E" both pass; "e2" then gives SquareAt(5, 2).
    if (f < u'A' || f > u'H' || r < u'1' || r > u'8')
        return None;
    return SquareAt(f - u'A' + 1, r - u'0');
}

} // namespace

std::optional<MoveSquares> ParseMoveText(const QString &text) {
    QString kept;
    // Drops spaces, tabs and control characters, so " e2 e4" still leaves four characters.
    for (QChar c : text)
        if (c.unicode() > 32)
            kept.append(c);
    if (kept.size() != 4)
        return std::nullopt;
    const MoveSquares move{SquareOf(kept[0], kept[1]), SquareOf(kept[2], kept[3])};
    if (move.from == None || move.to == None)
        return std::nullopt;
    return move;
}

Square ParseSquareText(const QString &text) {
    // Nothing is dropped here, so " d5" is refused.
    if (text.size() != 2)
        return None;
    return SquareOf(text[0], text[1]);
}
