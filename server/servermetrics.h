#pragma once

#include <array>
#include <chrono>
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
        /// Requests held until their game or presence list has news.
        std::size_t waitingReads = 0;
    };

    /// The upper bounds, in seconds, of the latency histogram's buckets.
    static constexpr std::array<double, 11> LatencyBounds = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25,
                                                             0.5,   1,    2.5,   5,    10};

    /// A reply sent for `page` (the page's path, or "other" for an address no page
    /// answers) `latency` after its request began; `refusal` is the reason the reply gave,
    /// empty when it refused nothing.
    void CountReply(std::string_view page, int status, std::string_view refusal,
                    std::chrono::steady_clock::duration latency = {});
    /// Connections the front end closed before their request was in, for `reason`.
    void CountClosedConnections(std::string_view reason, std::size_t count);
    /// A login refused for an unknown login or a wrong password (a try that had to wait
    /// included).
    void CountFailedLogin();

    /// The page: every counter so far and the gauges.
    std::string Text(const Gauges &gauges) const;

private:
    /// One page's latencies: how many replies fell within each bound, their sum and count.
    struct Latencies {
        std::array<std::uint64_t, LatencyBounds.size()> buckets{};
        double sumSeconds = 0;
        std::uint64_t count = 0;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Latencies> m_latencies;
    std::map<std::pair<std::string, int>, std::uint64_t> m_replies;
    std::map<std::string, std::uint64_t> m_refusals;
    std::map<std::string, std::uint64_t> m_closed;
    std::uint64_t m_failedLogins = 0;
};
