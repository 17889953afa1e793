#pragma once

#include "accountpages.h"
#include "gamepages.h"
#include "infopages.h"
#include "presencepages.h"
#include "relaypages.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

/// All pages of the game web server.
struct ServerPages {
    AccountPages &accounts;
    PresencePages &presence;
    RelayPages &relay;
    GamePages &game;
    InfoPages &info;
};

/// Puts the pages on the network with cpp-httplib: the routes, the limits that keep one
/// bad client from hurting the others, and the worker threads.
class HttpFrontEnd {
public:
    /// The largest request body taken; the programs never send more than a few hundred bytes.
    static constexpr std::size_t MaximumBodySize = 64 * 1024;
    /// Worker threads: enough that clients that connect and then stall cannot hold every one.
    static constexpr std::size_t WorkerThreads = 64;
    /// How long a client may take to send its request.
    static constexpr int ReadTimeoutSeconds = 5;

    explicit HttpFrontEnd(ServerPages pages);
    ~HttpFrontEnd();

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
    void AddRoutes(ServerPages pages);

    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
};
