#pragma once

#include "chessbrd.h"
#include "enginesearch.h"
#include "externalengine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

class QEventLoop;
class QObject;

/// The computer opponent's thread, owned by the board. The worker waits parked until the
/// board lets it go (StartThinking, or a move carried out while it is let go); then, when the
/// side to move is one the computer plays, it copies the board, searches it and hands the
/// first move of its best line back to the board's PerformMove on the window thread, waiting
/// until that call has finished. The board changes its position only while the worker is
/// parked or waiting for such a hand-over, which is what lets the worker read the board
/// without locks.
///
/// All public members except Thinking are called on the window thread (the thread that
/// created the board); the hand-over runs through that thread's Qt event loop.
class TChessThread {
public:
    /// What an outside engine may take for a move when the board sets no budget.
    static constexpr std::chrono::milliseconds DefaultExternalBudget{5000};

    explicit TChessThread(TChessBrd &board);
    /// Stops a search at once and ends the worker; never waits on the window thread.
    ~TChessThread();
    TChessThread(const TChessThread &) = delete;
    TChessThread &operator=(const TChessThread &) = delete;

    /// Discards any search and returns once the worker has parked, handling the window
    /// thread's events meanwhile. Called from inside the hand-over (an event handler of
    /// PerformMove) it returns at once: the worker is waiting there and parks afterwards;
    /// while inGameEndEvent is set it then leaves the worker free to go on, as a game-end
    /// handler that sets up a new position expects.
    void StopThinking(bool inGameEndEvent);
    /// Lets the worker go: it searches whenever the computer's side is to move.
    void StartThinking();
    /// Tells a worker that is let go that the position has changed (a move was carried
    /// out), so that it looks again whether the computer is to move.
    void PositionChanged();

    /// Depth of the next searches (the board clamps it to 1..8).
    void SetSearchDepth(int depth);
    /// Thinking budget of the next searches: past it a search plays the best move of its
    /// deepest finished iteration. Zero (the default) lets every search reach its depth.
    void SetThinkingBudget(std::chrono::milliseconds budget);
    /// The outside engine that chooses moves instead of the search, or nullptr; from the
    /// next cycle. It is dropped at its first failure, which the board hears of once.
    void SetExternalEngine(std::shared_ptr<ExternalEngine> engine);
    /// How often, in percent, the computer plays a random legal move instead of its search's
    /// choice, missing captures and threats as a beginner does; 0 (the default) never.
    void SetMistakeRate(int percent);
    /// Priority of the searches, applied at once to a running worker and before each search.
    void SetThinkingPriority(TThreadPriority priority);
    /// True while a search runs; may be read from any thread.
    bool Thinking() const { return m_thinking.load(); }
    /// The system's id of the worker thread, or 0 before it has first run.
    long NativeThreadId() const;
    /// True while the worker waits for work (also before it has first run).
    bool Parked() const;
    /// Searches begun since the board was made, for tests and diagnostics.
    std::uint64_t SearchCount() const;

private:
    enum class WorkerState { Parked, Searching, Delivering };

    /// The worker's body: park, run a cycle when let go, until the object is destroyed.
    void Execute();
    /// One cycle: searches when the computer is to move and delivers the move. Returns
    /// whether a move was carried out.
    bool RunCycle(int depth, std::chrono::milliseconds budget, TThreadPriority priority,
                  ExternalEngine *external, int mistakeRate);
    /// A legal move of the side to move chosen at random, as a beginner's slip.
    EngineMove RandomMove();
    /// Asks the outside engine for a legal move; nothing when it has none for us (then, on
    /// a failure that was no stop, it is dropped and the board told).
    std::optional<EngineMove> ExternalMove(ExternalEngine &engine,
                                           std::chrono::milliseconds budget);
    /// Hands the move to the window thread and waits until it has been carried out, refused
    /// or called off by a stop. Returns whether the board accepted it.
    bool DeliverMove(EngineMove move);
    /// Runs on the window thread: carries out a delivery unless it was called off.
    void RunDelivery(std::uint64_t id, EngineMove move);
    /// Asks a search to unwind and the worker to park after its cycle.
    void RequestStop();
    /// Waits, with the lock held on entry and exit, until the worker reports it has parked.
    void WaitForPark(std::unique_lock<std::mutex> &lock);
    /// Posted to the window thread when the worker parks: ends the waits of StopThinking.
    void QuitWaitingLoops();

    TChessBrd &m_board;
    EngineSearch m_search;
    /// Lives on the window thread; hand-overs and park notices are posted to it.
    std::unique_ptr<QObject> m_windowObject;

    mutable std::mutex m_mutex;
    std::condition_variable m_workerWake;  // the worker waits on it
    std::condition_variable m_parkedState; // StopThinking waits on it with no event loop
    // Guarded by m_mutex:
    WorkerState m_state = WorkerState::Parked;
    bool m_cycleWanted = false;
    bool m_terminate = false;
    bool m_parkNoticeWanted = false;
    std::uint64_t m_lastDeliveryId = 0;
    std::uint64_t m_pendingDeliveryId = 0; // 0: none, or called off
    bool m_deliveryRunning = false;
    bool m_deliveryDone = false;
    bool m_deliveryAccepted = false;
    int m_searchDepth = 1;
    std::chrono::milliseconds m_budget{0};
    int m_mistakeRate = 0;
    std::minstd_rand m_random{std::random_device{}()}; // the worker's only
    std::shared_ptr<ExternalEngine> m_external;
    /// Engines no longer used, released by the worker at its next cycle or its end.
    std::vector<std::shared_ptr<ExternalEngine>> m_retiredExternal;
    /// Tells the outside engine to give up its question; set with every stop request.
    std::atomic<bool> m_externalStop{false};
    TThreadPriority m_priority = tpNormal;
    long m_threadId = 0;
    std::uint64_t m_searchCount = 0;

    std::atomic<bool> m_thinking{false};

    // Window thread only:
    bool m_inDelivery = false;
    std::vector<QEventLoop *> m_waitingLoops;

    std::thread m_worker; // started by the first StartThinking
};
