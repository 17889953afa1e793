#include "gamereferee.h"

#include "relayline.h"

#include <algorithm>

GameReferee::Appended GameReferee::Append(int game, std::string_view line) {
    // One line at a time across all games: each is judged against the state the lines
    // before it left, and the database takes its writes one at a time anyway.
    std::lock_guard lock(m_mutex);
    auto record = m_database.Game(game);
    if (!record)
        return {GameDatabase::Outcome::NotFound, "no such game"};
    if (!record->Playing())
        return {GameDatabase::Outcome::Refused, "the game is not being played"};
    Entry *entry = EntryOf(game, *record);
    if (!entry)
        return {GameDatabase::Outcome::Failed, "the relay could not be read"};
    const long long now = NowMs();
    RecordTimeOut(*record, now);
    const RelayRuling ruling =
        entry->replay->Take(line, record->result, record->interruptedBy.has_value());
    if (!ruling.accepted)
        return {GameDatabase::Outcome::Refused, record->timedOut ? "the time ran out" : ruling.why};
    const GameDatabase::Outcome outcome =
        m_database.AppendRelayLine(game, line, ruling.result, now);
    // The board has taken the line; when the store did not, it is rebuilt from what is stored.
    if (outcome != GameDatabase::Outcome::Done) {
        Forget(game);
        return {outcome, outcome == GameDatabase::Outcome::Refused ? "the relay is full" : ""};
    }
    const long long position = entry->lines++;
    std::lock_guard clockLock(m_clockMutex);
    GameClock &clock = m_clocks[game];
    if (ruling.mover)
        clock.MoveMade(*ruling.mover, position, now);
    if (ruling.result)
        clock.Stop(now);
    return {outcome, ""};
}

bool GameReferee::IsLastMoveOf(int game, int player, std::string_view move) {
    std::lock_guard lock(m_mutex);
    const auto record = m_database.Game(game);
    const Entry *entry = record ? EntryOf(game, *record) : nullptr;
    return entry && entry->replay->IsLastMoveOf(player, move);
}

void GameReferee::Delivered(int game, std::optional<int> reader, long long upTo) {
    std::lock_guard lock(m_clockMutex);
    // A game not in memory is rebuilt later with the latest start its clocks may have.
    const auto clock = m_clocks.find(game);
    if (clock != m_clocks.end())
        clock->second.Delivered(reader, upTo, NowMs());
}

std::optional<GameRecord> GameReferee::DecideTimeOut(int game) {
    std::lock_guard lock(m_mutex);
    auto record = m_database.Game(game);
    // Only a limited game being played can run out of time; the others need no board.
    if (!record || !record->control.Limited() || !record->Playing() || record->result ||
        record->interruptedBy)
        return record;
    if (EntryOf(game, *record))
        RecordTimeOut(*record, NowMs());
    return record;
}

GameDatabase::Outcome GameReferee::ClaimTimeOut(int game, int loser) {
    const auto record = DecideTimeOut(game);
    if (!record)
        return GameDatabase::Outcome::NotFound;
    return record->timedOut && record->result == WinOf(1 - loser) ? GameDatabase::Outcome::Done
                                                                  : GameDatabase::Outcome::Refused;
}

std::optional<ClockReply> GameReferee::ClockOf(int game) {
    const auto record = DecideTimeOut(game);
    std::lock_guard lock(m_mutex);
    if (!record || !EntryOf(game, *record))
        return std::nullopt;
    const long long now = NowMs();
    std::lock_guard clockLock(m_clockMutex);
    GameClock &clock = m_clocks[game];
    // An interrupted game, or one ended by a page rather than a line, stops its clock here.
    if (record->result || record->interruptedBy || !record->Playing())
        clock.Stop(now);
    return clock.Reply(now);
}

void GameReferee::RecordTimeOut(GameRecord &record, long long now) {
    if (!record.control.Limited() || record.result || record.interruptedBy)
        return;
    std::optional<int> loser;
    {
        std::lock_guard clockLock(m_clockMutex);
        loser = m_clocks[record.number].OutOfTime(now);
    }
    // The relay reads wait for the clock lock, never for the disk: it is not held here.
    if (!loser ||
        m_database.SetResult(record.number, WinOf(1 - *loser), true) != GameDatabase::Outcome::Done)
        return;
    {
        std::lock_guard clockLock(m_clockMutex);
        m_clocks[record.number].Stop(now);
    }
    record.result = WinOf(1 - *loser);
    record.timedOut = true;
}

GameReferee::Entry *GameReferee::EntryOf(int game, const GameRecord &record) {
    const auto kept = m_games.find(game);
    if (kept != m_games.end()) {
        kept->second.lastUse = ++m_uses;
        return &kept->second;
    }
    const auto lines = m_database.StampedRelayLines(game);
    if (!lines)
        return nullptr;
    auto replay = std::make_unique<GameReplay>();
    GameClock clock(record.control);
    long long position = 0;
    for (const StampedLine &stamped : *lines) {
        // Lines an older server stored without judging them are passed over as a refused
        // line would have been; lines stored without a time count no time.
        const RelayRuling ruling = replay->Take(stamped.line);
        const long long at = stamped.storedMs.value_or(0);
        if (ruling.accepted && ruling.mover && stamped.storedMs)
            clock.MoveMade(*ruling.mover, position, at);
        if (ruling.accepted && ruling.result)
            clock.Stop(at);
        ++position;
    }
    if (record.result || record.interruptedBy)
        clock.Stop(NowMs());
    if (m_games.size() >= MaximumGames) {
        const auto oldest =
            std::min_element(m_games.begin(), m_games.end(), [](const auto &a, const auto &b) {
                return a.second.lastUse < b.second.lastUse;
            });
        Forget(oldest->first);
    }
    Entry &entry = m_games[game];
    entry.replay = std::move(replay);
    entry.lines = position;
    entry.lastUse = ++m_uses;
    std::lock_guard clockLock(m_clockMutex);
    m_clocks[game] = clock;
    return &entry;
}

void GameReferee::Forget(int game) {
    m_games.erase(game);
    std::lock_guard clockLock(m_clockMutex);
    m_clocks.erase(game);
}

long long GameReferee::NowMs() const {
    return m_wallStartMs +
           std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now() - m_steadyStart)
               .count();
}
