#include "clientaddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

std::string ClientAddressText(const sockaddr *address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (!address)
        return "?";
    if (address->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return text;
    }
    if (address->sa_family != AF_INET6)
        return "?";
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
        in_addr v4{};
        std::memcpy(&v4, v6->sin6_addr.s6_addr + 12, sizeof v4);
        inet_ntop(AF_INET, &v4, text, sizeof text);
        return text;
    }
    in6_addr prefix{};
    std::memcpy(prefix.s6_addr, v6->sin6_addr.s6_addr, 8);
    inet_ntop(AF_INET6, &prefix, text, sizeof text);
    return std::string(text) + "/64";
}
