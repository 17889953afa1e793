/*
 * Turns the command-line arguments into ServerOptions and gives the usage text. ParseServerOptions
 * walks the arguments once: two flags stand alone, and every other known option consumes the next
 * argument as its value, checked by a small reader for its kind. The first problem is written to
 * options.error and parsing stops there, returning the options filled so far, so callers must look
 * at error before any field.
 */
#include "serveroptions.h"

#include "wholenumber.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

/// Splits "HOST:PORT" at its last colon.
bool ReadListen(const std::string &text, ServerOptions &options) {
    // Splitting at the last colon lets an IPv6 host keep its own colons: "::1:8080" gives host
    // "::1" and port 8080. ":8080" has its colon at 0 and is refused for its empty host.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    // Port 0 is accepted; the usage text says it picks one.
    const auto port = ParseWholeNumber(std::string_view(text).substr(colon + 1), 0, 65535);
    if (!port)
        return false;
    options.host = text.substr(0, colon);
    options.port = static_cast<int>(*port);
    return true;
}

/// Reads a whole number option into `value`; false when it is not one in range.
bool ReadNumber(const std::string &text, long long lowest, long long highest, int &value) {
    // On failure value is left as it was; the cast fits because every caller's highest bound is at
    // most 1000000.
    const auto number = ParseWholeNumber(text, lowest, highest);
    if (number)
        value = static_cast<int>(*number);
    return number.has_value();
}

/// Whether the text is an IPv4 or IPv6 address.
bool IsAddress(const std::string &text) {
    // in6_addr is large enough for either family's binary form, and inet_pton returns 1 only for a
    // valid address of the family it is asked for.
    in6_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

} // namespace

ServerOptions ParseServerOptions(const std::vector<std::string> &arguments) {
    ServerOptions options;
    // Flags are handled first and skip straight to the next argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &name = arguments[i];
        if (name == "--behind-proxy") {
            options.behindProxy = true;
            continue;
        }
        if (name == "--open-protocol") {
            options.sessions = false;
            continue;
        }
        // Any other name, a stray value included, is refused here before a value is read.
        if (name != "--listen" && name != "--db" && name != "--news" && name != "--page" &&
            name != "--puzzles" && name != "--request-seconds" &&
            name != "--connections-per-address" && name != "--connections" &&
            name != "--clock-speed" && name != "--first-move-seconds" && name != "--monitor-from") {
            options.error = "unknown option " + name;
            return options;
        }
        // A missing value (the option given last) or an empty one is refused: "--db" alone and
        // "--db ''" both fail.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            options.error = name + " needs a value";
            return options;
        }
        // Incrementing i consumes the value, so it is never read as an option name.
        const std::string &value = arguments[++i];
        // Each check below matches only its own name. Repeating an option overwrites the earlier
        // value, so the last --db wins.
        if (name == "--listen" && !ReadListen(value, options)) {
            options.error = "--listen takes HOST:PORT";
            return options;
        }
        // For example, --request-seconds 4000 or a non-number fails, and the message names the
        // accepted range.
        if (name == "--request-seconds" && !ReadNumber(value, 1, 3600, options.requestSeconds)) {
            options.error = "--request-seconds takes 1 to 3600";
            return options;
        }
        if (name == "--connections-per-address" &&
            !ReadNumber(value, 0, 100000, options.connectionsPerAddress)) {
            options.error = "--connections-per-address takes 0 (no limit) to 100000";
            return options;
        }
        if (name == "--connections" && !ReadNumber(value, 100, 1000000, options.connections)) {
            options.error = "--connections takes 100 to 1000000";
            return options;
        }
        if (name == "--clock-speed" && !ReadNumber(value, 1, 100000, options.clockSpeed)) {
            options.error = "--clock-speed takes 1 to 100000";
            return options;
        }
        if (name == "--first-move-seconds" &&
            !ReadNumber(value, 1, 86400, options.firstMoveSeconds)) {
            options.error = "--first-move-seconds takes 1 to 86400";
            return options;
        }
        // --monitor-from appends, so it may be given many times.
        if (name == "--monitor-from") {
            if (!IsAddress(value)) {
                options.error = "--monitor-from takes an IPv4 or IPv6 address";
                return options;
            }
            options.monitorAddresses.push_back(value);
        }
        if (name == "--db")
            options.databasePath = value;
        if (name == "--news")
            options.newsPath = value;
        if (name == "--page")
            options.pagePath = value;
        if (name == "--puzzles")
            options.puzzlesPath = value;
    }
    // Reached only when every argument parsed; an absent --db is the one error found after the
    // loop.
    if (options.databasePath.empty())
        options.error = "--db is required";
    return options;
}

std::string ServerUsage() {
    return "usage: xadrez-server [--listen HOST:PORT] --db PATH [--news FILE] [--page DIR]\n"
           "                     [--puzzles FILE] [--request-seconds N]\n"
           "                     [--connections-per-address N] [--connections N]\n"
           "                     [--behind-proxy] [--open-protocol]\n"
           "                     [--clock-speed N] [--first-move-seconds N]"
           " [--monitor-from ADDRESS]...\n"
           "  --listen HOST:PORT  address to serve (default 127.0.0.1:8080; port 0 picks one)\n"
           "  --db PATH           the SQLite database file, created on first start\n"
           "  --news FILE         the news text shown by the game centre, one line per line\n"
           "  --page DIR          the browser page served at /jogar/ (default: jogar next to\n"
           "                      the program, else ../share/xadrez-server/jogar)\n"
           "  --puzzles FILE      the puzzle file players' outcomes are rated against (default:\n"
           "                      puzzles.txt next to the program, else\n"
           "                      ../share/xadrez-server/puzzles.txt)\n"
           "  --request-seconds N time a client has to send a whole request (default 10)\n"
           "  --connections-per-address N\n"
           "                      connections open at once from one address (default 64,"
           " 0: no limit)\n"
           "  --connections N     connections open at once, from everyone (default 16000;"
           " each is\n"
           "                      a file: the open-file limit must be above it)\n"
           "  --behind-proxy      clients come through a reverse proxy on this machine, which\n"
           "                      names each client in X-Real-IP and limits connections\n"
           "  --open-protocol     trust every request, without sessions: only on a closed\n"
           "                      network or for programs that send no session token\n"
           "  --clock-speed N     for tests only: the games' clocks run N times faster"
           " (default 1)\n"
           "  --first-move-seconds N\n"
           "                      each side's time for its first move before the game is\n"
           "                      annulled (default 60)\n"
           "  --monitor-from ADDRESS\n"
           "                      a client besides this machine that may read /saude and\n"
           "                      /metricas (repeatable; behind a proxy, the client it names)\n";
}
