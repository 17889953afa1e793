#pragma once

#include "systemdnotifier.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/// Tells systemd that the server is ready once it first answers, and then, as often as the
/// unit's watchdog asks, that it still serves: only after a check of the whole server passes.
/// A server that hangs stops passing the check, so systemd restarts it.
class ServerWatchdog {
public:
    /// The check: true when the server serves.
    using Check = std::function<bool()>;

    /// Starts checking on a thread of its own when systemd listens; otherwise does nothing.
    ServerWatchdog(const SystemdNotifier &notifier, Check check);
    /// Says the server is stopping and ends the thread.
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog &) = delete;
    ServerWatchdog &operator=(const ServerWatchdog &) = delete;

private:
    void Run();

    const SystemdNotifier &m_notifier;
    Check m_check;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

/// Whether the server listening on the loopback `port` answers a GET of `page` with 200
/// within `timeout`.
bool PageAnswers(int port, const char *page, std::chrono::milliseconds timeout);
