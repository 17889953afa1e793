#include "chessthread.h"

#include "threadpriority.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <string_view>

namespace {

/// The letters of the pieces a pawn may become, from Knight to Queen.
constexpr std::string_view PromotionLetters = "nbrq";

} // namespace

TChessThread::TChessThread(TChessBrd &board)
    : m_board(board), m_windowObject(std::make_unique<QObject>()) {
    m_search.RequestStop(); // parked and not let go until the first StartThinking
}

TChessThread::~TChessThread() {
    {
        std::lock_guard lock(m_mutex);
        m_terminate = true;
    }
    m_search.RequestStop();
    m_externalStop = true;
    m_workerWake.notify_all();
    // The worker never waits for the window thread once m_terminate is set, and a search
    // unwinds at its next node, so this join is short. A hand-over still queued for the
    // window thread dies with m_windowObject.
    if (m_worker.joinable())
        m_worker.join();
}

// --- Window thread ----------------------------------------------------------------------------

void TChessThread::RequestStop() {
    m_search.RequestStop();
    m_externalStop = true;
    {
        std::lock_guard lock(m_mutex);
        m_cycleWanted = false;
    }
    m_workerWake.notify_all();
}

void TChessThread::StopThinking(bool inGameEndEvent) {
    if (!m_worker.joinable())
        return;
    if (m_inDelivery) {
        // The worker is waiting for this very hand-over; waiting for it here would never end.
        if (!inGameEndEvent)
            RequestStop();
        return;
    }
    std::unique_lock lock(m_mutex);
    // Events handled while waiting may let the worker go again (a nested MakeMove); ask
    // again until it has parked with the stop in force.
    while (m_state != WorkerState::Parked || !m_search.StopRequested()) {
        lock.unlock();
        RequestStop();
        lock.lock();
        if (m_state != WorkerState::Parked)
            WaitForPark(lock);
    }
}

void TChessThread::WaitForPark(std::unique_lock<std::mutex> &lock) {
    const bool eventLoop = QCoreApplication::instance() != nullptr &&
                           QThread::currentThread() == m_windowObject->thread();
    if (!eventLoop) {
        m_parkedState.wait(lock, [this] { return m_state == WorkerState::Parked; });
        return;
    }
    // Keep the window alive meanwhile: the worker posts a notice that ends this loop.
    m_parkNoticeWanted = true;
    lock.unlock();
    QEventLoop loop;
    m_waitingLoops.push_back(&loop);
    loop.exec();
    m_waitingLoops.erase(std::find(m_waitingLoops.begin(), m_waitingLoops.end(), &loop));
    lock.lock();
}

void TChessThread::QuitWaitingLoops() {
    for (QEventLoop *loop : m_waitingLoops)
        loop->quit();
}

void TChessThread::StartThinking() {
    if (!m_worker.joinable())
        m_worker = std::thread(&TChessThread::Execute, this);
    m_search.ClearStop();
    m_externalStop = false;
    {
        std::lock_guard lock(m_mutex);
        m_cycleWanted = true;
    }
    m_workerWake.notify_all();
}

void TChessThread::PositionChanged() {
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_search.StopRequested())
            return;
        m_cycleWanted = true;
    }
    m_workerWake.notify_all();
}

void TChessThread::SetSearchDepth(int depth) {
    std::lock_guard lock(m_mutex);
    m_searchDepth = depth;
}

void TChessThread::SetThinkingBudget(std::chrono::milliseconds budget) {
    std::lock_guard lock(m_mutex);
    m_budget = budget;
}

void TChessThread::SetMistakeRate(int percent) {
    std::lock_guard lock(m_mutex);
    m_mistakeRate = std::clamp(percent, 0, 100);
}

void TChessThread::SetExternalEngine(std::shared_ptr<ExternalEngine> engine) {
    std::lock_guard lock(m_mutex);
    // Letting an engine go may wait for its process to end: the worker does it, never the
    // window thread.
    if (m_external)
        m_retiredExternal.push_back(std::move(m_external));
    m_external = std::move(engine);
}

