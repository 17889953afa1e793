#pragma once

#include "clock.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/// Who is on line: a user is on line while their last ping is at most 45 seconds old.
/// The game centre pings every 15 seconds, so two lost pings do not drop anyone.
/// Kept in memory only: after a restart every centre is back within one ping.
class PresenceRegister {
public:
    /// A user on line.
    struct Entry {
        int code = 0;
        std::string name;
        /// The client address of the user's last ping, as the front end counts clients.
        std::string address;
        /// When the user came on line, for as long as the pings have kept them there.
        std::chrono::steady_clock::time_point since;
    };

    /// How long a ping keeps its user on line.
    static constexpr std::chrono::seconds Lifetime{45};

    explicit PresenceRegister(const Clock &clock) : m_clock(clock) {}

    /// Marks the user as on line now, pinging from the client `address`.
    void Ping(int code, const std::string &name, const std::string &address = {});
    /// Takes the user off line at once.
    void Logoff(int code);
    /// The users on line, ordered by name (then code) so the centre's list stays steady;
    /// users whose pings stopped are forgotten here.
    std::vector<Entry> OnLine();
    /// Whether the user's last ping keeps them on line now.
    bool IsOnLine(int code);
    /// A count that grows whenever someone comes on line or leaves it (users whose pings
    /// stopped are forgotten here), so that a caller can tell the list changed.
    std::uint64_t Changes();

private:
    struct Seen {
        std::string name;
        std::string address;
        std::chrono::steady_clock::time_point since;
        std::chrono::steady_clock::time_point lastPing;
    };

    const Clock &m_clock;
    std::mutex m_mutex;
    std::map<int, Seen> m_users;
    std::uint64_t m_changes = 0;

    /// Forgets the users whose pings stopped; the caller holds the mutex.
    void ForgetSilent(std::chrono::steady_clock::time_point now);
};
