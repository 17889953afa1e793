#pragma once

#include "accountpages.h"
#include "archivepages.h"
#include "boundedworkers.h"
#include "gamepages.h"
#include "idleconnections.h"
#include "infopages.h"
#include "livegamespage.h"
#include "monitorpages.h"
#include "presencepages.h"
#include "puzzlepages.h"
#include "relaypages.h"
#include "rematchpage.h"
#include "sessionguard.h"
#include "spectatorpages.h"
#include "staticfiles.h"
#include "waitingreads.h"

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;
struct sockaddr;

/// All pages of the game web server.
struct ServerPages {
    AccountPages &accounts;
    PresencePages &presence;
    RelayPages &relay;
    GamePages &game;
    InfoPages &info;
    /// The browser page's files, served at "/jogar/".
    const StaticFiles &page;
    /// Checks each request's session; none when the server trusts every request, as on
    /// a closed network.
    SessionGuard *sessions = nullptr;
    /// The health and metrics pages; none to answer neither.
    MonitorPages *monitor = nullptr;
    /// The caller's games being played; none to answer 404.
    LiveGamesPage *liveGames = nullptr;
    /// Holds the relay reads and game polls that ask to wait (WaitingRead); none to answer
    /// every read at once.
    WaitingReads *waiting = nullptr;
    /// The finished games and the ratings; none to answer neither.
    ArchivePages *archive = nullptr;
    /// The open challenges; none to answer 404.
    ChallengePages *challenges = nullptr;
    /// The rematch of a finished game; none to answer 404.
    RematchPage *rematch = nullptr;
    /// The games watched by players who do not play them; none to answer 404.
    SpectatorPages *spectators = nullptr;
    /// The logged-in players' puzzle records; none to answer 404.
    PuzzlePages *puzzles = nullptr;
};

/// How much one client may take of the server.
struct FrontEndLimits {
    /// The time from connecting to the last byte of the request.
    std::chrono::seconds requestTime{10};
    /// Connections open at once from one address; 0 for no limit.
    unsigned connectionsPerAddress = 64;
    /// Of those, the ones still sending their request; 0 for no limit.
    unsigned idleConnectionsPerAddress = IdleConnections::UsualPerAddress;
    /// Of the connections showing one account's live session, from any address, the ones
    /// still sending their request; 0 for no limit. Counted behind a proxy too.
    unsigned idleConnectionsPerSession = IdleConnections::UsualPerSession;
    /// True when a reverse proxy on this machine forwards the clients: a connection from a
    /// loopback address then stands for the address the proxy names in "X-Real-IP".
    bool behindProxy = false;
    /// Connections open at once, from everyone: room for every player of a busy evening
    /// holding a waiting read, and a quarter more for the requests answered at once. Each
    /// is a file: the server raises its open-file limit to the hard limit, which must be
    /// above this (the service unit sets it).
    unsigned connections = 16000;

    /// Above this many connections each new one closes the oldest still sending its
    /// request without a live session; the rest up to the maximum is room for the players.
    unsigned PressureConnections() const { return connections * 3 / 4; }
    /// Reads held at once, from everyone: the rest of the connections stay for the requests
    /// answered at once.
    unsigned WaitingReads() const { return connections * 3 / 4; }
};

