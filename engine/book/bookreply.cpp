/*
 * Chooses the computer's next move from the opening book in three stages: any opening for its
 * first move as White, an opening that starts with White's first move for its first reply as
 * Black, and otherwise an opening that the record so far begins. Every stage collects candidate
 * indices and lets Pick choose among them by the tick. An empty reply move tells the caller to
 * search instead.
 */
#include "bookreply.h"

#include <QList>

namespace {

/// The candidate that the tick picks; candidates must not be empty.
const BookOpening &Pick(const OpeningBook &book, const QList<qsizetype> &candidates, quint32 tick) {
    // The addition is done in 64 bits, so the largest tick does not wrap to 0. For example, tick 6
    // with 4 candidates gives 7 % 4 = 3, the fourth candidate.
    const auto chosen = (static_cast<quint64>(tick) + 1) % static_cast<quint64>(candidates.size());
    return book.Openings()[candidates[static_cast<qsizetype>(chosen)]];
}

/// Openings whose first line starts with White's move.
QList<qsizetype> OpeningsStartingWith(const OpeningBook &book, const QString &whiteMove) {
    QList<qsizetype> found;
    for (qsizetype i = 0; i < book.Count(); ++i) {
        const QStringList &lines = book.Openings()[i].moveLines;
        // Word 0 of an opening's first line is its first White move.
        if (!lines.isEmpty() && BookWord(lines.first(), 0) == whiteMove)
            found.append(i);
    }
    return found;
}

QList<qsizetype> OpeningsMatching(const OpeningBook &book, const QStringList &record) {
    QList<qsizetype> found;
    for (qsizetype i = 0; i < book.Count(); ++i)
        if (book.Matches(i, record))
            found.append(i);
    return found;
}

} // namespace

BookReply ChooseBookReply(const OpeningBook &book, const BookGame &game, quint32 tick) {
    BookReply reply;
    // An empty book gives no opening name and no move.
    if (book.Count() == 0)
        return reply;

    if (game.computerWhite && game.whiteMoves == 0) {
        QList<qsizetype> all;
        for (qsizetype i = 0; i < book.Count(); ++i)
            all.append(i);
        const BookOpening &opening = Pick(book, all, tick);
        reply.openingName = opening.name;
        // value(0) yields an empty line, and therefore an empty move, for an opening that has no
        // move lines.
        reply.move = BookWord(opening.moveLines.value(0), 0);
        return reply;
    }

    // This stage needs White's first move to be known.
    if (!game.computerWhite && game.blackMoves == 0 && !game.lastWhiteMove.isEmpty()) {
        const QList<qsizetype> candidates = OpeningsStartingWith(book, game.lastWhiteMove);
        if (!candidates.isEmpty()) {
            const BookOpening &opening = Pick(book, candidates, tick);
            reply.openingName = opening.name;
            reply.move = BookWord(opening.moveLines.first(), 1);
            // An opening whose first line holds White's move alone has no reply; the search then
            // falls through to general matching.
            if (!reply.move.isEmpty())
                return reply;
        }
    }

    // Past the limit the reply stays empty and the engine answers.
    if (game.whiteMoves >= BookWhiteMoveLimit)
        return reply;
    const QList<qsizetype> candidates = OpeningsMatching(book, game.record);
    if (candidates.isEmpty())
        return reply;
    const BookOpening &opening = Pick(book, candidates, tick);
    reply.openingName = opening.name;
    const qsizetype played = game.record.size();
    if (game.computerWhite) {
        // White's next move opens the line after the record's last one.
        if (opening.moveLines.size() > played)
            reply.move = BookWord(opening.moveLines[played], 0);
    } else if (played > 0) {
        // Black's reply completes the record's last line.
        reply.move = BookWord(opening.moveLines[played - 1], 1);
    }
    return reply;
}
