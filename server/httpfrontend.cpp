#include "httpfrontend.h"

#include "browserform.h"
#include "clientaddress.h"
#include "pages.h"
#include "requestbodies.h"
#include "serverlog.h"
#include "session.h"

#include <cstring>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

/// A request on its way through the library's calls: the body as it arrives, then the
/// reply to send.
struct HttpFrontEnd::Exchange {
    /// When the request's first line and header lines were in.
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    const Route *route = nullptr;
    PageRequest request;
    std::optional<PageReply> reply;
    MHD_Connection *connection = nullptr;
    /// Where the page runs once the whole request is in.
    Lane lane = Lane::Event;
    /// The account whose live session the request showed; 0 for none.
    int user = 0;
    /// Whether the request was ever held, and until when it may be.
    bool held = false;
    WaitingReads::TimePoint waitEnd;
};

namespace {

/// The reading of a games page body.
using Invitation = std::optional<GamesRequest>;

/// Connections closed before their request was in, for `reason`: counted for the monitors
/// and written to the log, since each closing blocks a client that held the server up.
void CountClosed(ServerMetrics *metrics, std::string_view reason, int count) {
    if (count <= 0)
        return;
    if (metrics)
        metrics->CountClosedConnections(reason, static_cast<std::size_t>(count));
    ServerLog::Refusal(reason, std::to_string(count) + " connections closed");
}

/// The longest session header kept.
constexpr std::size_t MaximumSessionLength = 2 * SessionTable::TokenBytes;
/// The longest If-None-Match header read: a browser sends the one tag it holds.
constexpr std::size_t MaximumValidatorsLength = 1024;

MHD_Result Result(bool ok) {
    return ok ? MHD_YES : MHD_NO;
}

/// Queues the reply; every connection is closed after its reply, as the programs expect.
bool SendReply(MHD_Connection *connection, const PageReply &reply) {
    const bool lasting = reply.lastingBody.data() != nullptr;
    const std::string_view body = lasting ? reply.lastingBody : std::string_view(reply.body);
    MHD_Response *response =
        MHD_create_response_from_buffer(body.size(), const_cast<char *>(body.data()),
                                        lasting ? MHD_RESPMEM_PERSISTENT : MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    if (!reply.contentType.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    if (!reply.refusal.empty())
        MHD_add_response_header(response, Session::RefusalHeader, reply.refusal.c_str());
    for (const auto &[name, value] : reply.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return queued == MHD_YES;
}

/// The body length the client announced, or nothing when it sent none (or a chunked body).
std::optional<unsigned long long> AnnouncedLength(MHD_Connection *connection) {
    const char *text =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!text)
        return std::nullopt;
    char *end = nullptr;
    const unsigned long long length = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' ? std::optional(length) : std::nullopt;
}

} // namespace

struct HttpFrontEnd::Callbacks {
    static MHD_Result Answer(void *self, MHD_Connection *connection, const char *url,
                             const char *method, const char *, const char *upload,
                             std::size_t *uploadSize, void **context) {
        return Result(static_cast<HttpFrontEnd *>(self)->Answer(connection, url, method, upload,
                                                                uploadSize, context));
    }

    static void Completed(void *self, MHD_Connection *, void **context,
                          MHD_RequestTerminationCode) {
        auto *exchange = static_cast<Exchange *>(*context);
        if (exchange && exchange->held)
            --static_cast<HttpFrontEnd *>(self)->m_heldRequests;
        delete exchange;
        *context = nullptr;
    }

    static void Connection(void *self, MHD_Connection *connection, void **,
                           MHD_ConnectionNotificationCode change) {
        auto *frontEnd = static_cast<HttpFrontEnd *>(self);
        if (change == MHD_CONNECTION_NOTIFY_CLOSED) {
            frontEnd->m_idle.Closed(connection);
            return;
        }
        const MHD_ConnectionInfo *info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        const int closed =
            frontEnd->m_idle.Opened(connection, info ? info->connect_fd : -1,
                                    frontEnd->ClientOf(connection), IdleConnections::Clock::now());
        CountClosed(frontEnd->m_metrics, "server full", closed);
    }
};

HttpFrontEnd::HttpFrontEnd(ServerPages pages, FrontEndLimits limits, ServerMetrics *metrics)
    : m_limits(limits), m_routes(MakeRoutes(pages)), m_sessions(pages.sessions), m_metrics(metrics),
      m_waiting(pages.waiting), m_presence(pages.presence),
      // Behind a proxy every connection comes from the proxy's address.
      m_idle({limits.requestTime, limits.behindProxy ? 0 : limits.idleConnectionsPerAddress,
              limits.PressureConnections(), std::chrono::seconds(1),
              limits.idleConnectionsPerSession}),
      m_database(DatabaseThreads, DatabaseQueueLength),
      m_hashing(HashingThreads, HashingQueueLength),
      m_registrations(RegistrationThreads, RegistrationQueueLength),
      m_waitingWork(WaitingThreads, limits.WaitingReads()),
      m_wokenWork(WokenThreads, limits.WaitingReads()) {}

HttpFrontEnd::~HttpFrontEnd() {
    if (m_listenSocket >= 0)
        close(m_listenSocket);
}

std::vector<HttpFrontEnd::Route> HttpFrontEnd::MakeRoutes(ServerPages pages) {
    auto &accounts = pages.accounts;
    auto &presence = pages.presence;
    auto &relay = pages.relay;
    auto &game = pages.game;
    auto &info = pages.info;
    auto &page = pages.page;
    // The check of a page that acts for a user or a game sits beside the page, so that no
    // such page can be added without it; without sessions every page is open.
    SessionGuard *sessions = pages.sessions;
    auto guarded = [sessions](auto check) -> Route::Guard {
        if (!sessions)
            return {};
        return [sessions, check](PageRequest &r) { return check(*sessions, r); };
    };
    // A body is read once, into what the session check and the page both act on.
    auto reads = [](auto read) -> std::function<void(PageRequest &)> {
        return [read](PageRequest &r) { r.typed = read(r.body); };
    };
    auto readsGamePage = [](FieldOrder names) -> std::function<void(PageRequest &)> {
        return [names](PageRequest &r) { r.typed = ReadGamePageRequest(r.body, names); };
    };
    // The game pages check that the caller plays the game, and as its own side unless the
    // page names the winner there.
    auto gamePageGuard = [&guarded](bool txtidIsCaller) {
        return guarded([txtidIsCaller](SessionGuard &g, const PageRequest &r) {
            return g.GamePage(r.As<GamePageRequest>(), r.session, txtidIsCaller);
        });
    };
    // With sessions, a relay read first looks the game's players up in the database.
    const Lane relayRead = sessions ? Lane::Database : Lane::Event;
    std::vector<Route> routes = {
        {"POST", ServerPage::Login, Lane::Hashing,
         [&accounts](const PageRequest &r) { return accounts.Login(r.body, r.clientAddress); }},
        {"POST", ServerPage::PasswordChange, Lane::Hashing,
         [&accounts](const PageRequest &r) {
             return accounts.ChangePassword(r.body, r.clientAddress);
         }},
        {"POST", ServerPage::Presence, Lane::Database,
         [&presence](const PageRequest &r) {
             return presence.Logs(r.As<PresenceRequest>(), r.clientAddress);
         },
         guarded([](SessionGuard &g, const PageRequest &r) {
             return g.Presence(r.As<PresenceRequest>(), r.session);
         }),
         false, reads(ReadPresenceRequest),
         [](const PageRequest &r) -> std::optional<WaitFor> {
             // One held ping per user: a newer one replaces it.
             const auto &ping = r.As<PresenceRequest>();
             if (!ping.error.empty() || !ping.code || ping.act != Act::Ping ||
                 ping.waitSeconds == 0)
                 return std::nullopt;
             return WaitFor{WaitingReads::PresenceOf(*ping.code), 0, ping.waitSeconds};
         }},
        {"POST", ServerPage::Games, Lane::Database,
         [&presence](const PageRequest &r) { return presence.Games(r.As<Invitation>()); },
         guarded([](SessionGuard &g, const PageRequest &r) {
             return g.Invitations(r.As<Invitation>(), r.session);
         }),
         false, reads(ParseGamesRequest)},
        {"POST", ServerPage::RelayWrite, Lane::Database,
         [&relay](const PageRequest &r) { return relay.Append(r.As<RelayWriteRequest>()); },
         guarded([](SessionGuard &g, const PageRequest &r) {
             return g.RelayWrite(r.As<RelayWriteRequest>(), r.session);
         }),
         false, reads(ReadRelayWriteRequest)},
        {"POST", ServerPage::RelayRead, relayRead,
         [&relay](const PageRequest &r) { return relay.Read(r.As<RelayReadRequest>(), r.player); },
         guarded([](SessionGuard &g, PageRequest &r) {
             return g.RelayRead(r.As<RelayReadRequest>(), r.session, &r.player);
         }),
         false, reads(ReadRelayReadRequest),
         [](const PageRequest &r) -> std::optional<WaitFor> {
             const auto &read = r.As<RelayReadRequest>();
             if (!read.error.empty() || read.waitSeconds == 0)
                 return std::nullopt;
             return WaitFor{read.game, r.player, read.waitSeconds};
         },
         true},
        {"POST", ServerPage::Poll, Lane::Database,
         [&game](const PageRequest &r) { return game.Poll(r.As<GamePageRequest>()); },
         gamePageGuard(true), false, reads(ReadPollRequest),
         [](const PageRequest &r) -> std::optional<WaitFor> {
             const auto &poll = r.As<GamePageRequest>();
             if (!poll.error.empty() || poll.waitSeconds == 0)
                 return std::nullopt;
             return WaitFor{poll.game, poll.side == Side::White ? 0 : 1, poll.waitSeconds};
         }},
        {"POST", ServerPage::SetMove, Lane::Database,
         [&game](const PageRequest &r) { return game.SetMove(r.As<GamePageRequest>()); },
         gamePageGuard(true), false, readsGamePage(BodyFields::SetMove)},
        {"POST", ServerPage::SetCommand, Lane::Database,
         [&game](const PageRequest &r) { return game.SetCommand(r.As<GamePageRequest>()); },
         gamePageGuard(true), false, readsGamePage(BodyFields::SetCommand)},
        {"POST", ServerPage::Clock, Lane::Database,
         [&game](const PageRequest &r) { return game.Clock(r.As<GamePageRequest>()); },
         gamePageGuard(true), false, readsGamePage(BodyFields::GamePage)},
        {"POST", ServerPage::TimeOver, Lane::Database,
         [&game](const PageRequest &r) { return game.TimeOver(r.As<GamePageRequest>()); },
         gamePageGuard(false), false, readsGamePage(BodyFields::TimeOver)},
        {"GET", ServerPage::News, Lane::Event,
         [&info](const PageRequest &) { return info.News(); }},
        {"GET", "/", Lane::Event, [&info](const PageRequest &) { return info.Home(); }},
        {"GET", ServerPage::Download, Lane::Event,
         [&info](const PageRequest &) { return info.Download(); }},
        {"GET", ServerPage::Registration, Lane::Event,
         [&accounts](const PageRequest &r) {
             return r.act == ServerPage::RegistrationAct ? accounts.RegistrationForm()
                                                         : Refusal(404, "unknown act");
         }},
        {"POST", ServerPage::Registration, Lane::Registration,
         [&accounts](const PageRequest &r) {
             return r.act == ServerPage::RegistrationAct
                        ? accounts.Register(DecodeBrowserForm(r.body), r.clientAddress)
                        : Refusal(404, "unknown act");
         }},
        {"GET", "/jogar", Lane::Event,
         [](const PageRequest &) {
             PageReply moved = Refusal(301, "the page lives under /jogar/");
             moved.headers = {{"Location", std::string(StaticFiles::Prefix)}};
             return moved;
         }},
        {"GET",
         StaticFiles::Prefix.data(),
         Lane::Event,
         [&page](const PageRequest &r) {
             return page.Serve(std::string_view(r.path).substr(StaticFiles::Prefix.size()),
                               r.ifNoneMatch, r.version);
         },
         {},
         true},
    };
    if (LiveGamesPage *liveGames = pages.liveGames) {
        // Its body is the presence page's (txtcod=N&act=...), and so is its check: it acts
        // only for the caller.
        routes.push_back(
            {"POST", ServerPage::LiveGames, Lane::Database,
             [liveGames](const PageRequest &r) { return liveGames->List(r.As<PresenceRequest>()); },
             guarded([](SessionGuard &g, const PageRequest &r) {
                 return g.Presence(r.As<PresenceRequest>(), r.session);
             }),
             false, reads(ReadPresenceRequest)});
    }
    if (ChallengePages *challenges = pages.challenges) {
        routes.push_back({"POST", ServerPage::Challenges, Lane::Database,
                          [challenges](const PageRequest &r) {
                              return challenges->Act(r.As<ChallengeRequest>());
                          },
                          guarded([](SessionGuard &g, const PageRequest &r) {
                              return g.Challenges(r.As<ChallengeRequest>(), r.session);
                          }),
                          false, reads(ReadChallengeRequest)});
    }
    if (RematchPage *rematch = pages.rematch) {
        // Only the finished game's players act, each as its own side, as on the game pages.
        routes.push_back(
            {"POST", ServerPage::Rematch, Lane::Database,
             [rematch](const PageRequest &r) { return rematch->Act(r.As<GamePageRequest>()); },
             gamePageGuard(true), false, readsGamePage(BodyFields::Rematch)});
    }
    if (SpectatorPages *spectators = pages.spectators) {
        routes.push_back({"POST", ServerPage::Watch, Lane::Database,
                          [spectators](const PageRequest &r) {
                              return spectators->Answer(r.As<WatchRequest>(), r.spectator);
                          },
                          guarded([](SessionGuard &g, PageRequest &r) {
                              return g.Watch(r.As<WatchRequest>(), r.session, &r.spectator);
                          }),
                          false, reads(ReadWatchRequest),
                          [](const PageRequest &r) -> std::optional<WaitFor> {
                              const auto &read = r.As<WatchRequest>();
                              if (!read.error.empty() || read.waitSeconds == 0 ||
                                  read.act != WatchAct::Lines)
                                  return std::nullopt;
                              // Asked first before the session check has named the spectator:
                              // the read may still wait (the game's version is read then). Once
                              // named, one held read per spectator and game: a newer one
                              // replaces it.
                              if (!r.spectator)
                                  return WaitFor{read.game, std::nullopt, read.waitSeconds};
                              return WaitFor{read.game, WaitingReads::SpectatorOf(*r.spectator),
                                             read.waitSeconds};
                          }});
    }
    if (PuzzlePages *puzzles = pages.puzzles) {
        routes.push_back(
            {"POST", ServerPage::PuzzleRecord, Lane::Database,
             [puzzles](const PageRequest &r) { return puzzles->Act(r.As<PuzzleRecordRequest>()); },
             guarded([](SessionGuard &g, const PageRequest &r) {
                 return g.PuzzleRecord(r.As<PuzzleRecordRequest>(), r.session);
             }),
             false, reads(ReadPuzzleRecordRequest)});
    }
    if (ArchivePages *archive = pages.archive) {
        // Any logged-in player reads any player's finished games and ratings, and the ranking.
        const Route::Guard member =
            guarded([](SessionGuard &g, const PageRequest &r) { return g.LoggedIn(r.session); });
        using ArchivePage = PageReply (ArchivePages::*)(std::string_view);
        const std::pair<const char *, ArchivePage> archivePages[] = {
            {ServerPage::History, &ArchivePages::History},
            {ServerPage::GamePgn, &ArchivePages::GamePgn},
            {ServerPage::HistoryPgn, &ArchivePages::HistoryPgn},
            {ServerPage::Ratings, &ArchivePages::Ratings},
            {ServerPage::Ranking, &ArchivePages::Ranking}};
        for (const auto &archivePage : archivePages) {
            const ArchivePage answer = archivePage.second;
            routes.push_back(
                {"POST", archivePage.first, Lane::Database,
                 [archive, answer](const PageRequest &r) { return (archive->*answer)(r.body); },
                 member});
        }
    }
    if (MonitorPages *monitor = pages.monitor) {
        const Route::Guard local = [monitor](PageRequest &r) -> std::optional<PageReply> {
            if (monitor->Allowed(r.clientAddress, r.local))
                return std::nullopt;
            return Refusal(403, "the monitoring pages answer only this machine and the addresses"
                                " named with --monitor-from");
        };
        // Both read the database, which may keep them waiting.
        routes.push_back({"GET", MonitorPages::HealthPath, Lane::Database,
                          [monitor](const PageRequest &) { return monitor->Health(); }, local});
        routes.push_back({"GET", MonitorPages::MetricsPath, Lane::Database,
                          [monitor](const PageRequest &) { return monitor->Metrics(); }, local});
    }
    return routes;
}

const HttpFrontEnd::Route *HttpFrontEnd::FindRoute(const char *method, const char *url) const {
    for (const Route &route : m_routes)
        if (std::strcmp(route.method, method) == 0 &&
            (route.underPath ? std::string_view(url).starts_with(route.path)
                             : std::strcmp(route.path, url) == 0))
            return &route;
    return nullptr;
}

const char *HttpFrontEnd::ProxiedClient(MHD_Connection *connection, const sockaddr *peer) const {
    if (!m_limits.behindProxy || !IsLoopback(peer))
        return nullptr;
    const char *named = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Real-IP");
    return named && ClientAddressText(named) ? named : nullptr;
}

std::string HttpFrontEnd::ClientOf(MHD_Connection *connection) const {
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const sockaddr *peer = info ? info->client_addr : nullptr;
    if (const char *proxied = ProxiedClient(connection, peer))
        return *ClientAddressText(proxied);
    return ClientAddressText(peer);
}

bool HttpFrontEnd::IsLocalClient(MHD_Connection *connection) const {
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const sockaddr *peer = info ? info->client_addr : nullptr;
    if (const char *proxied = ProxiedClient(connection, peer))
        return IsLoopback(std::string_view(proxied));
    return IsLoopback(peer);
}

bool HttpFrontEnd::Send(MHD_Connection *connection, const Exchange &exchange) {
    const PageReply &reply = *exchange.reply;
    // Each page by its path, so that the figures hold no address a client made up.
    if (m_metrics)
        m_metrics->CountReply(exchange.route ? exchange.route->path : "other", reply.status,
                              reply.refusal, std::chrono::steady_clock::now() - exchange.began);
    return SendReply(connection, reply);
}

bool HttpFrontEnd::Answer(MHD_Connection *connection, const char *url, const char *method,
                          const char *upload, std::size_t *uploadSize, void **context) {
    auto *exchange = static_cast<Exchange *>(*context);
    if (!exchange) {
        // The request line and header lines are in; the body, if any, follows.
        exchange = new Exchange;
        *context = exchange;
        exchange->route = FindRoute(method, url);
        const auto announced = AnnouncedLength(connection);
        if (!exchange->route) {
            exchange->reply = Refusal(404, "no such page");
        } else if (MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr) >
                   static_cast<int>(MaximumHeaderLines)) {
            exchange->reply = Refusal(431, "too many header lines");
        } else if (announced && *announced > MaximumBodySize) {
            exchange->reply = Refusal(413, "request body too large");
        }
        if (exchange->reply)
            return Send(connection, *exchange);
        const char *act = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "act");
        exchange->request.act = act ? act : "";
        const char *version = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "v");
        exchange->request.version = version ? version : "";
        exchange->request.path = url;
        exchange->request.clientAddress = ClientOf(connection);
        exchange->request.local = IsLocalClient(connection);
        // A longer header was never a token the server gave out; it is not kept.
        const char *session =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, SessionGuard::HeaderName);
        if (session && std::strlen(session) <= MaximumSessionLength)
            exchange->request.session = session;
        // A browser names the versions of a page file it holds; a longer list is not read.
        const char *held =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
        if (held && std::strlen(held) <= MaximumValidatorsLength)
            exchange->request.ifNoneMatch = held;
        if (m_sessions && !exchange->request.session.empty())
            if (const auto user = m_sessions->LiveUser(exchange->request.session)) {
                m_idle.ShowedSession(connection, *user);
                exchange->user = *user;
            }
        return true;
    }
    if (*uploadSize > 0) {
        PageRequest &request = exchange->request;
        if (exchange->reply || request.body.size() + *uploadSize > MaximumBodySize) {
            // A chunked body announces no length, so the limit is checked as it arrives.
            // The rest of the body is not read: the connection closes after the refusal.
            *uploadSize = 0;
            if (exchange->reply)
                return true;
            exchange->reply = Refusal(413, "request body too large");
            return Send(connection, *exchange);
        }
        request.body.append(upload, *uploadSize);
        *uploadSize = 0;
        return true;
    }
    // The whole request is in: its time bound no longer applies.
    m_idle.Completed(connection);
    if (exchange->reply)
        return Send(connection, *exchange);
    if (exchange->route->read)
        exchange->route->read(exchange->request);
    // A request that may wait runs on its own workers, never on an event thread: the
    // time-outs it records may wait for the disk.
    const Route &route = *exchange->route;
    const bool mayWait = m_waiting && route.waitFor && route.waitFor(exchange->request);
    exchange->lane = mayWait ? Lane::Waiting : route.lane;
    if (exchange->lane == Lane::Event) {
        exchange->reply = RunPage(*exchange);
        return Send(connection, *exchange);
    }
    // The connection waits, holding no event thread, until a worker has its reply.
    exchange->connection = connection;
    MHD_suspend_connection(connection);
    if (!WorkersOf(exchange->lane).TryRun([this, exchange] { Serve(*exchange, false); })) {
        exchange->reply = Refusal(503, "busy: too many requests waiting");
        ServerLog::Refusal(exchange->reply->refusal, exchange->route->path);
        MHD_resume_connection(connection);
    }
    return true;
}

