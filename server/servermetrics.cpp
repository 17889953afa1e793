/*
 * Counts replies, latencies, refusals, closed connections and failed logins into maps under one
 * mutex, and Text renders them in the Prometheus text format. The maps are ordered, so each
 * metric's lines come out sorted by label value. Gauges are not stored: the caller passes them to
 * Text when the page is asked for.
 */
#include "servermetrics.h"

#include <cstdio>

namespace {

/// A label value as the format writes it: backslash, double quote and line end escaped.
std::string LabelValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        // A line end becomes a backslash and n, and a quote or backslash gets a backslash before
        // it, so a"b becomes a\"b.
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return escaped;
}

/// The HELP and TYPE lines of one metric.
std::string Header(const char *name, const char *help, const char *type) {
    return std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

/// A counter of one label: one line per value.
std::string ByLabel(const char *name, const char *help, const char *label,
                    const std::map<std::string, std::uint64_t> &counts) {
    // Writes one line per map entry in key order, for example name{reason="x"} 3.
    std::string text = Header(name, help, "counter");
    for (const auto &[value, count] : counts)
        text += std::string(name) + "{" + label + "=\"" + LabelValue(value) + "\"} " +
                std::to_string(count) + "\n";
    return text;
}

/// A gauge without labels.
std::string Gauge(const char *name, const char *help, std::uintmax_t value) {
    return Header(name, help, "gauge") + name + " " + std::to_string(value) + "\n";
}

} // namespace

void ServerMetrics::CountReply(std::string_view page, int status, std::string_view refusal,
                               std::chrono::steady_clock::duration latency) {
    const double seconds = std::chrono::duration<double>(latency).count();
    std::lock_guard lock(m_mutex);
    ++m_replies[{std::string(page), status}];
    Latencies &latencies = m_latencies[std::string(page)];
    // Buckets are cumulative: a 0.03 s reply counts in the 0.05 bucket and all 7 above it, 8 in
    // all. A reply over 10 s counts in no bucket, only in count.
    for (std::size_t i = 0; i < LatencyBounds.size(); ++i)
        if (seconds <= LatencyBounds[i])
            ++latencies.buckets[i];
    latencies.sumSeconds += seconds;
    ++latencies.count;
    if (refusal.empty())
        return;
    // A reason already counted keeps its own line. A new reason arriving once the map holds
    // MaximumReasons keys goes to "other", which may itself become a 65th key.
    const bool known = m_refusals.contains(std::string(refusal));
    ++m_refusals[known || m_refusals.size() < MaximumReasons ? std::string(refusal) : "other"];
}

void ServerMetrics::CountClosedConnections(std::string_view reason, std::size_t count) {
    // A zero count creates no reason entry, so no line for that reason appears on the page.
    if (count == 0)
        return;
    std::lock_guard lock(m_mutex);
    m_closed[std::string(reason)] += count;
}

void ServerMetrics::CountFailedLogin() {
    std::lock_guard lock(m_mutex);
    ++m_failedLogins;
}

std::string ServerMetrics::Text(const Gauges &gauges) const {
    std::lock_guard lock(m_mutex);
    // Each counter gets its HELP and TYPE lines even while it has no samples.
    std::string text =
        Header("xadrez_requests_total", "Replies sent, by page and status.", "counter");
    for (const auto &[key, count] : m_replies)
        text += "xadrez_requests_total{page=\"" + LabelValue(key.first) + "\",status=\"" +
                std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
    text +=
        Header("xadrez_request_seconds",
               "Time from a request's first line to its reply being queued, by page.", "histogram");
    for (const auto &[page, latencies] : m_latencies) {
        const std::string label = "page=\"" + LabelValue(page) + "\"";
        for (std::size_t i = 0; i < LatencyBounds.size(); ++i) {
            char bound[16];
            // %g writes each bound in its shortest form: 0.005 as 0.005 and 1 as 1.
            std::snprintf(bound, sizeof bound, "%g", LatencyBounds[i]);
            text += "xadrez_request_seconds_bucket{" + label + ",le=\"" + bound + "\"} " +
                    std::to_string(latencies.buckets[i]) + "\n";
        }
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.6f", latencies.sumSeconds);
        // Every reply falls within +Inf, so that bucket's value is the count itself.
        text += "xadrez_request_seconds_bucket{" + label + ",le=\"+Inf\"} " +
                std::to_string(latencies.count) + "\n" + "xadrez_request_seconds_sum{" + label +
                "} " + sum + "\n" + "xadrez_request_seconds_count{" + label + "} " +
                std::to_string(latencies.count) + "\n";
    }
    text += ByLabel("xadrez_refused_requests_total",
                    "Requests refused, by the reason sent in X-Refusal.", "reason", m_refusals);
    text +=
        ByLabel("xadrez_closed_connections_total",
                "Connections closed before their request was in, by reason.", "reason", m_closed);
    text += Header("xadrez_logins_failed_total",
                   "Logins refused for an unknown login or a wrong password.", "counter") +
            "xadrez_logins_failed_total " + std::to_string(m_failedLogins) + "\n";
    // The gauges come from the caller at render time; nothing here keeps them.
    text += Gauge("xadrez_players_on_line", "Players whose game centre pinged lately.",
                  gauges.playersOnLine);
    text += Gauge("xadrez_games_live", "Games accepted and not yet ended.", gauges.gamesLive);
    text += Gauge("xadrez_waiting_reads", "Requests held until their game or list has news.",
                  gauges.waitingReads);
    text += Gauge("xadrez_database_bytes", "The database file and its write-ahead log, in bytes.",
                  gauges.databaseBytes);
    return text;
}
