#include "serverwatchdog.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

ServerWatchdog::ServerWatchdog(const SystemdNotifier &notifier, Check check)
    : m_notifier(notifier), m_check(std::move(check)) {
    if (m_notifier.Enabled())
        m_thread = std::thread([this] { Run(); });
}

ServerWatchdog::~ServerWatchdog() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_notifier.Notify("STOPPING=1");
}

void ServerWatchdog::Run() {
    using namespace std::chrono;
    // Half the watchdog's time between checks, so that one slow check is not yet a restart;
    // without a watchdog, a check a second until the server is ready.
    const auto interval = m_notifier.WatchdogInterval()
                              ? duration_cast<milliseconds>(*m_notifier.WatchdogInterval() / 2)
                              : milliseconds(1000);
    bool ready = false;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        const bool serves = m_check();
        lock.lock();
        if (serves && !m_stopping) {
            if (!ready)
                m_notifier.Notify("READY=1");
            else
                m_notifier.Notify("WATCHDOG=1");
            ready = true;
        }
        if (ready && !m_notifier.WatchdogInterval())
            return;
        m_wake.wait_for(lock, ready ? interval : std::min(interval, milliseconds(200)),
                        [this] { return m_stopping; });
    }
}

bool PageAnswers(int port, const char *page, std::chrono::milliseconds timeout) {
    using namespace std::chrono;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0)
        return false;
    const auto deadline = steady_clock::now() + timeout;
    auto waitFor = [&](short events) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd watched{handle, events, 0};
        return left > 0 && poll(&watched, 1, static_cast<int>(left)) == 1;
    };
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connecting =
        connect(handle, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ||
        errno == EINPROGRESS;
    const std::string request = std::string("GET ") + page + " HTTP/1.0\r\n\r\n";
    std::string reply;
    if (connecting && waitFor(POLLOUT) &&
        send(handle, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char buffer[512];
        // Only the status line matters.
        while (reply.find("\r\n") == std::string::npos && waitFor(POLLIN)) {
            const ssize_t got = recv(handle, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(handle);
    return reply.starts_with("HTTP/1.") && reply.size() > 12 && reply.compare(9, 3, "200") == 0;
}
