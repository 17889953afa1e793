// The real server under a systemd that listens: ready, still serving, stopping.

#include "serverprocess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// The datagram socket systemd listens on for a unit of Type=notify.
class NotifySocket {
public:
    // The path carries the process id, so test processes running at the same time each get their
    // own socket file.
    NotifySocket()
        : m_path(std::filesystem::temp_directory_path() /
                 ("notify-" + std::to_string(getpid()) + ".sock")) {
        // Binding a Unix socket fails when its path already exists, so a file left by an earlier
        // run is removed first.
        std::filesystem::remove(m_path);
        m_handle = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
        bind(m_handle, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~NotifySocket() {
        close(m_handle);
        std::filesystem::remove(m_path);
    }
    const std::string &Path() const { return m_path; }
    /// The next state line, or an empty text after `seconds` without one.
    std::string Next(int seconds) {
        pollfd waiting{m_handle, POLLIN, 0};
        // Any result but 1, whether a timeout (0) or an error (-1), yields empty text, which the
        // caller reads as no more state lines.
        if (poll(&waiting, 1, seconds * 1000) != 1)
            return {};
        char buffer[256];
        const ssize_t got = recv(m_handle, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

private:
    std::string m_path;
    int m_handle = -1;
};

} // namespace

TEST(ServerWatchdogTest, TheServerSaysItIsReadyThenThatItServesThenThatItStops) {
    NotifySocket systemd;
    // The variables are set only around Start, so the child inherits them and later tests do not;
    // with a 0.4 s watchdog, two WATCHDOG=1 lines within ten seconds show repeated pings.
    setenv("NOTIFY_SOCKET", systemd.Path().c_str(), 1);
    setenv("WATCHDOG_USEC", "400000", 1);
    ServerProcess server;
    const bool started = server.Start();
    unsetenv("NOTIFY_SOCKET");
    unsetenv("WATCHDOG_USEC");
    ASSERT_TRUE(started) << server.ErrorText();
    EXPECT_EQ(systemd.Next(10), "READY=1");
    EXPECT_EQ(systemd.Next(10), "WATCHDOG=1");
    EXPECT_EQ(systemd.Next(10), "WATCHDOG=1");
    EXPECT_EQ(server.Stop(), 0);
    std::string last;
    // Watchdog pings may still arrive around the stop, so the first wait gets 10 s, the rest drain
    // with 1 s waits, and only the final line must be STOPPING=1.
    for (std::string state = systemd.Next(10); !state.empty(); state = systemd.Next(1))
        last = state;
    EXPECT_EQ(last, "STOPPING=1");
}
