#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

/// The counts a host's monitor reads from the metrics page, written in the Prometheus text
/// format. Counted by the front end and the login page while serving; thread-safe.
class ServerMetrics {
public:
    /// Different refusal reasons counted apart; any further ones are counted as "other", so
    /// that the page stays small whatever the reasons hold.
    static constexpr std::size_t MaximumReasons = 64;

    /// Figures read when the page is asked for.
    struct Gauges {
        std::size_t playersOnLine = 0;
        std::size_t gamesLive = 0;
        /// The database file and its write-ahead log.
        std::uintmax_t databaseBytes = 0;
    };

    /// A reply sent for `page` (the page's path, or "other" for an address no page
    /// answers); `refusal` is the reason the reply gave, empty when it refused nothing.
    void CountReply(std::string_view page, int status, std::string_view refusal);
    /// Connections the front end closed before their request was in, for `reason`.
    void CountClosedConnections(std::string_view reason, std::size_t count);
    /// A login refused for an unknown login or a wrong password (a try that had to wait
    /// included).
    void CountFailedLogin();

    /// The page: every counter so far and the gauges.
    std::string Text(const Gauges &gauges) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, int>, std::uint64_t> m_replies;
    std::map<std::string, std::uint64_t> m_refusals;
    std::map<std::string, std::uint64_t> m_closed;
    std::uint64_t m_failedLogins = 0;
};
