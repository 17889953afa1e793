/*
 * Reads systemd's notification socket and watchdog interval from the environment once, when it is
 * built. Each state is then sent as one datagram on a socket opened just for it. A watchdog
 * interval is kept only when the socket path is usable and WATCHDOG_USEC is a whole positive
 * number.
 */
#include "systemdnotifier.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SystemdNotifier::SystemdNotifier() {
    const char *socketPath = std::getenv("NOTIFY_SOCKET");
    // A path, or an abstract socket written with a leading "@".
    if (socketPath && (socketPath[0] == '/' || socketPath[0] == '@') &&
        std::strlen(socketPath) < sizeof(sockaddr_un{}.sun_path))
        m_socketPath = socketPath;
    const char *watchdog = std::getenv("WATCHDOG_USEC");
    char *end = nullptr;
    const long long micros = watchdog ? std::strtoll(watchdog, &end, 10) : 0;
    if (Enabled() && watchdog && *end == '\0' && micros > 0)
        m_watchdog = std::chrono::microseconds(micros);
}

bool SystemdNotifier::Notify(std::string_view state) const {
    if (!Enabled())
        return false;
    const int socketHandle = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The constructor's length check leaves the path shorter than sun_path, and the zeroed address
    // supplies the end byte.
    std::memcpy(address.sun_path, m_socketPath.data(), m_socketPath.size());
    // A leading "@" becomes the zero byte that marks an abstract socket name.
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0';
    // The length counts the name alone, with no end byte, since an abstract name is matched by its
    // exact length.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + m_socketPath.size());
    // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE.
    const bool sent = sendto(socketHandle, state.data(), state.size(), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr *>(&address),
                             length) == static_cast<ssize_t>(state.size());
    close(socketHandle);
    return sent;
}
