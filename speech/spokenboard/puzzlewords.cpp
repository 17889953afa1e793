/*
 * Builds every sentence of a tactics puzzle from the PuzzleWord table. A move is told through
 * DescribeMove's screen text in full algebraic mode, which is then reshaped: castling becomes a
 * table sentence, queens and rooks get the feminine colour word, and a promotion adds
 * DescribePromotion's text. The other functions fill table entries with the position, hints,
 * themes and counts.
 */
#include "puzzlewords.h"

#include "moveannouncement.h"
#include "positionwords.h"
#include "puzzleset.h"
#include "spokenwords.h"

#include <QStringList>
#include <algorithm>

namespace {

char At(const BoardState &state, Square sq) {
    // Squares are numbered from 1, so square 1 is the first letter of the position text.
    return state.position[static_cast<std::size_t>(sq - 1)];
}

/// An en passant capture takes nothing on the square the pawn goes to, and is told as the
/// board tells it: a pawn's move to an empty square.
char CapturedOn(const BoardState &before, const BoardMove &move) {
    // For en passant the destination is still blank before the move, so DescribeMove tells it as a
    // plain pawn move.
    return At(before, move.to);
}

} // namespace

QString PuzzleText(PuzzleWord word) {
    return QString::fromUtf8(PuzzleWordTexts[static_cast<int>(word)]);
}

QString PuzzleMoveWords(const BoardState &before, const BoardMove &move) {
    const char piece = At(before, move.from);
    // The piece is read from the position before the move, so a promoting pawn is still passed as
    // a pawn, as DescribeMove expects.
    const SpokenMove spoken =
        DescribeMove(piece, CapturedOn(before, move), move.from, move.to, modoalgebrico);
    const QString sides = before.whiteToMove ? QStringLiteral("brancas") : QStringLiteral("pretas");
    // The board's record writes castling as "O-O Branco" and "O--O preto"; a sentence says it.
    if (spoken.text.startsWith(QLatin1String("O--O")))
        return PuzzleText(PuzzleWord::CastleLong).arg(sides);
    if (spoken.text.startsWith(QLatin1String("O-O")))
        return PuzzleText(PuzzleWord::CastleShort).arg(sides);
    QString words = MoveTextInWords(spoken.text);
    // The colour agrees with the piece, as the position's words say it ("torre preta").
    if (piece == 'Q' || piece == 'q' || piece == 'R' || piece == 'r') {
        // The colour word starts after the first space. In "torre preto de ..." it starts at 6,
        // and index 10, the last letter of "preto", becomes "a".
        const qsizetype colour = words.indexOf(QLatin1Char(' ')) + 1;
        if (words.mid(colour, 6) == QLatin1String("branco"))
            words[colour + 5] = QLatin1Char('a');
        else if (words.mid(colour, 5) == QLatin1String("preto"))
            words[colour + 4] = QLatin1Char('a');
    }
    if (move.promotion != 0) {
        // For White the lower-case promotion letter is shifted to upper case, while for Black it
        // is used as it is, giving DescribePromotion a letter in its colour's case.
        const char promoted =
            before.whiteToMove ? static_cast<char>(move.promotion - 'a' + 'A') : move.promotion;
        words += QStringLiteral(", ") + DescribePromotion(promoted).text;
    }
    return words;
}

QString PuzzleStartWords(const BoardState &beforeLastMove, const BoardMove &lastMove,
                         const BoardState &position) {
    // The last move belongs to the side to move in the position before it, not in the puzzle
    // position.
    const PuzzleWord last =
        beforeLastMove.whiteToMove ? PuzzleWord::LastMoveWhite : PuzzleWord::LastMoveBlack;
    return PositionInWords(position.position, position.whiteToMove) + QLatin1Char(' ') +
           PuzzleText(last).arg(PuzzleMoveWords(beforeLastMove, lastMove)) + QLatin1Char(' ') +
           PuzzleText(PuzzleWord::YourTurn);
}

