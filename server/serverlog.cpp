/*
 * Holds the log's stream, clock and per-reason refusal spacing in one function-local static, and
 * every call locks its mutex, so Start, Finish and the writers may run on any thread. Until Start
 * sets the stream, and after Finish clears it, Event and Refusal write nothing.
 */
#include "serverlog.h"

#include <map>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    std::ostream *out = nullptr;
    const Clock *clock = nullptr;
    struct Spacing {
        std::chrono::steady_clock::time_point lastWritten;
        std::size_t unwritten = 0;
    };
    // std::less<> lets Refusal find a reason by string_view without building a string.
    std::map<std::string, Spacing, std::less<>> refusals;
};

LogState &State() {
    static LogState state;
    return state;
}

void WriteLine(LogState &state, std::string_view text) {
    *state.out << "xadrez-server: " << text << std::endl;
}

} // namespace

void ServerLog::Start(std::ostream &out, const Clock &clock) {
    LogState &state = State();
    std::lock_guard lock(state.mutex);
    state.out = &out;
    state.clock = &clock;
    state.refusals.clear();
}

void ServerLog::Finish() {
    LogState &state = State();
    std::lock_guard lock(state.mutex);
    state.out = nullptr;
    state.clock = nullptr;
}

void ServerLog::Event(std::string_view text) {
    LogState &state = State();
    std::lock_guard lock(state.mutex);
    if (state.out)
        WriteLine(state, text);
}

void ServerLog::Refusal(std::string_view reason, std::string_view detail) {
    LogState &state = State();
    std::lock_guard lock(state.mutex);
    if (!state.out)
        return;
    const auto now = state.clock->Now();
    auto found = state.refusals.find(reason);
    if (found == state.refusals.end()) {
        const std::string key =
            state.refusals.size() < MaximumReasons ? std::string(reason) : "other";
        // lastWritten starts one spacing in the past, so a reason's first refusal is written at
        // once.
        found = state.refusals.try_emplace(key, LogState::Spacing{now - RefusalSpacing, 0}).first;
    }
    LogState::Spacing &spacing = found->second;
    // For example, after a line written at 0 s, refusals at 3 s and 7 s are only counted, and the
    // line written at 12 s ends with "; 2 more since the last such line".
    if (now - spacing.lastWritten < RefusalSpacing) {
        ++spacing.unwritten;
        return;
    }
    std::string line = "refused: " + std::string(reason);
    if (!detail.empty())
        line += " (" + std::string(detail) + ")";
    if (spacing.unwritten > 0)
        line += "; " + std::to_string(spacing.unwritten) + " more since the last such line";
    WriteLine(state, line);
    spacing.lastWritten = now;
    spacing.unwritten = 0;
}

std::string ServerLog::Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL become '?'; bytes from 0x80 up pass unchanged.
        if (byte < 0x20 || byte == 0x7f)
            quoted += '?';
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}
