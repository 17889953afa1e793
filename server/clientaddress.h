#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>

/// The text that stands for a client when counting its connections and its password
/// guesses: the dotted address for IPv4 (an IPv4 address carried in IPv6 included), and
/// the first 64 bits for IPv6, because one home or server is given a whole /64 and
/// could otherwise take a fresh address for every guess.
std::string ClientAddressText(const sockaddr *address);

/// The same text for an address written out (as a reverse proxy names its client in
/// X-Real-IP), so that proxied clients are grouped exactly as direct ones; nothing when the
/// text is no IPv4 or IPv6 address.
std::optional<std::string> ClientAddressText(std::string_view written);

/// Whether the address is this machine's own (127.0.0.0/8 or ::1, also carried in IPv6).
bool IsLoopback(const sockaddr *address);

/// The same for an address written out; false when the text is no address.
bool IsLoopback(std::string_view written);
