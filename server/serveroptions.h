#pragma once

#include <string>
#include <vector>

/// The command line of xadrez-server:
/// --listen HOST:PORT (default 127.0.0.1:8080; port 0 picks a free one), --db PATH (the
/// database file, made on first start), --news FILE (the news text; optional),
/// --request-seconds N (time for a whole request, default 10), --connections-per-address N
/// (default 64), --connections N (connections open at once, default 16,000), --behind-proxy
/// (clients come through a reverse proxy on this machine), --page DIR (the browser page's
/// folder, served at /jogar/), --puzzles FILE (the puzzle file the players' puzzle outcomes
/// are rated against),
/// --open-protocol (no sessions: every request is trusted, as on a closed network),
/// --clock-speed N (for tests: the games' clocks run N times faster),
/// --first-move-seconds N (each side's time for its first move, default 60),
/// --monitor-from ADDRESS (repeatable: a client besides this machine that may read the
/// health and metrics pages).
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string databasePath;
    std::string newsPath;
    /// The browser page's folder; empty to look next to the program, then where the package
    /// installs it.
    std::string pagePath;
    /// The puzzle file; empty to look next to the program, then where the package installs it.
    std::string puzzlesPath;
    int requestSeconds = 10;
    int connectionsPerAddress = 64;
    int connections = 16000;
    bool behindProxy = false;
    /// Each login gets a session token and the pages act only for its user; off with
    /// --open-protocol.
    bool sessions = true;
    /// How many times faster than real time the games' clocks run; 1 but in tests.
    int clockSpeed = 1;
    /// The time each side has for its first move before the game is annulled, in the games'
    /// time (a faster clock shortens it).
    int firstMoveSeconds = 60;
    /// The clients besides this machine that may read the health and metrics pages, as
    /// written (IPv4 or IPv6 addresses).
    std::vector<std::string> monitorAddresses;
    /// Why the command line was refused; empty when it was read.
    std::string error;
};

/// Reads the arguments after the program name.
ServerOptions ParseServerOptions(const std::vector<std::string> &arguments);

/// The usage text printed with a refused command line.
std::string ServerUsage();
