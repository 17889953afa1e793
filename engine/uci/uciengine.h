#pragma once

#include "externalengine.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QProcess;

/// A UCI engine in a process of its own. The process starts at the first question, on the
/// thread that asks (it needs no event loop there), and is asked for each move with the
/// position in FEN and the time it may take. An engine that cannot be started, dies, hangs
/// past the budget or answers something that is no move is stopped and never asked again:
/// every later question gives nothing at once, and FailureText says why.
class UciEngine : public ExternalEngine {
public:
    /// How long the engine may take to introduce itself ("uciok") or to say "readyok".
    static constexpr std::chrono::milliseconds HandshakeTimeout{3000};
    /// How long after "stop" the engine may still take to give its move.
    static constexpr std::chrono::milliseconds StopGrace{500};

    /// The program and its arguments; nothing runs yet.
    explicit UciEngine(QString program, QStringList arguments = {});
    /// Says "quit" and ends the process, waiting for it only briefly.
    ~UciEngine() override;
    UciEngine(const UciEngine &) = delete;
    UciEngine &operator=(const UciEngine &) = delete;

    /// Plays at about this rating from the next question, through UCI_LimitStrength and
    /// UCI_Elo or else through "Skill Level"; 0 plays at full strength.
    void SetElo(int elo);

    std::optional<EngineAnswer> BestMove(const BoardState &position,
                                         std::chrono::milliseconds budget,
                                         const std::atomic<bool> &stop) override;
    std::string FailureText() const override { return m_failure; }
    /// False once the engine has failed; it is then never asked again.
    bool Usable() const { return m_failure.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class ReadResult { Line, TimedOut, Stopped, Dead };

    bool EnsureStarted(const std::atomic<bool> &stop);
    void ApplyStrength();
    void Write(const std::string &line);
    /// Reads one line, waiting at most until the deadline; *line holds it on Line.
    ReadResult ReadLine(Clock::time_point deadline, const std::atomic<bool> &stop,
                        std::string *line);
    /// Reads until a line starting with `word`; false (and a failure) when none comes.
    bool WaitFor(const std::string &word, std::chrono::milliseconds timeout,
                 const std::atomic<bool> &stop);
    /// Ends the process and remembers why, for FailureText.
    void Fail(const std::string &why);

    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
    std::set<std::string> m_options;
    int m_eloMin = 0, m_eloMax = 0;
    int m_elo = 0;
    bool m_strengthApplied = false;
    std::string m_failure;
};
