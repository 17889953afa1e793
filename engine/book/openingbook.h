#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One opening of the book: its name and its move lines in book order. A move line holds
/// White's move, a blank and Black's reply ("E2E4 E7E5"); the last one may hold White's move
/// alone ("C2C3").
struct BookOpening {
    QString name;
    QStringList moveLines;
};

/// The named openings the computer may follow at the start of a game.
class OpeningBook {
public:
    /// The book holds no more openings than this; later ones in a text are ignored.
    static constexpr qsizetype MaxOpenings = 1000;

    /// Reads a book text: a line beginning with "*" starts an opening named by the rest of
    /// the line, every other non-empty line is a move line of the opening started last, and
    /// lines before the first opening are ignored. Lines may end in LF or CR LF.
    static OpeningBook FromText(const QString &text);

    /// The book built into the program; empty if the built-in text cannot be read.
    static OpeningBook BuiltIn();

    /// The openings in book order.
    const QList<BookOpening> &Openings() const { return m_openings; }

    /// How many openings the book holds.
    qsizetype Count() const { return m_openings.size(); }

    /// True when the game so far is a beginning of the opening at index (from 0). The record
    /// holds one line per move number as the board writes it ("E2E4 E7E5", the last line
    /// possibly White's move alone). A record line agrees with the opening's line when White's
    /// moves are equal and either Black's moves are equal or the record line has none yet.
    /// An empty record is a beginning of every opening.
    bool Matches(qsizetype index, const QStringList &record) const;

private:
    QList<BookOpening> m_openings;
};

/// Word number n (from 0) of a line whose words are separated by single blanks; a missing
/// word is the empty text.
QString BookWord(const QString &line, int n);
