/*
 * Drives an outside UCI engine program from its own thread. BestMove hands a Question to Converse
 * under m_mutex and then blocks until an answer is recorded. Converse runs Answer without the
 * lock. Answer starts the process on first use, handshakes, applies the strength setting, sends
 * the position and the search, and reads lines until the move arrives. A failure is kept in
 * m_failure and makes every later BestMove return nothing at once. The process is ended on the
 * worker thread when the object is destroyed.
 */
#include "uciengine.h"

#include "uciparse.h"
#include "uciposition.h"

#include <QProcess>
#include <algorithm>
#include <sstream>

using namespace std::chrono_literals;

namespace {

/// The min and max of an "option name UCI_Elo type spin default 1350 min 1350 max 2850".
void ReadRange(const std::string &line, int &min, int &max) {
    // A word after min or max that is not a number leaves that bound unchanged, and so does a line
    // that lacks it.
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word == "min")
            in >> min;
        else if (word == "max")
            in >> max;
    }
}

} // namespace

// The thread starts Converse at once, but it only waits on m_wake until a question or quit
// arrives.
UciEngine::UciEngine(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_thread(&UciEngine::Converse, this) {}

UciEngine::~UciEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    // The worker may be inside Answer; it sees m_quit only after that question ends. The join also
    // waits for EndProcess.
    m_wake.notify_all();
    m_thread.join();
}

void UciEngine::SetElo(int elo) {
    std::lock_guard lock(m_mutex);
    // A negative rating becomes 0, full strength; it takes effect at the next question.
    m_elo = std::max(0, elo);
}

std::string UciEngine::FailureText() const {
    std::lock_guard lock(m_mutex);
    return m_failure;
}

std::optional<EngineAnswer> UciEngine::BestMove(const BoardState &position,
                                                const std::vector<BoardState> &earlier,
                                                std::chrono::milliseconds budget,
                                                const std::atomic<bool> &stop) {
    std::unique_lock lock(m_mutex);
    if (!m_failure.empty())
        return std::nullopt;
    // Only a pointer to stop is kept; the flag outlives its use because this call blocks until the
    // answer is recorded.
    m_question = Question{position, earlier, budget, &stop};
    m_hasAnswer = false;
    m_wake.notify_all();
    m_answered.wait(lock, [this] { return m_hasAnswer; });
    return m_answer;
}

void UciEngine::Converse() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_question; });
        if (m_quit)
            break;
        const Question question = *m_question;
        m_question.reset();
        // The mutex is released while talking to the engine, so SetElo, FailureText and the
        // destructor can still take it.
        lock.unlock();
        std::optional<EngineAnswer> answer = Answer(question);
        lock.lock();
        m_answer = std::move(answer);
        m_hasAnswer = true;
        m_answered.notify_all();
    }
    lock.unlock();
    EndProcess();
}

void UciEngine::EndProcess() {
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        Write("quit");
        // The engine gets 300 ms to obey quit before it is killed.
        if (!m_process->waitForFinished(300))
            m_process->kill();
    }
    m_process->waitForFinished(300);
    m_process.reset();
}

void UciEngine::Write(const std::string &line) {
    if (m_process && m_process->state() == QProcess::Running) {
        m_process->write(QByteArray::fromStdString(line + "\n"));
        m_process->waitForBytesWritten(100);
    }
}

UciEngine::ReadResult UciEngine::ReadLine(Clock::time_point deadline, const std::atomic<bool> &stop,
                                          std::string *line) {
    for (;;) {
        // A buffered line is taken before the process state is checked, so lines written just
        // before the engine exits are still read.
        if (m_process->canReadLine()) {
            *line = m_process->readLine().trimmed().toStdString();
            return ReadResult::Line;
        }
        if (m_process->state() != QProcess::Running)
            return ReadResult::Dead;
        if (stop.load())
            return ReadResult::Stopped;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return ReadResult::TimedOut;
        // Short waits, so that a stop is seen soon.
        m_process->waitForReadyRead(static_cast<int>(std::min<long long>(left.count(), 20)));
    }
}

void UciEngine::Fail(const std::string &why) {
    {
        std::lock_guard lock(m_mutex);
        m_failure = why;
    }
    // m_process is kept after the kill; m_failure alone stops later questions.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(300);
    }
}

bool UciEngine::WaitFor(const std::string &word, std::chrono::milliseconds timeout,
                        const std::atomic<bool> &stop) {
    const auto deadline = Clock::now() + timeout;
    std::string line;
    for (;;) {
        switch (ReadLine(deadline, stop, &line)) {
        case ReadResult::Line:
            // Any bestmove clears the pending search, even while a different word is awaited.
            if (line.rfind("bestmove", 0) == 0)
                m_searchPending = false;
            if (line.rfind(word, 0) == 0)
                return true;
            // Option lines arrive during the handshake; their names later decide which strength
            // options are sent.
            if (line.rfind("option ", 0) == 0) {
                const std::string name = ParseOptionName(line);
                m_options.insert(name);
                if (name == "UCI_Elo")
                    ReadRange(line, m_eloMin, m_eloMax);
            }
            continue;
        case ReadResult::Dead:
            Fail("o motor externo parou");
            return false;
        case ReadResult::TimedOut:
            Fail("o motor externo não respondeu");
            return false;
        case ReadResult::Stopped:
            // A stop does not fail the engine; it stays usable for the next question.
            return false;
        }
    }
}

