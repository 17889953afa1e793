#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A few threads working through a queue of limited length. A task that finds the queue
/// full is refused at once, so a burst of slow work (password hashes) is answered "busy"
/// straight away instead of piling up waiting callers.
class BoundedWorkers {
public:
    BoundedWorkers(std::size_t threads, std::size_t queueLength);
    /// Runs every task already queued, then stops the threads.
    ~BoundedWorkers();
    BoundedWorkers(const BoundedWorkers &) = delete;
    BoundedWorkers &operator=(const BoundedWorkers &) = delete;

    /// Queues the task; false, with the task not run, when the queue is full or Finish
    /// was called.
    bool TryRun(std::function<void()> task);
    /// Runs every task already queued, refuses new ones and stops the threads.
    void Finish();

private:
    void Work();

    const std::size_t m_queueLength;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