void TChessThread::SetThinkingPriority(TThreadPriority priority) {
    std::lock_guard lock(m_mutex);
    m_priority = priority;
    if (m_threadId != 0)
        ThreadPriority::Apply(m_threadId, priority);
}

long TChessThread::NativeThreadId() const {
    std::lock_guard lock(m_mutex);
    return m_threadId;
}

bool TChessThread::Parked() const {
    std::lock_guard lock(m_mutex);
    return m_state == WorkerState::Parked;
}

std::uint64_t TChessThread::SearchCount() const {
    std::lock_guard lock(m_mutex);
    return m_searchCount;
}

void TChessThread::RunDelivery(std::uint64_t id, EngineMove move) {
    {
        std::lock_guard lock(m_mutex);
        // Called off, or a stop came between the post and now: the search is void.
        if (id != m_pendingDeliveryId || m_search.StopRequested() || m_terminate)
            return;
        m_deliveryRunning = true;
    }
    // A pawn becomes the piece the search chose, never the player's last choice; a move
    // chosen without one (a beginner's slip) promotes to a queen.
    const char promotion = move.promote >= Engine::Knight && move.promote <= Engine::Queen
                               ? PromotionLetters[move.promote - Engine::Knight]
                               : 'q';
    m_inDelivery = true;
    const bool accepted = m_board.PerformMove(static_cast<Square>(move.from + 1),
                                              static_cast<Square>(move.to + 1), promotion);
    m_inDelivery = false;
    {
        std::lock_guard lock(m_mutex);
        m_deliveryRunning = false;
        m_deliveryDone = true;
        m_deliveryAccepted = accepted;
    }
    m_workerWake.notify_all();
}

// --- Worker thread ----------------------------------------------------------------------------

void TChessThread::Execute() {
    std::unique_lock lock(m_mutex);
    m_threadId = ThreadPriority::CurrentThreadId();
    for (;;) {
        m_state = WorkerState::Parked;
        m_thinking = false;
        m_parkedState.notify_all();
        if (m_parkNoticeWanted) {
            m_parkNoticeWanted = false;
            QMetaObject::invokeMethod(
                m_windowObject.get(), [this] { QuitWaitingLoops(); }, Qt::QueuedConnection);
        }
        m_workerWake.wait(
            lock, [this] { return m_terminate || (m_cycleWanted && !m_search.StopRequested()); });
        if (m_terminate) {
            m_retiredExternal.clear();
            m_external.reset();
            return;
        }
        std::vector<std::shared_ptr<ExternalEngine>> retired;
        retired.swap(m_retiredExternal);
        m_cycleWanted = false;
        m_state = WorkerState::Searching;
        const int depth = m_searchDepth;
        const std::chrono::milliseconds budget = m_budget;
        const TThreadPriority priority = m_priority;
        const std::shared_ptr<ExternalEngine> external = m_external;
        const int mistakeRate = m_mistakeRate;
        lock.unlock();
        retired.clear(); // may wait briefly for a process to end: not under the lock
        const bool moved = RunCycle(depth, budget, priority, external.get(), mistakeRate);
        lock.lock();
        // After its own move the computer may be to move again (it can play both sides).
        if (moved && !m_search.StopRequested())
            m_cycleWanted = true;
    }
}

