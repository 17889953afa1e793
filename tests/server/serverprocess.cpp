/*
 * Runs the real server program as a child process for tests. The constructor makes a private
 * temporary folder and writes the news file into it. Start forks and execs the program with the
 * folder's database and news paths, reads the port from the program's first line on standard
 * output, then polls a page until it answers. Kill and Stop end the child through Reap, which
 * clears the pid, and the destructor kills any child still running before removing the folder.
 */
#include "serverprocess.h"

#include "rawhttp.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

ServerProcess::ServerProcess(const std::string &newsText) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "xadrez-server-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place; when it fails, m_folder stays empty and Start refuses
    // to run.
    if (mkdtemp(pattern.data()))
        m_folder = pattern;
    std::ofstream(NewsPath(), std::ios::binary) << newsText;
}

ServerProcess::~ServerProcess() {
    Kill();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::string ServerProcess::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

bool ServerProcess::Start() {
    if (m_pid != 0 || m_folder.empty()) {
        m_error = m_folder.empty() ? "no temporary folder" : "already running";
        return false;
    }
    int output[2];
    if (pipe(output) != 0) {
        m_error = "no pipe";
        return false;
    }
    // On the first Start m_port is 0, so the server takes any free port; a later Start asks for
    // the port the first one got.
    const std::string listen = "127.0.0.1:" + std::to_string(m_port);
    const std::string database = DatabasePath();
    const std::string news = NewsPath();
    m_pid = fork();
    if (m_pid == 0) {
        // In the child, standard output goes into the pipe so the parent can read the listening
        // line.
        dup2(output[1], STDOUT_FILENO);
        if (!logFile.empty()) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        // Both pipe ends are closed here so that only STDOUT still holds the write end once the
        // program runs.
        close(output[0]);
        close(output[1]);
        std::vector<const char *> arguments = {"xadrez-server",  "--listen", listen.c_str(), "--db",
                                               database.c_str(), "--news",   news.c_str()};
        if (!sessions)
            arguments.push_back("--open-protocol");
        for (const std::string &argument : extraArguments)
            arguments.push_back(argument.c_str());
        arguments.push_back(nullptr);
        // execv needs char *const *; the strings pointed to stay alive because exec replaces the
        // process before these locals end.
        execv(XADREZ_SERVER_PROGRAM, const_cast<char *const *>(arguments.data()));
        // Reached only when execv fails; 127 is the exit status Reap then reports.
        _exit(127);
    }
    // The parent drops its write end so that read returns 0 once the child's output closes,
    // instead of blocking.
    close(output[1]);
    // The server names its port on its first line: "xadrez-server: listening on http://H:P".
    std::string line;
    char c = 0;
    pollfd waiting{output[0], POLLIN, 0};
    // Reads one byte at a time up to the first newline, waiting at most 30 seconds for each byte;
    // a timeout, end of file or read error ends the loop early.
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, 30000) > 0 &&
           read(output[0], &c, 1) == 1)
        line += c;
    close(output[0]);
    const std::size_t colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        m_error = "the server did not start: " + line;
        Kill();
        return false;
    }
    m_port = std::atoi(line.c_str() + colon + 1);
    const RawHttp http(m_port);
    // Up to 300 tries, 20 ms apart: about six seconds plus the requests' own time before giving
    // up.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (http.Get("/xadrez/gameid.html").status == 200)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = "the server does not answer";
    Kill();
    return false;
}

void ServerProcess::Kill() {
    if (m_pid == 0)
        return;
    kill(m_pid, SIGKILL);
    Reap();
}

int ServerProcess::Stop() {
    if (m_pid == 0)
        return -1;
    kill(m_pid, SIGTERM);
    return Reap();
}

int ServerProcess::Reap() {
    int status = 0;
    const pid_t pid = m_pid;
    // The pid is cleared before waiting, so a second Kill or Stop returns at once.
    m_pid = 0;
    // A child ended by a signal, as after Kill's SIGKILL, is not WIFEXITED and gives -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
