/*
 * Builds the opening book from a text of "*name" headers followed by move lines, loaded from the
 * built-in resource or from any text given. It also tests whether a game record is a beginning of
 * an opening, and reads the blank-separated words of a line.
 */
#include "openingbook.h"

#include "textfields.h"

#include <QFile>

OpeningBook OpeningBook::FromText(const QString &text) {
    OpeningBook book;
    // Splitting at LF leaves a CR at the end of CR LF lines; it is chopped before the line is
    // tested.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            // Reaching the limit stops reading altogether, so the move lines of ignored openings
            // are dropped as well.
            if (book.m_openings.size() == MaxOpenings)
                break;
            book.m_openings.append(BookOpening{line.mid(1), {}});
        } else if (!book.m_openings.isEmpty()) {
            book.m_openings.last().moveLines.append(line);
        }
    }
    return book;
}

OpeningBook OpeningBook::BuiltIn() {
    QFile file(QStringLiteral(":/book/saidas.txt"));
    // A resource that cannot be opened gives an empty book, which ChooseBookReply answers with no
    // move.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromText(QString::fromUtf8(file.readAll()));
}

bool OpeningBook::Matches(qsizetype index, const QStringList &record) const {
    if (index < 0 || index >= m_openings.size())
        return false;
    const QStringList &lines = m_openings[index].moveLines;
    // A record longer than the opening cannot be a beginning of it.
    if (lines.size() < record.size())
        return false;
    for (qsizetype k = 0; k < record.size(); ++k) {
        const QString black = BookWord(record[k], 1);
        if (BookWord(record[k], 0) != BookWord(lines[k], 0))
            return false;
        // A record line holding White's move alone agrees with any Black reply in the book.
        if (!black.isEmpty() && black != BookWord(lines[k], 1))
            return false;
    }
    return true;
}

QString BookWord(const QString &line, int n) {
    // Two blanks in a row make an empty word.
    return GetField(line, QLatin1Char(' '), n);
}
