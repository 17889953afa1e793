#pragma once

#include "puzzlerating.h"

#include <QHash>
#include <QStringList>

class SettingsStore;

/// The puzzle rating and record kept in the settings store of this machine, no account
/// needed: "exercicios.rating" holds the rating, its deviation and volatility; and
/// "exercicios.registro" the outcomes, "id:1" solved and "id:0" failed, separated by commas.
class LocalPuzzleRecord : public PuzzleRecord {
public:
    /// The most outcomes kept; the oldest go first, so the setting stays small.
    static constexpr int MaxOutcomes = 5000;

    explicit LocalPuzzleRecord(SettingsStore &store);

    Glicko2::Rating Rating() const override { return m_rating; }
    std::optional<bool> Outcome(const std::string &puzzleId) const override;
    void Keep(const std::string &puzzleId, bool solved, const Glicko2::Rating &rating) override;

private:
    SettingsStore &m_store;
    Glicko2::Rating m_rating;
    QStringList m_order; ///< the ids in the order they were first kept
    QHash<QString, bool> m_outcomes;
};
