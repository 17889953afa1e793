#pragma once

#include "puzzlerating.h"

#include <QMap>
#include <optional>
#include <string>

/// A puzzle record held in memory, for the trainer's and the streak's tests.
class MemoryRecord : public PuzzleRecord {
public:
    Glicko2::Rating Rating() const override { return rating; }
    std::optional<bool> Outcome(const std::string &id) const override {
        return outcomes.contains(id) ? std::optional<bool>(outcomes.value(id)) : std::nullopt;
    }
    void Keep(const std::string &id, bool solved, const Glicko2::Rating &after) override {
        outcomes.insert(id, solved);
        rating = after;
    }
    Glicko2::Rating rating;
    QMap<std::string, bool> outcomes;
};
