/*
 * Reduces client addresses to the text used to group them, and tells whether an address is
 * loopback, for socket addresses and for addresses written out. ParsedAddress turns a written
 * address into a sockaddr_storage, which is then handed to the socket-address forms, so both
 * routes follow one rule.
 */
#include "clientaddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

std::string ClientAddressText(const sockaddr *address) {
    // Sized for the longest IPv6 text, which any IPv4 text also fits.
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
    // An IPv4 address carried in IPv6 (::ffff:a.b.c.d) keeps only its last four bytes, so it
    // groups with the same client reached over IPv4.
    if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
        in_addr v4{};
        std::memcpy(&v4, v6->sin6_addr.s6_addr + 12, sizeof v4);
        inet_ntop(AF_INET, &v4, text, sizeof text);
        return text;
    }
    // Only the first eight bytes are copied into a zeroed address: 2001:db8:1:2:3:4:5:6 becomes
    // 2001:db8:1:2::, which gives the text 2001:db8:1:2::/64.
    in6_addr prefix{};
    std::memcpy(prefix.s6_addr, v6->sin6_addr.s6_addr, 8);
    inet_ntop(AF_INET6, &prefix, text, sizeof text);
    return std::string(text) + "/64";
}

namespace {

/// The socket address of an IPv4 or IPv6 address written out, or nothing.
std::optional<sockaddr_storage> ParsedAddress(std::string_view written) {
    // Longer than any address text: not one, and not worth copying.
    if (written.size() >= INET6_ADDRSTRLEN)
        return std::nullopt;
    const std::string text(written);
    sockaddr_storage address{};
    auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
    // IPv4 is tried first, then IPv6; a text that is neither gives nothing.
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        return address;
    }
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        return address;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ClientAddressText(std::string_view written) {
    const auto address = ParsedAddress(written);
    if (!address)
        return std::nullopt;
    return ClientAddressText(reinterpret_cast<const sockaddr *>(&*address));
}

bool IsLoopback(const sockaddr *address) {
    // The top byte of the address in host order decides: any 127.x.x.x address is loopback.
    if (address && address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr) >> 24) ==
               127;
    if (!address || address->sa_family != AF_INET6)
        return false;
    const in6_addr &v6 = reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr;
    // A mapped address is loopback when its IPv4 part, bytes 12 to 15, starts with 127.
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

bool IsLoopback(std::string_view written) {
    const auto address = ParsedAddress(written);
    return address && IsLoopback(reinterpret_cast<const sockaddr *>(&*address));
}
