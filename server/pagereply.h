#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What a page answers, before the HTTP layer writes it.
struct PageReply {
    /// HTTP status: 200, or the refusal's 4xx or 5xx.
    int status = 200;
    /// Content-Type header.
    std::string contentType = "text/plain; charset=utf-8";
    /// The reply body exactly as the caller reads it.
    std::string body;
    /// Sent instead of `body` when set: bytes that live as long as the server (a page file
    /// kept in memory), sent without being copied.
    std::string_view lastingBody;
    /// Why a request was refused, for developers and hosts; sent in a header, never in the body,
    /// because the programs would read a refusal text as data.
    std::string refusal;
    /// More header lines to send (name, value), such as a browser page's security policy.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Set by a page answering a waiting read (WaitingRead) with nothing the reader has not
    /// had: the request may be held until its subject has news.
    bool nothingNew = false;
};

/// A plain-text reply with status 200.
inline PageReply TextReply(std::string body) {
    PageReply reply;
    reply.body = std::move(body);
    return reply;
}

/// A refusal with an empty body: the programs take an empty reply as "nothing new".
inline PageReply Refusal(int status, std::string why) {
    PageReply reply;
    reply.status = status;
    reply.refusal = std::move(why);
    return reply;
}

/// An HTML page for a person's browser.
inline PageReply HtmlReply(std::string page, int status = 200) {
    PageReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = std::move(page);
    return reply;
}
