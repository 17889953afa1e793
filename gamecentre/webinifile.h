#pragma once

#include "inifile32.h"
#include "pagefetch.h"

/// An INI text read from the body of a GET. A reply with an error status is read like any
/// other (its page has no sections, so every read gives its default); only a request that
/// fails (no connection, a time-out) leaves `Loaded` false and no sections.
class TWebIniFile : public tinifile32 {
public:
    /// Fetches `url` with a client of its own and reads the reply.
    explicit TWebIniFile(const QString &url, int timeOut = kTimeOut);
    /// Reads a reply already fetched.
    explicit TWebIniFile(const TPageReply &reply);

    /// True when the fetch succeeded.
    bool Loaded = false;
    /// Why the fetch failed, for the log; empty when it did not.
    QString Error;

    /// How long the fetch may take, in milliseconds.
    static constexpr int kTimeOut = 30000;
};
