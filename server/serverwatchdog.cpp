/*
 * Runs the check on a thread of its own and turns its passes into systemd notices: READY=1 on the
 * first pass, WATCHDOG=1 on each later one. The destructor sets m_stopping under the mutex and
 * wakes m_wake so Run leaves its wait, then joins the thread and sends STOPPING=1. Without a
 * watchdog interval the thread ends once READY=1 is sent.
 */
#include "serverwatchdog.h"

#include "localpage.h"

#include <algorithm>
#include <chrono>

ServerWatchdog::ServerWatchdog(const SystemdNotifier &notifier, Check check)
    : m_notifier(notifier), m_check(std::move(check)) {
    if (m_notifier.Enabled())
        m_thread = std::thread([this] { Run(); });
}

ServerWatchdog::~ServerWatchdog() {
    // No thread runs when the notifier was not enabled, so there is nothing to stop or notify.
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
        // The mutex is released while the check runs, so the destructor can set m_stopping without
        // waiting for a slow check.
        lock.unlock();
        const bool serves = m_check();
        lock.lock();
        // No notice follows once stopping was asked for, even if that check passed.
        if (serves && !m_stopping) {
            if (!ready)
                m_notifier.Notify("READY=1");
            else
                m_notifier.Notify("WATCHDOG=1");
            ready = true;
        }
        if (ready && !m_notifier.WatchdogInterval())
            return;
        // Before ready, checks come at most 200 ms apart; a 10 s watchdog gives 5 s between later
        // checks but 200 ms before the first pass.
        m_wake.wait_for(lock, ready ? interval : std::min(interval, milliseconds(200)),
                        [this] { return m_stopping; });
    }
}

bool PageAnswers(int port, const char *page, std::chrono::milliseconds timeout) {
    const auto reply = FetchLocalPage(port, page, timeout);
    // No reply within the timeout counts as a failed check, like any status other than 200.
    return reply && reply->status == 200;
}
