/*
 * Maps squares 1 to 64 to one letter each and back, and uses those letters to encode a whole
 * position.
 */
#include "squarealphabet.h"

#include "spokenwords.h"

const QString SquareAlphabet =
    QStringLiteral("0123456789abcdefghijklmnopqrstuvxwyzABCDEFGHIJKLMNOPQRSTUVXWYZ\\.)(");

QChar SquareLetter(int square) {
    if (square < 1 || square > 64)
        return QLatin1Char(' ');
    return SquareAlphabet.at(square - 1);
}

int SquareOfLetter(QChar letter) {
    const int square = static_cast<int>(SquareAlphabet.indexOf(letter)) + 1;
    // An unknown letter gives indexOf -1, hence 0; letters past the 64th give 65 or 66 and also
    // become 0.
    return square <= 64 ? square : 0;
}

QString EncodePosition(const std::string &position) {
    static const char pieceOrder[] = "rnbqkpPRNBQK";
    QString encoded;
    // Emits twelve groups in pieceOrder's order, each holding the letters of that piece's squares
    // and closed by "#"; a missing piece leaves a bare "#", and a 'k' at index 4 adds square 5's
    // letter to the fifth group.
    for (const char *piece = pieceOrder; *piece; ++piece) {
        for (std::size_t i = 0; i < position.size() && i < 64; ++i)
            if (position[i] == *piece)
                encoded += SquareLetter(static_cast<int>(i) + 1);
        encoded += QLatin1Char('#');
    }
    return encoded;
}

SquarePair DecodeSquarePair(const QString &text) {
    if (text.size() < 2)
        return {};
    return {SquareOfLetter(text.at(0)), SquareOfLetter(text.at(1))};
}

QString MoveTextOf(int from, int to) {
    if (from < 1 || from > 64 || to < 1 || to > 64)
        return {};
    return SquareName(from) + SquareName(to);
}