QString WrongMoveWords(WrongMoveReason reason) {
    QString words = PuzzleText(PuzzleWord::Wrong);
    switch (reason) {
    case WrongMoveReason::None:
        break;
    case WrongMoveReason::AllowsMate:
        words += QLatin1Char(' ') + PuzzleText(PuzzleWord::ReasonAllowsMate);
        break;
    case WrongMoveReason::NotCheck:
        words += QLatin1Char(' ') + PuzzleText(PuzzleWord::ReasonNotCheck);
        break;
    case WrongMoveReason::NotMate:
        words += QLatin1Char(' ') + PuzzleText(PuzzleWord::ReasonNotMate);
        break;
    case WrongMoveReason::LosesQueen:
        words += QLatin1Char(' ') + PuzzleText(PuzzleWord::ReasonLosesQueen);
        break;
    }
    return words + QLatin1Char(' ') + PuzzleText(PuzzleWord::TryAgain);
}

QString HintPieceWords(const BoardState &position, Square from) {
    return PuzzleText(PuzzleWord::HintPiece).arg(SquareInWords(At(position, from), from));
}

QString HintSquareWords(Square to) {
    return PuzzleText(PuzzleWord::HintSquare).arg(SquareName(to));
}

QString SolutionWords(const std::vector<BoardState> &positions, const std::vector<BoardMove> &moves,
                      std::size_t first) {
    QStringList words;
    // positions[i] is the position that moves[i] is played from. The loop stops at the shorter
    // list, and a first index past either end gives the Solution entry with an empty list.
    for (std::size_t i = first; i < moves.size() && i < positions.size(); ++i)
        words.append(PuzzleMoveWords(positions[i], moves[i]));
    return PuzzleText(PuzzleWord::Solution).arg(words.join(QStringLiteral(", ")));
}

QString ThemeWord(const std::string &theme) {
    // The table lists the themes in the order of the file's theme words.
    const std::vector<std::string> &names = PuzzleThemeNames();
    const auto known = std::find(names.begin(), names.end(), theme);
    if (known == names.end())
        return {};
    // The theme entries lie in a row from ThememateIn1, in the order of PuzzleThemeNames, so a
    // name's index is its offset from that entry.
    const int first = static_cast<int>(PuzzleWord::ThememateIn1);
    return PuzzleText(static_cast<PuzzleWord>(first + (known - names.begin())));
}

QString ThemesWords(const std::vector<std::string> &themes) {
    QStringList words;
    for (const std::string &theme : themes)
        if (const QString word = ThemeWord(theme); !word.isEmpty())
            words.append(word);
    // Also reached when every theme given is unknown, since unknown themes were dropped.
    if (words.isEmpty())
        return PuzzleText(PuzzleWord::NoThemes);
    return PuzzleText(PuzzleWord::Themes).arg(words.join(QStringLiteral(", ")));
}

QString SolvedCountWords(int count) {
    if (count == 0)
        return PuzzleText(PuzzleWord::SolvedNone);
    if (count == 1)
        return PuzzleText(PuzzleWord::SolvedOne);
    return PuzzleText(PuzzleWord::SolvedMany).arg(count);
}

QString StreakEndWords(int count, int bestBefore) {
    const QString ended = PuzzleText(PuzzleWord::StreakEnded).arg(SolvedCountWords(count));
    // A count above the best is a new record even when the best was 0. An equal or lower count is
    // not, and then the old best is told only when it is above zero.
    if (count > bestBefore)
        return ended + QLatin1Char(' ') + PuzzleText(PuzzleWord::StreakNewBest);
    if (bestBefore > 0)
        return ended + QLatin1Char(' ') +
               PuzzleText(PuzzleWord::StreakBest).arg(SolvedCountWords(bestBefore));
    return ended;
}

QString BigMistakeCountWords(int count) {
    // Every count but 1, zero included, uses the plural entry with the number.
    return count == 1 ? PuzzleText(PuzzleWord::BigMistakeOne)
                      : PuzzleText(PuzzleWord::BigMistakeMany).arg(count);
}
