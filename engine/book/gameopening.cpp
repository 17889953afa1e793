/*
 * Names the opening a finished or running game has played by checking every book opening against
 * the record. An opening whose moves the record holds completely competes for the name by its move
 * count. An opening the record only begins goes into the begun list. The book's own Matches
 * decides the "begins" case.
 */
#include "gameopening.h"

namespace {

/// The number of moves (of either side) an opening's lines hold.
int MoveCount(const BookOpening &opening) {
    int count = 0;
    for (const QString &line : opening.moveLines)
        count += !BookWord(line, 0).isEmpty() + !BookWord(line, 1).isEmpty();
    return count;
}

/// True when the record begins with every move of the opening.
bool PlayedWhole(const BookOpening &opening, const QStringList &record) {
    // A record with fewer lines than the opening cannot hold all of its moves.
    if (record.size() < opening.moveLines.size())
        return false;
    for (qsizetype k = 0; k < opening.moveLines.size(); ++k) {
        const QString &line = opening.moveLines[k];
        if (BookWord(record[k], 0) != BookWord(line, 0))
            return false;
        const QString reply = BookWord(line, 1);
        // An opening line that holds White's move alone leaves Black's move in the record
        // unchecked.
        if (!reply.isEmpty() && BookWord(record[k], 1) != reply)
            return false;
    }
    return true;
}

} // namespace

GameOpening OpeningOfGame(const OpeningBook &book, const QStringList &record) {
    GameOpening opening;
    int longest = 0;
    for (qsizetype i = 0; i < book.Count(); ++i) {
        const BookOpening &candidate = book.Openings()[i];
        if (PlayedWhole(candidate, record)) {
            // The strict comparison keeps the first opening in book order when two are equally
            // long.
            if (MoveCount(candidate) > longest) {
                longest = MoveCount(candidate);
                opening.name = candidate.name;
            }
        } else if (!record.isEmpty() && book.Matches(i, record) &&
                   !opening.begun.contains(candidate.name)) {
            opening.begun.append(candidate.name);
        }
    }
    return opening;
}
