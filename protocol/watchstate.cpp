/*
 * Writes and reads a spectator's state reply: a stage word, a result and a reason separated by
 * '|', optionally followed by the clock reply. StageWords is the one table that both directions
 * use to map stages to their wire words. ResultFits rejects a parsed result that the stage cannot
 * carry.
 */
#include "watchstate.h"

#include "fieldtext.h"
#include "gamereply.h"

namespace {

constexpr struct {
    WatchState::Stage stage;
    std::string_view word;
} StageWords[] = {
    {WatchState::Playing, WatchState::PlayingWord},
    {WatchState::Over, WatchState::OverWord},
    {WatchState::Interrupted, WatchState::InterruptedWord},
    {WatchState::Cancelled, WatchState::CancelledWord},
};

/// Whether `result` is one the stage carries.
bool ResultFits(WatchState::Stage stage, std::string_view result) {
    switch (stage) {
    case WatchState::Over:
        return result == GameReply::Draw || result == GameReply::WhiteWon ||
               result == GameReply::BlackWon || result == GameReply::Aborted;
    case WatchState::Interrupted:
        return result == "1" || result == "2";
    case WatchState::Playing:
    case WatchState::Cancelled:
        return result.empty();
    }
    return false;
}

} // namespace

std::string WriteWatchState(const WatchState &state) {
    std::string text;
    for (const auto &entry : StageWords)
        if (entry.stage == state.stage)
            text = entry.word;
    // Result and reason are always written, even when empty, so the reply always holds at least
    // two separators.
    text += WatchState::Separator + state.result + WatchState::Separator + state.reason;
    if (state.clock)
        text += WatchState::Separator + WriteClockReply(*state.clock);
    return text;
}

std::optional<WatchState> ParseWatchState(std::string_view reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.remove_suffix(1);
    WatchState state;
    const std::string_view word = FieldOf(reply, WatchState::Separator, 0);
    bool known = false;
    for (const auto &entry : StageWords)
        if (entry.word == word) {
            state.stage = entry.stage;
            known = true;
        }
    // A reply that is only the stage word has no result field and is refused.
    if (!known || reply.size() == word.size())
        return std::nullopt;
    state.result = FieldOf(reply, WatchState::Separator, 1);
    state.reason = FieldOf(reply, WatchState::Separator, 2);
    if (!ResultFits(state.stage, state.result))
        return std::nullopt;
    // The clock is everything after the third separator, in the clock page's own form.
    std::size_t start = 0;
    // Finds the position just past the third separator; with fewer than three separators, start
    // becomes npos and no clock is read.
    for (int separators = 0; separators < 3 && start != std::string_view::npos; ++separators) {
        start = reply.find(WatchState::Separator, start);
        if (start != std::string_view::npos)
            ++start;
    }
    if (start != std::string_view::npos) {
        // A clock part that is present but does not read refuses the whole reply, rather than
        // dropping the clock.
        state.clock = ParseClockReply(reply.substr(start));
        if (!state.clock)
            return std::nullopt;
    }
    return state;
}
