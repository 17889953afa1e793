#pragma once

#include "externalengine.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

class QProcess;

/// A UCI engine in a process of its own, asked for each move with the position in FEN and
/// the time it may take. The process starts at the first question and is spoken to from a
/// thread the object starts when it is made: the process takes that thread's priority, not
/// that of the thread that asks (the game thinks at idle priority, and an engine started
/// from there would inherit it and, on a busy machine, get no processor time even to
/// introduce itself). An engine that cannot be started, dies, hangs past the budget or
/// answers something that is no move is stopped and never asked again: every later question
/// gives nothing at once, and FailureText says why.
class UciEngine : public ExternalEngine {
public:
    /// How long the engine may take to introduce itself ("uciok") or to say "readyok".
    static constexpr std::chrono::milliseconds HandshakeTimeout{3000};
    /// How long after "stop" the engine may still take to give its move.
    static constexpr std::chrono::milliseconds StopGrace{500};

    /// The program and its arguments; only the thread that will speak to it runs yet.
    explicit UciEngine(QString program, QStringList arguments = {});
    /// Says "quit" and ends the process, waiting for it only briefly.
    ~UciEngine() override;
    UciEngine(const UciEngine &) = delete;
    UciEngine &operator=(const UciEngine &) = delete;

    /// Plays at about this rating from the next question, through UCI_LimitStrength and
    /// UCI_Elo or else through "Skill Level"; 0 plays at full strength.
    void SetElo(int elo);

    /// Asks the engine's thread and waits for its answer.
    std::optional<EngineAnswer> BestMove(const BoardState &position,
                                         const std::vector<BoardState> &earlier,
                                         std::chrono::milliseconds budget,
                                         const std::atomic<bool> &stop) override;
    std::string FailureText() const override;
    /// False once the engine has failed; it is then never asked again.
    bool Usable() const { return FailureText().empty(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class ReadResult { Line, TimedOut, Stopped, Dead };
    struct Question {
        BoardState position;
        std::vector<BoardState> earlier;
        std::chrono::milliseconds budget;
        const std::atomic<bool> *stop;
    };

    /// The engine's thread: answers questions until the object goes, then ends the process.
    void Converse();
    /// One question, on the engine's thread.
    std::optional<EngineAnswer> Answer(const Question &question);
    bool EnsureStarted(const std::atomic<bool> &stop);
    void ApplyStrength(int elo);
    void Write(const std::string &line);
    /// Reads one line, waiting at most until the deadline; *line holds it on Line.
    ReadResult ReadLine(Clock::time_point deadline, const std::atomic<bool> &stop,
                        std::string *line);
    /// Reads until a line starting with `word`; false (and a failure) when none comes.
    /// Reading "bestmove" ends a pending search.
    bool WaitFor(const std::string &word, std::chrono::milliseconds timeout,
                 const std::atomic<bool> &stop);
    /// Ends the process and remembers why, for FailureText.
    void Fail(const std::string &why);
    void EndProcess();

    QString m_program;
    QStringList m_arguments;
    // Used on the engine's thread only.
    std::unique_ptr<QProcess> m_process;
    std::set<std::string> m_options;
    int m_eloMin = 0, m_eloMax = 0;
    int m_appliedElo = -1; ///< the rating last set in the engine, -1 before any
    /// A "go" whose "bestmove" has not been read yet (the question was stopped).
    bool m_searchPending = false;

    // Shared between the engine's thread and the asking ones, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_answered;
    std::optional<Question> m_question;
    std::optional<EngineAnswer> m_answer;
    bool m_hasAnswer = false;
    bool m_quit = false;
    int m_elo = 0;
    std::string m_failure;
    std::thread m_thread; ///< last, so that it starts once everything above is made
};