bool TChessThread::RunCycle(int depth, std::chrono::milliseconds budget, TThreadPriority priority,
                            ExternalEngine *external, int mistakeRate) {
    const bool whiteToMove = m_board.WhiteToMove();
    const bool computerToMove =
        whiteToMove ? m_board.ComputerPlaysWhite() : m_board.ComputerPlaysBlack();
    // A drawn game is over: the computer plays no more moves in it.
    if (!computerToMove || m_board.GameDrawReason() != DrawReason::None)
        return false;
    ThreadPriority::Apply(m_threadId, priority);
    {
        std::lock_guard lock(m_mutex);
        ++m_searchCount;
    }
    m_thinking = true;
    if (external) {
        const std::optional<EngineMove> move = ExternalMove(*external, budget);
        if (m_search.StopRequested()) {
            m_thinking = false;
            return false;
        }
        if (move) {
            m_thinking = false;
            return DeliverMove(*move);
        }
    }
    m_search.LoadPosition(m_board.State());
    m_search.SetEarlierPositions(m_board.EarlierPositions());
    m_search.Think(depth, budget);
    m_thinking = false;
    if (m_search.StopRequested())
        return false;
    if (mistakeRate > 0 && static_cast<int>(m_random() % 100) < mistakeRate)
        return DeliverMove(RandomMove());
    // With no legal move this is left over from an earlier search; the board refuses it.
    return DeliverMove(m_search.BestMove());
}

EngineMove TChessThread::RandomMove() {
    std::vector<EngineMove> legal;
    for (int from = 1; from <= 64; ++from)
        for (int to = 1; to <= 64; ++to)
            if (m_board.IsLegalMove(from, to))
                legal.push_back(EngineMove{static_cast<std::uint8_t>(from - 1),
                                           static_cast<std::uint8_t>(to - 1), 0, 0});
    // With no legal move the search's (refused) choice stands.
    if (legal.empty())
        return m_search.BestMove();
    return legal[m_random() % legal.size()];
}

std::optional<EngineMove> TChessThread::ExternalMove(ExternalEngine &engine,
                                                     std::chrono::milliseconds budget) {
    // Without a budget of its own an outside engine could think for ever.
    const std::chrono::milliseconds limit = budget.count() > 0 ? budget : DefaultExternalBudget;
    const std::optional<EngineAnswer> answer =
        engine.BestMove(m_board.State(), m_board.EarlierPositions(), limit, m_externalStop);
    if (m_externalStop.load())
        return std::nullopt;
    std::string why = engine.FailureText();
    if (answer) {
        const auto square = [](const std::string &text, std::size_t at) {
            return (8 - (text[at + 1] - '0')) * 8 + (text[at] - 'a');
        };
        EngineMove move;
        move.from = static_cast<std::uint8_t>(square(answer->move, 0));
        move.to = static_cast<std::uint8_t>(square(answer->move, 2));
        // "e7e8n": the piece after the squares.
        if (answer->move.size() > 4)
            if (const auto at = PromotionLetters.find(answer->move[4]);
                at != std::string_view::npos)
                move.promote = static_cast<std::uint8_t>(Engine::Knight + at);
        if (m_board.IsLegalMove(move.from + 1, move.to + 1))
            return move;
        why = "o motor externo propôs uma jogada ilegal";
    }
    if (why.empty())
        why = "o motor externo não deu jogada";
    {
        std::lock_guard lock(m_mutex);
        if (m_external.get() == &engine)
            m_retiredExternal.push_back(std::move(m_external));
    }
    QMetaObject::invokeMethod(
        m_windowObject.get(),
        [this, why] {
            if (m_board.OnEngineFailure)
                m_board.OnEngineFailure(&m_board, why);
        },
        Qt::QueuedConnection);
    return std::nullopt;
}

bool TChessThread::DeliverMove(EngineMove move) {
    std::unique_lock lock(m_mutex);
    if (m_terminate || m_search.StopRequested())
        return false;
    m_state = WorkerState::Delivering;
    const std::uint64_t id = ++m_lastDeliveryId;
    m_pendingDeliveryId = id;
    m_deliveryDone = false;
    QMetaObject::invokeMethod(
        m_windowObject.get(), [this, id, move] { RunDelivery(id, move); }, Qt::QueuedConnection);
    // A stop calls off a hand-over the window thread has not begun; one that has begun is
    // finished first (the window thread is inside PerformMove).
    m_workerWake.wait(lock, [this] {
        return m_deliveryDone || m_terminate || (m_search.StopRequested() && !m_deliveryRunning);
    });
    m_pendingDeliveryId = 0;
    return m_deliveryDone && m_deliveryAccepted;
}
