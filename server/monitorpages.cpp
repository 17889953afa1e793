/*
 * Serves the monitoring pages from the shared database, presence register, metrics and held-read
 * count. Allowed decides who may read them, and Health and Metrics each build a PageReply.
 */
#include "monitorpages.h"

#include <filesystem>

namespace {

/// The size of a file, 0 when it is not there.
std::uintmax_t FileBytes(const std::string &path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // A missing or unreadable file counts as 0 rather than failing the page.
    return error ? 0 : bytes;
}

} // namespace

bool MonitorPages::Allowed(const std::string &clientAddress, bool local) const {
    return local || m_monitors.contains(clientAddress);
}

PageReply MonitorPages::Health() {
    // Both a read check and a write check must pass. On failure the 503 carries its reason in the
    // refusal header, where a health check fetching this page sees it.
    if (!m_database.Answers() || !m_database.TakesWrites()) {
        PageReply reply =
            TextReply("xadrez-server " XADREZ_SERVER_VERSION ": the database does not answer\n");
        reply.status = 503;
        reply.refusal = "the database does not answer";
        return reply;
    }
    return TextReply("xadrez-server " XADREZ_SERVER_VERSION "\n");
}

PageReply MonitorPages::Metrics() {
    ServerMetrics::Gauges gauges;
    gauges.playersOnLine = m_presence.OnLine().size();
    gauges.gamesLive = m_database.LiveGameCount();
    // The size shown is the database file plus its write-ahead log, each counted as 0 when absent.
    gauges.databaseBytes = FileBytes(m_databasePath) + FileBytes(m_databasePath + "-wal");
    gauges.waitingReads = m_waiting ? m_waiting->Count() : 0;
    PageReply reply = TextReply(m_metrics.Text(gauges));
    reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
    return reply;
}