/// Puts the pages on the network with GNU libmicrohttpd. A few event threads wait on all
/// connections at once, so a client that connects and stalls holds only its connection
/// and a bounded amount of memory, never a thread. Pages that only read memory run on the
/// event threads; pages that write the database (each write waits for the disk) and the
/// two that hash a password go to queues of their own, while their connection waits
/// without holding an event thread.
class HttpFrontEnd {
public:
    /// The largest request body taken, chunked or not; the programs send a few hundred bytes.
    static constexpr std::size_t MaximumBodySize = 64 * 1024;
    /// The most header lines a request may have; the programs send five.
    static constexpr unsigned MaximumHeaderLines = 64;
    /// The memory each connection may use for its request line, header lines and buffers;
    /// a header block that does not fit is refused. Above 32 KiB the library maps each
    /// connection's memory on its own: a held read then keeps only the pages it used,
    /// where a buffer taken from the shared heap would keep every page an earlier
    /// connection dirtied (measured: 10,000 held reads among 900 requests a second took
    /// 360 MB at 32 KiB, 160 MB at 36 KiB).
    static constexpr std::size_t ConnectionMemory = 36 * 1024;
    /// Threads that read requests, run the quick pages and write replies.
    static constexpr unsigned EventThreads = 8;
    /// Threads for the pages that use the database; its writes take turns anyway.
    static constexpr std::size_t DatabaseThreads = 16;
    /// Database requests that may wait; any more are answered "busy".
    static constexpr std::size_t DatabaseQueueLength = 4096;
    /// Password hashes run at once; each takes 64 MiB for a tenth of a second.
    static constexpr std::size_t HashingThreads = 2;
    /// Logins that may wait for a hash; any more are answered "busy".
    static constexpr std::size_t HashingQueueLength = 32;
    /// Threads that run the pages of waiting reads as they come in and when their wait
    /// ends; they read the game's record, and rarely record a time-out.
    static constexpr std::size_t WaitingThreads = 4;
    /// Threads that run the pages of held reads woken by their game's news: the stored line
    /// they return is in memory, so they answer at once, never queued behind the reads that
    /// are only starting, which read the database (a burst of them, or a slow disk, would
    /// otherwise make a move reach its reader late).
    static constexpr std::size_t WokenThreads = 2;
    /// Registrations hash on a lane of their own, so that a flood of them never makes a
    /// login wait: one at a time, a few waiting.
    static constexpr std::size_t RegistrationThreads = 1;
    static constexpr std::size_t RegistrationQueueLength = 8;

    /// With `metrics`, every reply and every connection closed by the limits is counted.
    HttpFrontEnd(ServerPages pages, FrontEndLimits limits, ServerMetrics *metrics = nullptr);
    ~HttpFrontEnd();
    HttpFrontEnd(const HttpFrontEnd &) = delete;
    HttpFrontEnd &operator=(const HttpFrontEnd &) = delete;

    /// Binds the listening socket; port 0 picks a free port. False when the address cannot
    /// be used.
    bool Bind(const std::string &host, int port);
    /// The port bound.
    int Port() const { return m_port; }
    /// Serves until Stop; false when serving could not start.
    bool Run();
    /// Makes Run return; safe from another thread.
    void Stop();

private:
    /// What a page sees of a request.
    struct PageRequest {
        std::string body;
        /// The "act" field of the address's query.
        std::string act;
        /// The "v" field of the address's query: the version of a page file asked for.
        std::string version;
        /// The address's path, without the query.
        std::string path;
        /// The client, as ClientAddressText writes it.
        std::string clientAddress;
        /// Whether the client is this machine (behind a proxy: the client the proxy names).
        bool local = false;
        /// The session token the request carries; empty when none.
        std::string session;
        /// The If-None-Match header: the versions of a page file the browser holds.
        std::string ifNoneMatch;
        /// The caller's player number in the game (0 white, 1 black), when the page's
        /// session check found it.
        std::optional<int> player;
        /// The caller's code on the spectators' page, when its session check let it watch.
        std::optional<int> spectator;
        /// The body as the page reads it (a PresenceRequest, a RelayReadRequest, ...), read
        /// once before the session check, which acts on the same reading as the page.
        std::any typed;

