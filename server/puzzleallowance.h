#pragma once

#include "clock.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

/// How many requests of each kind each account may make of the puzzle record page in a minute:
/// more than anyone solves or gives up on, even quick puzzles in a row or a window sending the
/// outcomes it kept while the server was away, and more reads than any number of windows and
/// tabs make, yet few enough that a script cannot make the database work for it. Each kind has
/// a minute of its own, so that reading never costs an outcome its place. Kept in memory.
/// Thread-safe.
class PuzzleAllowance {
public:
    /// What a request does.
    enum class Kind {
        Outcome, ///< reports a puzzle's outcome (writes)
        Read,    ///< reads the standing
    };
    static constexpr int OutcomesPerMinute = 30;
    static constexpr int ReadsPerMinute = 60;
    static constexpr std::chrono::minutes Window{1};

    explicit PuzzleAllowance(const Clock &clock) : m_clock(clock) {}

    /// Counts one request of the account; false when it is past the minute's allowance of its
    /// kind (the request is then refused and not counted).
    bool Take(int account, Kind kind = Kind::Outcome);

    /// The requests of `kind` an account may make in a minute.
    static constexpr int PerMinute(Kind kind) {
        return kind == Kind::Read ? ReadsPerMinute : OutcomesPerMinute;
    }

private:
    struct Minute {
        std::chrono::steady_clock::time_point start;
        int requests = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<int, Kind> &key) const {
            return std::hash<int>()(key.first) * 2 + static_cast<std::size_t>(key.second);
        }
    };

    const Clock &m_clock;
    std::mutex m_mutex;
    std::unordered_map<std::pair<int, Kind>, Minute, KeyHash> m_minutes;
};
