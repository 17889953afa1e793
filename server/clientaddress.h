#pragma once

#include <string>
#include <sys/socket.h>

/// The text that stands for a client when counting its connections and its password
/// guesses: the dotted address for IPv4 (an IPv4 address carried in IPv6 included), and
/// the first 64 bits for IPv6, because one home or server is given a whole /64 and
/// could otherwise take a fresh address for every guess.
std::string ClientAddressText(const sockaddr *address);
