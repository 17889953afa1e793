#pragma once

#include "chessbrd.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

/// The squares of a move the coach suggests.
struct CoachMove {
    Square from = None;
    Square to = None;
};

/// Looks for the best move of the side to move away from the window thread: with the outside
/// engine at full strength when a program is given, else (or when it fails) with our own
/// search to its full depth within the budget. One question at a time.
class MoveCoach {
public:
    using Done = std::function<void(std::optional<CoachMove>)>;

    /// The outside engine's program ("/usr/games/stockfish"), or empty for our own search.
    explicit MoveCoach(QString engineProgram = {});
    /// Waits for a running question; its answer is dropped.
    ~MoveCoach();
    MoveCoach(const MoveCoach &) = delete;
    MoveCoach &operator=(const MoveCoach &) = delete;

    /// Starts a question; done runs later on the thread of `context` (if it still exists)
    /// with the move, or nothing when the side to move has none. False, with nothing
    /// started, while an earlier question still runs.
    bool Suggest(const BoardState &state, const std::vector<BoardState> &earlier,
                 std::chrono::milliseconds budget, QObject *context, Done done);
    /// A question runs.
    bool Busy() const { return m_busy.load(); }

private:
    QString m_program;
    std::thread m_worker;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
};
