/*
 * The constructor starts the threads, and each one loops in Work. TryRun adds a task under the
 * mutex and wakes one thread. Finish sets m_stopping, wakes every thread and joins them. Threads
 * keep taking tasks until the queue is empty, so a stop still runs what was queued.
 */
#include "boundedworkers.h"

BoundedWorkers::BoundedWorkers(std::size_t threads, std::size_t queueLength)
    : m_queueLength(queueLength) {
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

BoundedWorkers::~BoundedWorkers() {
    Finish();
}

void BoundedWorkers::Finish() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The joinable check lets Finish run twice: an explicit call and then the destructor.
    for (std::thread &thread : m_threads)
        if (thread.joinable())
            thread.join();
}

bool BoundedWorkers::TryRun(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        // A full queue is refused at once: the task is not queued, and the caller does not wait
        // for room.
        if (m_stopping || m_queue.size() >= m_queueLength)
            return false;
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void BoundedWorkers::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // The queue is empty here only when m_stopping is set, since the wait returns for
            // nothing else.
            if (m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
    }
}
