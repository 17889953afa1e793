#pragma once

#include <chrono>
#include <optional>
#include <string>

/// A page of a server on this machine, as it answered.
struct LocalPage {
    int status = 0;
    std::string body;
};

/// GETs `page` from the server listening on the loopback `port`, waiting at most `timeout`
/// for the whole reply; nothing when it does not answer in time. Only for this machine's own
/// pages (the health and metrics pages), whose replies are small.
std::optional<LocalPage> FetchLocalPage(int port, const char *page,
                                        std::chrono::milliseconds timeout);
