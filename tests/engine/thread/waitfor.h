#pragma once

#include <QCoreApplication>

#include <chrono>
#include <thread>

/// Handles the window thread's events until done() holds. The long deadline only keeps a
/// broken engine from hanging the test run; nothing is asserted about how long it takes.
template <typename Done> bool WaitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Handles the events that are waiting now and those that come in a short while, for tests
/// that check that nothing happens.
inline void SettleEvents() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
