/*
 * Finds a suggested move on a worker thread so the caller's thread is never blocked. Suggest
 * starts at most one worker at a time, guarded by m_busy. The worker asks the outside engine when
 * a program is set, and falls back to the built-in search when that engine gives no legal move.
 * The result is posted back to the context object's thread. m_stop, set only by the destructor,
 * makes the worker drop its answer.
 */
#include "movecoach.h"

#include "ownengineanswer.h"
#include "uciengine.h"

#include <memory>

MoveCoach::MoveCoach(QString engineProgram) : m_program(std::move(engineProgram)) {}

MoveCoach::~MoveCoach() {
    // m_stop is set before the join so that the engine's read loop and the fallback search see it
    // and return soon, and no callback is posted to an object being torn down.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

namespace {

// Only the first four characters are read, so a promotion letter is ignored; a file or rank
// outside a..h or 1..8 becomes None through SquareAt.
std::optional<CoachMove> FromText(const BoardState &state, const std::string &text) {
    if (text.size() < 4)
        return std::nullopt;
    const Square from = SquareAt(text[0] - 'a' + 1, text[1] - '0');
    const Square to = SquareAt(text[2] - 'a' + 1, text[3] - '0');
    TChessBrd board;
    board.SetState(state);
    if (!board.IsLegalMove(from, to))
        return std::nullopt;
    return CoachMove{from, to};
}

std::optional<CoachMove> OwnSearch(const BoardState &state, const std::vector<BoardState> &earlier,
                                   std::chrono::milliseconds budget) {
    TChessBrd board;
    board.SetState(state);
    if (!board.SideToMoveHasMove())
        return std::nullopt;
    // The search's tables are large: they live on the heap, not on this thread's stack.
    auto search = std::make_unique<EngineSearch>();
    return FromText(state, OwnEngineAnswer(*search, state, earlier, budget).move);
}

} // namespace

bool MoveCoach::Suggest(const BoardState &state, const std::vector<BoardState> &earlier,
                        std::chrono::milliseconds budget, QObject *context, Done done) {
    if (m_busy.load())
        return false;
    // The last worker has already cleared m_busy but may still be running its final lines; it must
    // be joined, because assigning to a joinable std::thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    m_busy = true;
    QPointer<QObject> target(context);
    // state and earlier are copied into the lambda, so the caller's objects need not outlive the
    // question.
    m_worker = std::thread([this, state, earlier, budget, target, done = std::move(done)] {
        std::optional<CoachMove> move;
        bool answered = false;
        if (!m_program.isEmpty()) {
            // Its process is ended on this thread too, when the engine goes.
            UciEngine engine(m_program);
            if (const auto answer = engine.BestMove(state, earlier, budget, m_stop)) {
                move = FromText(state, answer->move);
                answered = move.has_value();
            }
        }
        if (!answered && !m_stop.load())
            move = OwnSearch(state, earlier, budget);
        m_busy = false;
        if (m_stop.load() || !target)
            return;
        // The QPointer was null-checked just above; the queued call then runs done on the
        // context's own thread.
        QMetaObject::invokeMethod(
            target.data(), [done, move] { done(move); }, Qt::QueuedConnection);
    });
    return true;
}