BoundedWorkers &HttpFrontEnd::WorkersOf(Lane lane) {
    return lane == Lane::Hashing        ? m_hashing
           : lane == Lane::Registration ? m_registrations
           : lane == Lane::Waiting      ? m_waitingWork
                                        : m_database;
}

void HttpFrontEnd::Serve(Exchange &exchange, bool again) {
    // The game's version is read before the page runs, so that a change while it runs
    // wakes the read at once instead of being missed.
    std::optional<WaitFor> wait;
    if (m_waiting && exchange.route->waitFor)
        wait = exchange.route->waitFor(exchange.request);
    const std::uint64_t seen = wait ? m_waiting->Version(wait->game) : 0;
    exchange.reply = again ? RunPageAgain(exchange) : RunPage(exchange);
    if (wait && exchange.reply->nothingNew && Hold(exchange, seen))
        return;
    MHD_resume_connection(exchange.connection);
}

bool HttpFrontEnd::Hold(Exchange &exchange, std::uint64_t seen) {
    // Marked before the first hold: once held, another thread may wake and serve it.
    if (!exchange.held) {
        exchange.held = true;
        ++m_heldRequests;
        exchange.waitEnd = m_waiting->Now() +
                           std::chrono::seconds(exchange.route->waitFor(exchange.request)->seconds);
    }
    for (;;) {
        // Asked again after the page ran: the session check names the reading player.
        const std::optional<WaitFor> wait = exchange.route->waitFor(exchange.request);
        if (!wait || m_waiting->Now() >= exchange.waitEnd)
            return false;
        const MHD_ConnectionInfo *info =
            MHD_get_connection_info(exchange.connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        const WaitingReads::Reader reader{wait->game, wait->player, exchange.user,
                                          exchange.request.clientAddress,
                                          info ? info->connect_fd : -1};
        Exchange *held = &exchange;
        const auto wake = [this, held](WaitingReads::Wake why) {
            // Woken before its wait ended, a relay read's game has news, almost always a
            // line just stored; woken at its end, it looks a last time, which asks the
            // database, as the other held pages do.
            BoundedWorkers &workers = held->route->newsInMemory && m_waiting->Now() < held->waitEnd
                                          ? m_wokenWork
                                          : WorkersOf(held->lane);
            const bool rerun = why == WaitingReads::Wake::News &&
                               workers.TryRun([this, held] { Serve(*held, true); });
            if (!rerun)
                MHD_resume_connection(held->connection);
        };
        std::string why;
        switch (m_waiting->Hold(reader, seen, exchange.waitEnd, wake, &why)) {
        case WaitingReads::Held::Yes:
            return true;
        case WaitingReads::Held::Changed:
            seen = m_waiting->Version(wait->game);
            exchange.reply = RunPageAgain(exchange);
            if (!exchange.reply->nothingNew)
                return false;
            continue;
        case WaitingReads::Held::Stopping:
            return false;
        case WaitingReads::Held::Refused:
            exchange.reply = Refusal(429, why);
            ServerLog::Refusal(why, exchange.request.clientAddress);
            return false;
        }
        return false;
    }
}

PageReply HttpFrontEnd::RunPage(Exchange &exchange) const {
    try {
        if (exchange.route->guard)
            if (auto refusal = exchange.route->guard(exchange.request))
                return *refusal;
        return exchange.route->page(exchange.request);
    } catch (...) {
        return Refusal(500, "the page failed");
    }
}

PageReply HttpFrontEnd::RunPageAgain(const Exchange &exchange) const {
    try {
        return exchange.route->page(exchange.request);
    } catch (...) {
        return Refusal(500, "the page failed");
    }
}

bool HttpFrontEnd::Bind(const std::string &host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;
    const int listening = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    const bool bound =
        listening >= 0 && setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
        ::bind(listening, found->ai_addr, found->ai_addrlen) == 0 &&
        // Every request is a new connection: a wide backlog keeps a burst from being dropped.
        ::listen(listening, SOMAXCONN) == 0 &&
        fcntl(listening, F_SETFL, fcntl(listening, F_GETFL) | O_NONBLOCK) == 0;
    freeaddrinfo(found);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (!bound || getsockname(listening, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (listening >= 0)
            close(listening);
        return false;
    }
    m_port =
        ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port
                                            : reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    m_listenSocket = listening;
    return true;
}

bool HttpFrontEnd::Run() {
    if (m_listenSocket < 0)
        return false;
    const unsigned timeoutSeconds = static_cast<unsigned>(m_limits.requestTime.count());
    MHD_Daemon *daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
        nullptr, &Callbacks::Answer, this, MHD_OPTION_LISTEN_SOCKET, m_listenSocket,
        MHD_OPTION_THREAD_POOL_SIZE, EventThreads, MHD_OPTION_CONNECTION_LIMIT,
        m_limits.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        m_limits.behindProxy ? 0u : m_limits.connectionsPerAddress,
        // The library's own time-out closes connections quiet for this long, also while the
        // reply waits for a client that does not read it.
        MHD_OPTION_CONNECTION_TIMEOUT, timeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        ConnectionMemory, MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::Connection, this, MHD_OPTION_END);
    if (!daemon)
        return false;
    // The library closes the listening socket when it stops.
    m_listenSocket = -1;
    WatchDeadlines();
    // Held reads are answered as they stand, and given a moment to reach their clients.
    if (m_waiting) {
        m_waiting->Stop();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_heldRequests > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Requests waiting for a worker are answered before the connections are closed.
    m_hashing.Finish();
    m_registrations.Finish();
    m_waitingWork.Finish();
    m_wokenWork.Finish();
    m_database.Finish();
    MHD_stop_daemon(daemon);
    return true;
}

void HttpFrontEnd::WatchDeadlines() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Often enough for a held read's wait to end, or its game's clock to run out,
        // within a tenth of a second.
        m_stopAsked.wait_for(lock, std::chrono::milliseconds(100));
        if (m_waiting)
            m_waiting->WakeDue();
        m_presence.WakeOnListChange();
        const auto now = IdleConnections::Clock::now();
        const int late = m_idle.ShutDownLate(now);
        const int surplus = m_idle.ShutDownSurplus(now);
        CountClosed(m_metrics, "request too slow", late);
        CountClosed(m_metrics, "too many idle from one address or session", surplus);
    }
}

void HttpFrontEnd::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopAsked.notify_all();
}