bool UciEngine::EnsureStarted(const std::atomic<bool> &stop) {
    if (m_process)
        return true;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(m_program, m_arguments);
    // A program that cannot start becomes a lasting failure.
    if (!m_process->waitForStarted(static_cast<int>(HandshakeTimeout.count()))) {
        Fail("o motor externo não pôde ser iniciado");
        return false;
    }
    Write("uci");
    return WaitFor("uciok", HandshakeTimeout, stop);
}

void UciEngine::ApplyStrength(int elo) {
    // Options are sent only when the rating differs from the one last applied.
    if (elo == m_appliedElo)
        return;
    m_appliedElo = elo;
    const bool limit = elo > 0;
    if (m_options.count("UCI_LimitStrength") && m_options.count("UCI_Elo")) {
        Write(std::string("setoption name UCI_LimitStrength value ") + (limit ? "true" : "false"));
        if (limit) {
            // The reported range is used only when it is a real interval; otherwise the rating
            // goes out unclamped.
            if (m_eloMax > m_eloMin)
                elo = std::clamp(elo, m_eloMin, m_eloMax);
            Write("setoption name UCI_Elo value " + std::to_string(elo));
        }
    } else if (m_options.count("Skill Level")) {
        // Skill 0..20 spans roughly 1350..2850 on the scale UCI_Elo uses.
        const int skill = limit ? std::clamp((elo - 1350) / 75, 0, 20) : 20;
        // For example, a rating of 1900 gives (1900-1350)/75 = 7, a rating of 1000 gives a
        // negative value clamped to 0, and no limit gives 20.
        Write("setoption name Skill Level value " + std::to_string(skill));
    }
}

std::optional<EngineAnswer> UciEngine::Answer(const Question &question) {
    const std::atomic<bool> &stop = *question.stop;
    if (!Usable() || !EnsureStarted(stop))
        return std::nullopt;
    // The move of a stopped question comes late, and may even come after the "readyok" of
    // the next (an engine answers "isready" while its search unwinds): it is read first, so
    // that it is never taken for this question's move.
    if (m_searchPending && !WaitFor("bestmove", HandshakeTimeout, stop))
        return std::nullopt;
    int elo = 0;
    {
        // The rating is copied under the mutex because SetElo may change it from another thread.
        std::lock_guard lock(m_mutex);
        elo = m_elo;
    }
    ApplyStrength(elo);
    // "readyok" also tells that the options have been taken.
    Write("isready");
    if (!WaitFor("readyok", HandshakeTimeout, stop))
        return std::nullopt;
    // For example, a budget of 1000 ms gives movetime 900; a budget of 1 ms gives 0, which is
    // raised to 1.
    Write(UciPositionCommand(question.position, question.earlier));
    // A tenth of the budget is left for the answer to come back.
    Write("go movetime " +
          std::to_string(std::max<long long>(question.budget.count() * 9 / 10, 1)));
    m_searchPending = true;

    EngineAnswer answer;
    // The read deadline is the full budget, so the engine's 90 % search has time left to report.
    auto deadline = Clock::now() + question.budget;
    bool stopSent = false;
    std::string line;
    for (;;) {
        switch (ReadLine(deadline, stop, &line)) {
        case ReadResult::Line:
            if (line.rfind("info ", 0) == 0) {
                // Each info line updates the answer's score and line in turn as it arrives.
                ReadInfoLine(line, answer);
                continue;
            }
            if (line.rfind("bestmove", 0) != 0)
                continue;
            m_searchPending = false;
            // A move that comes after a stop request is discarded, not returned.
            if (stop.load())
                return std::nullopt;
            if (const auto move = ParseBestMove(line)) {
                answer.move = *move;
                KeepLineOfMove(answer);
                return answer;
            }
            Fail("o motor externo respondeu algo que não é uma jogada");
            return std::nullopt;
        case ReadResult::Dead:
            Fail("o motor externo parou");
            return std::nullopt;
        case ReadResult::Stopped:
            // The engine is told to stop; its late move is read at the next question.
            Write("stop");
            return std::nullopt;
        case ReadResult::TimedOut:
            // The first timeout sends stop and allows StopGrace more; a second timeout marks the
            // engine failed.
            if (stopSent) {
                Fail("o motor externo demorou demais");
                return std::nullopt;
            }
            // Past the budget: the engine must give its move now.
            Write("stop");
            stopSent = true;
            deadline = Clock::now() + StopGrace;
            continue;
        }
    }
}
