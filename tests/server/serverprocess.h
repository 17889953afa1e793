#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

/// A real xadrez-server for tests and tools: a temporary folder holds its database and
/// news file; Start runs the program on a free loopback port and waits until it answers;
/// the destructor kills it and removes the folder.
class ServerProcess {
public:
    /// Makes the temporary folder and writes the news file; the server is not started yet,
    /// so a caller may prepare the database first.
    explicit ServerProcess(const std::string &newsText = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    /// Starts the server and waits until it answers; a restart keeps the port and the
    /// database. False with ErrorText set when it does not come up.
    bool Start();
    /// Kills the server at once (SIGKILL), as a crash would.
    void Kill();
    /// Asks the server to stop (SIGTERM) and waits; returns its exit status, or -1.
    int Stop();

    /// The port the server listens on.
    int Port() const { return m_port; }
    /// "http://127.0.0.1:PORT", the site and game host for the programs.
    std::string Url() const;
    /// The process id while running, else 0.
    pid_t Pid() const { return m_pid; }
    /// The temporary folder.
    const std::string &Folder() const { return m_folder; }
    /// The database file in the folder.
    std::string DatabasePath() const { return m_folder + "/xadrez.db"; }
    /// The news file in the folder.
    std::string NewsPath() const { return m_folder + "/news.txt"; }
    /// What went wrong in Start.
    const std::string &ErrorText() const { return m_error; }

    /// Options given to the server after the folder's, such as "--request-seconds" "2".
    std::vector<std::string> extraArguments;
    /// When not empty, the server's standard error (its log) is written to this file
    /// instead of the test's.
    std::string logFile;
    /// Whether the server checks sessions. Off unless a test asks: most tests speak the
    /// programs' protocol as it is, without a session token.
    bool sessions = false;

private:
    /// Waits for the started process and forgets it.
    int Reap();

    std::string m_folder;
    std::string m_error;
    pid_t m_pid = 0;
    int m_port = 0;
};
