/*
 * Keeps the puzzle rating and each puzzle's outcome in the settings store. The constructor reads
 * both settings into memory once, Outcome answers from the hash, and each Keep updates memory and
 * then writes both settings again in full.
 */
#include "localpuzzlerecord.h"

#include "settingsstore.h"

#include <cmath>

namespace {

const QString RatingName = QStringLiteral("exercicios.rating");
const QString RecordName = QStringLiteral("exercicios.registro");

/// The stored rating, or a new player's when the text is missing or damaged.
Glicko2::Rating ParseRating(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return Glicko2::Unrated;
    bool ok[3] = {};
    const Glicko2::Rating rating{parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1]),
                                 parts[2].toDouble(&ok[2])};
    // Deviation must lie in (0, Unrated.deviation] and volatility in (0, 1); if any number fails
    // to parse or falls outside its range, Unrated is returned rather than a partly read rating.
    const bool sane = ok[0] && ok[1] && ok[2] && std::isfinite(rating.rating) &&
                      rating.deviation > 0 && rating.deviation <= Glicko2::Unrated.deviation &&
                      rating.volatility > 0 && rating.volatility < 1;
    return sane ? rating : Glicko2::Unrated;
}

} // namespace

LocalPuzzleRecord::LocalPuzzleRecord(SettingsStore &store)
    : m_store(store), m_rating(ParseRating(store.Value(RatingName))) {
    for (const QString &entry :
         store.Value(RecordName).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = entry.section(QLatin1Char(':'), 0, 0);
        // The outcome is everything after the first colon, so "id:1:x" gives "1:x" and the entry
        // is dropped.
        const QString outcome = entry.section(QLatin1Char(':'), 1);
        // A damaged entry is dropped; the others still count.
        if (id.isEmpty() || (outcome != QLatin1String("0") && outcome != QLatin1String("1")))
            continue;
        // An id listed twice keeps its first place in the order but takes the outcome of its last
        // entry.
        if (!m_outcomes.contains(id))
            m_order.append(id);
        m_outcomes.insert(id, outcome == QLatin1String("1"));
    }
}

std::optional<bool> LocalPuzzleRecord::Outcome(const std::string &puzzleId) const {
    const auto found = m_outcomes.constFind(QString::fromStdString(puzzleId));
    if (found == m_outcomes.constEnd())
        return std::nullopt;
    return *found;
}

void LocalPuzzleRecord::Keep(const std::string &puzzleIdText, bool solved,
                             const Glicko2::Rating &rating) {
    const QString puzzleId = QString::fromStdString(puzzleIdText);
    // A puzzle kept again keeps its old place in the order, so trimming drops ids by when they
    // were first kept, not by when they were last played.
    if (!m_outcomes.contains(puzzleId))
        m_order.append(puzzleId);
    m_outcomes.insert(puzzleId, solved);
    // Example: with 5000 ids kept, a new id makes 5001, and the oldest id leaves both the order
    // and the hash.
    while (m_order.size() > MaxOutcomes)
        m_outcomes.remove(m_order.takeFirst());
    m_rating = rating;
    QStringList entries;
    for (const QString &id : m_order)
        entries.append(id + (m_outcomes.value(id) ? QStringLiteral(":1") : QStringLiteral(":0")));
    m_store.SetValue(RecordName, entries.join(QLatin1Char(',')));
    // The numbers are stored rounded to 2, 2 and 6 decimals, so the next start reads these rounded
    // values.
    m_store.SetValue(RatingName, QStringLiteral("%1 %2 %3")
                                     .arg(rating.rating, 0, 'f', 2)
                                     .arg(rating.deviation, 0, 'f', 2)
                                     .arg(rating.volatility, 0, 'f', 6));
}
