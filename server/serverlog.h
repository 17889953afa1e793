#pragma once

#include "clock.h"

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

/// The server's account of what happened, one line per event on a stream: standard error,
/// which systemd keeps in the journal with the time. Nothing secret is ever written: logins
/// and addresses, never a password, a token or a session. Silent until Start, so that the
/// pages' own tests write nothing. Thread-safe.
class ServerLog {
public:
    /// A refusal of one reason is written at most once in this time; the ones in between
    /// are counted and the count written with the next, so a flood cannot fill the journal.
    static constexpr std::chrono::seconds RefusalSpacing{10};
    /// Different refusal reasons kept apart; further ones share one line's spacing.
    static constexpr std::size_t MaximumReasons = 64;

    /// Writes to `out` from now on; `clock` spaces the refusals.
    static void Start(std::ostream &out, const Clock &clock);
    /// Stops writing; the stream and the clock are no longer used.
    static void Finish();
    /// One event: a start, a stop, a login, a game started or ended.
    static void Event(std::string_view text);
    /// A refusal that blocks an attack, for `reason`; `detail` says whom it refused.
    static void Refusal(std::string_view reason, std::string_view detail = {});
    /// A text a client chose (a login), made one safe line: control characters are
    /// replaced, so that nobody can write a line of their own into the journal.
    static std::string Quoted(std::string_view text);
};
