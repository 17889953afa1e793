/*
 * Turns piece letters and square numbers into Portuguese words for the screen and into
 * blank-separated .wav clip names for playback. One piece table feeds both the word lookup and the
 * clip-letter lookup, matched in either case, while the letter's case alone decides the colour.
 * Squares off the board, and letters outside the table, give empty text rather than an error.
 */
#include "spokenwords.h"

#include <cctype>

namespace {

/// Words and clip letters by piece, in one table so the two can never disagree.
struct PieceNames {
    // Stored in lower case; NamesOf lower-cases its argument first, so 'N' and 'n' both find the
    // knight.
    char letter;
    const char16_t *word;
    // The initial that PieceColourClip joins with "b.wav" or "p.wav".
    const char *clipLetter;
};

constexpr PieceNames Pieces[] = {
    {'p', u"peão", "p"},  {'r', u"torre", "t"}, {'n', u"cavalo", "c"},
    {'b', u"bispo", "b"}, {'q', u"dama", "d"},  {'k', u"rei", "r"},
};

const PieceNames *NamesOf(char letter) {
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which it does not accept.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const PieceNames &names : Pieces)
        if (names.letter == lower)
            return &names;
    // A blank, as an empty square holds, or any other letter outside the table ends here.
    return nullptr;
}

/// Rook and queen are feminine words in Portuguese.
bool IsFeminine(char letter) {
    // 'r' and 'q' are the rook and queen letters of the position text, checked in either case.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return lower == 'r' || lower == 'q';
}

/// Descriptive notation names each file by the piece that starts on it.
constexpr const char16_t *FileClips[] = {
    u"torre.wav da.wav dama.wav",
    u"cavalo.wav da.wav dama.wav",
    u"bispo.wav da.wav dama.wav",
    u"dama.wav",
    u"rei.wav",
    u"bispo.wav do.wav rei.wav",
    u"cavalo.wav do.wav rei.wav",
    u"torre.wav do.wav rei.wav",
};

} // namespace

QString PieceWord(char letter) {
    const PieceNames *names = NamesOf(letter);
    return names ? QString::fromUtf16(names->word) : QString();
}

QString PieceLetter(char letter) {
    const PieceNames *names = NamesOf(letter);
    return names ? QString::fromLatin1(names->clipLetter) : QString();
}

bool IsWhiteLetter(char letter) {
    // Upper-case letters (65 to 90) lie below 'a' (97), so they count as white; a blank (32)
    // counts as white too.
    return static_cast<unsigned char>(letter) < 'a';
}

QString SquareName(int sq) {
    if (!IsOnBoard(sq))
        return {};
    // File 5 and rank 1 give 'A' + 4, so "E1".
    return QString(QLatin1Char(static_cast<char>('A' + SquareFile(sq) - 1))) +
           QString::number(SquareRank(sq));
}

QString SquareClip(int sq) {
    return IsOnBoard(sq) ? SquareName(sq) + QStringLiteral(".wav") : QString();
}

QString PieceColourClip(char letter) {
    return PieceLetter(letter) +
           (IsWhiteLetter(letter) ? QStringLiteral("b.wav") : QStringLiteral("p.wav"));
}

QString PieceWithColourClips(char letter, int sq) {
    // A white queen on D1 gives "db.wav D1.wav"; other pieces take their word plus a masculine
    // colour, such as "cavalo.wav preto.wav F6.wav".
    if (IsFeminine(letter))
        return PieceColourClip(letter) + QLatin1Char(' ') + SquareClip(sq);
    return PieceWord(letter) + QStringLiteral(".wav ") +
           (IsWhiteLetter(letter) ? QStringLiteral("branco.wav ") : QStringLiteral("preto.wav ")) +
           SquareClip(sq);
}

QString TraditionalMove(char piece, int to) {
    if (!IsOnBoard(to))
        return {};
    // A black knight arriving on f6 has rank 9 - 6 = 3 and file 6, whose entry FileClips[5] is
    // "bispo.wav do.wav rei.wav".
    const int rank = IsWhiteLetter(piece) ? SquareRank(to) : 9 - SquareRank(to);
    return PieceWord(piece) + QStringLiteral(".wav ") + QString::number(rank) +
           QStringLiteral(".wav ") + QString::fromUtf16(FileClips[SquareFile(to) - 1]);
}

QString SquareInWords(char piece, int sq) {
    const QString word = PieceWord(piece);
    if (word.isEmpty())
        return SquareName(sq) + QStringLiteral(" vazia");
    const bool feminine = IsFeminine(piece);
    // The colour adjective agrees with the piece word's gender: "torre preta", "peão branco".
    const char *colour =
        IsWhiteLetter(piece) ? (feminine ? "branca" : "branco") : (feminine ? "preta" : "preto");
    return QStringLiteral("%1 %2 em %3").arg(word, QLatin1String(colour), SquareName(sq));
}

QString NothingReachedWords(char piece, int sq) {
    const QString square = SquareInWords(piece, sq);
    // The same empty-word test as SquareInWords separates the empty square from a piece that
    // reaches nothing.
    if (PieceWord(piece).isEmpty())
        return square + QStringLiteral(": nenhuma peça nesta casa");
    return square + QStringLiteral(" não alcança nenhuma peça");
}

QString SquareNotUnderstood(const QString &typed) {
    // Trimming makes text of blanks alone count as nothing typed.
    const QString shown = typed.trimmed();
    if (shown.isEmpty())
        return QStringLiteral("Digite a coluna e a fileira da casa, por exemplo D5.");
    return QStringLiteral("Casa não entendida: %1. Digite a coluna e a fileira, por exemplo D5.")
        .arg(shown);
}

QString MoveTextInWords(const QString &moveText) {
    QString words = moveText;
    // The copy is needed because remove changes the string in place; every ".wav" goes, not just
    // the first.
    return words.remove(QStringLiteral(".wav"));
}
