#pragma once

#include "gamedatabase.h"
#include "pagereply.h"
#include "presenceregister.h"
#include "servermetrics.h"
#include "waitingreads.h"

#include <set>
#include <string>
#include <string_view>

/// The pages a host's monitoring reads: whether the server works, and its figures. They
/// answer only this machine and the addresses the host names, since the figures tell an
/// outsider how the server is used and how it is being attacked.
class MonitorPages {
public:
    /// The health page: 200 and the version while the database answers a read and would
    /// take a write, else 503.
    static constexpr const char *HealthPath = "/saude";
    /// The figures, in the Prometheus text format.
    static constexpr const char *MetricsPath = "/metricas";

    /// `monitors`: client addresses (as the front end writes them) allowed besides this
    /// machine; `databasePath`: the file whose size is shown; `waiting`: the held reads
    /// counted, if any.
    MonitorPages(GameDatabase &database, PresenceRegister &presence, const ServerMetrics &metrics,
                 std::string databasePath, std::set<std::string> monitors = {},
                 const WaitingReads *waiting = nullptr)
        : m_database(database), m_presence(presence), m_metrics(metrics),
          m_databasePath(std::move(databasePath)), m_monitors(std::move(monitors)),
          m_waiting(waiting) {}

    /// Whether a client may read these pages: one on this machine (`local`), or one of the
    /// named addresses.
    bool Allowed(const std::string &clientAddress, bool local) const;
    /// The health page.
    PageReply Health();
    /// The metrics page.
    PageReply Metrics();

private:
    GameDatabase &m_database;
    PresenceRegister &m_presence;
    const ServerMetrics &m_metrics;
    const std::string m_databasePath;
    const std::set<std::string> m_monitors;
    const WaitingReads *const m_waiting;
};