        /// The body's reading, of the type the route's reader makes.
        template <typename Request> const Request &As() const {
            return std::any_cast<const Request &>(typed);
        }
    };
    /// What a waiting request waits on.
    struct WaitFor {
        /// The game, or a user's presence (WaitingReads::PresenceOf).
        int game = 0;
        /// The reading player (0 white, 1 black), when known.
        std::optional<int> player;
        int seconds = 0;
    };
    /// Where a page runs.
    enum class Lane {
        /// On the event thread: the page reads only memory (or, rarely, the database).
        Event,
        /// On a database thread: the page writes the database.
        Database,
        /// On a hashing thread: the login hashes a password.
        Hashing,
        /// On the registration thread: a new account's password is hashed.
        Registration,
        /// On a waiting-read thread: a request that asked to wait, whenever its page runs,
        /// so that waking readers never queue behind the writes that wait for the disk.
        Waiting,
    };
    /// One page: where it answers and what it does.
    struct Route {
        const char *method;
        const char *path;
        Lane lane;
        /// Whether the request may run the page: nothing, or the refusal to send instead.
        /// It may note what it found in the request (its `player`).
        using Guard = std::function<std::optional<PageReply>(PageRequest &)>;
        std::function<PageReply(const PageRequest &)> page;
        /// Empty for pages anyone may use.
        Guard guard = {};
        /// True when the route answers every path that begins with `path`.
        bool underPath = false;
        /// Reads the body into `typed` before the guard; empty for pages that read no body
        /// or read it themselves.
        std::function<void(PageRequest &)> read = {};
        /// What the request waits on when it asks to wait (after the guard, which finds the
        /// reading player); empty for pages that never wait. The request is held while the
        /// page's reply says nothing new (PageReply::nothingNew).
        std::function<std::optional<WaitFor>(const PageRequest &)> waitFor = {};
        /// True when a held request woken by its game's news finds that news in memory (a
        /// relay's lines are kept there), so that it may run on the woken threads.
        bool newsInMemory = false;
    };

    struct Exchange;

    /// Every page the server answers.
    static std::vector<Route> MakeRoutes(ServerPages pages);
    /// The page for a request, or nothing.
    const Route *FindRoute(const char *method, const char *url) const;
    /// The client of a connection, as the throttle counts it.
    std::string ClientOf(MHD_Connection *connection) const;
    /// Whether the client of a connection is this machine.
    bool IsLocalClient(MHD_Connection *connection) const;
    /// The address a proxy on this machine names as the connection's client, or nothing
    /// when the connection does not come through one.
    const char *ProxiedClient(MHD_Connection *connection, const sockaddr *peer) const;
    /// Queues the exchange's reply and counts it.
    bool Send(MHD_Connection *connection, const Exchange &exchange);
    /// One call of the library for a request: false closes the connection at once.
    bool Answer(MHD_Connection *connection, const char *url, const char *method, const char *upload,
                std::size_t *uploadSize, void **context);
    /// Runs the page of a whole request on the calling thread.
    PageReply RunPage(Exchange &exchange) const;
    /// Runs the page again for a held request, whose session check passed.
    PageReply RunPageAgain(const Exchange &exchange) const;
    /// The workers of a lane other than the event threads.
    BoundedWorkers &WorkersOf(Lane lane);
    /// Answers a suspended request on a worker: runs its page (again, when `again`), then
    /// holds it when it asks to wait and the page has nothing new, else sends the reply.
    void Serve(Exchange &exchange, bool again);
    /// Holds the exchange until its game has news; false when it is to be answered now
    /// (its wait is over, the server stops, a limit refuses it, or its page ran again and
    /// found news). `seen` is the game's version from before the page ran.
    bool Hold(Exchange &exchange, std::uint64_t seen);
    /// Shuts down the connections whose request is late, until Stop.
    void WatchDeadlines();

    /// The functions the library calls.
    struct Callbacks;
    friend struct Callbacks;

    const FrontEndLimits m_limits;
    const std::vector<Route> m_routes;
    SessionGuard *const m_sessions;
    ServerMetrics *const m_metrics;
    WaitingReads *const m_waiting;
    PresencePages &m_presence;
    /// Requests held at some point and not yet completed: a stopping server answers them
    /// before it closes its connections.
    std::atomic<int> m_heldRequests = 0;
    IdleConnections m_idle;
    BoundedWorkers m_database;
    BoundedWorkers m_hashing;
    BoundedWorkers m_registrations;
    BoundedWorkers m_waitingWork;
    BoundedWorkers m_wokenWork;
    int m_listenSocket = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_stopAsked;
    bool m_stopping = false;
};
