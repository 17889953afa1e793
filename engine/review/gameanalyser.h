#pragma once

#include "enginesearch.h"
#include "externalengine.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

/// Analyses a game's positions on a thread of its own, so the window never waits for it:
/// with the outside engine when a program is given, else (or from its first failure) with
/// our own search at full depth. One analysis per object.
class GameAnalyser {
public:
    using Done = std::function<void(const std::vector<EngineAnswer> &judged)>;
    using Failed = std::function<void(const QString &why)>;

    /// The outside engine's program ("/usr/games/stockfish"), or empty for our own search.
    explicit GameAnalyser(QString engineProgram = {});
    /// Stops the analysis and waits for its thread; nothing more is reported.
    ~GameAnalyser();
    GameAnalyser(const GameAnalyser &) = delete;
    GameAnalyser &operator=(const GameAnalyser &) = delete;

    /// Starts judging the positions within `total` time in all. `failed` runs once if the
    /// outside engine fails, and `done` with one answer per position at the end; both run on
    /// the thread of `context`, and only while it exists. Ignored after the first call.
    void Start(std::vector<BoardState> positions, std::chrono::milliseconds total, QObject *context,
               Failed failed, Done done);
    /// Cuts the analysis short: `done` will not run.
    void Stop();
    /// How many positions have been judged, and of how many.
    int Judged() const { return m_judged.load(); }
    int Total() const { return m_total; }
    /// The analysis runs.
    bool Running() const { return m_running.load(); }

private:
    QString m_program;
    std::unique_ptr<EngineSearch> m_search;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_judged{0};
    int m_total = 0;
};
