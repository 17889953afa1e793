#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// Tells systemd how the server is doing, through the datagram socket a unit of Type=notify
/// names in NOTIFY_SOCKET: ready to serve, still serving (when the unit set WatchdogSec, which
/// gives WATCHDOG_USEC), stopping. Without those variables it does nothing.
class SystemdNotifier {
public:
    /// Reads NOTIFY_SOCKET and WATCHDOG_USEC from the environment.
    SystemdNotifier();

    /// Whether systemd listens.
    bool Enabled() const { return !m_socketPath.empty(); }
    /// How often systemd wants to hear that the server still serves; nothing when it does not.
    std::optional<std::chrono::microseconds> WatchdogInterval() const { return m_watchdog; }
    /// Sends one state line, such as "READY=1"; false when it could not be sent.
    bool Notify(std::string_view state) const;

private:
    std::string m_socketPath;
    std::optional<std::chrono::microseconds> m_watchdog;
};
