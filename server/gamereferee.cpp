#include "gamereferee.h"

#include "relayline.h"
#include "relayrefusal.h"

#include <algorithm>

namespace {

std::string GameClosed(std::string_view why) {
    return std::string(RelayRefusal::GameClosedPrefix).append(why);
}

/// Why a game whose result the server's clock decided takes no more lines.
std::string ClockEndReason(const GameRecord &record) {
    if (record.result == AbortedResult)
        return GameClosed("a first move was not made in time");
    return GameClosed(record.timedOut ? "the time ran out" : "the game is over");
}

long long Milliseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

} // namespace

GameReferee::GameReferee(GameDatabase &database, const Clock &clock, long long firstMoveMs)
    : m_database(database), m_clock(clock), m_firstMoveMs(firstMoveMs), m_steadyStart(clock.Now()),
      m_startMs(Milliseconds(clock.WallNow())),
      m_lastServedMs(database.ServerValue(HeartbeatName)) {
    // A server whose clock ran faster than the time of day (a test's clock speed) carries on
    // from where it stopped, so that the stored times stay in order.
    if (m_lastServedMs)
        m_startMs = std::max(m_startMs, *m_lastServedMs);
    m_servingMs = m_startMs;
}

GameReferee::Appended GameReferee::Append(int game, std::string_view line,
                                          bool understandsTakeback) {
    const bool decides = GameReplay::Decides(line);
    Locked locked = Lock(game);
    if (!locked.record)
        return {GameDatabase::Outcome::NotFound, "no such game"};
    GameRecord &record = *locked.record;
    if (!record.Playing())
        return {GameDatabase::Outcome::Refused, GameClosed("the game is not being played")};
    if (!locked.entry)
        return {GameDatabase::Outcome::Failed, "the relay could not be read"};
    Entry &entry = *locked.entry;
    // What the writer's program understands holds whatever becomes of this line.
    if (const auto writer = RelayLine::WriterOf(line); understandsTakeback && writer)
        NoteTakebackUnderstood(game, entry, *writer);
    if (entry.replay->IsResend(line))
        return {GameDatabase::Outcome::Done, ""};
    const long long now = NowMs();
    RecordClockEnd(record, *entry.replay, now);
    // The lines that move or decide may use the whole relay; the others leave room for them.
    const long long lineRoom = GameDatabase::MaximumRelayLines - (decides ? 0 : ReservedLines);
    const std::size_t byteRoom = GameDatabase::MaximumRelayBytes - (decides ? 0 : ReservedBytes);
    if (entry.lines + 1 > lineRoom || entry.bytes + line.size() > byteRoom)
        return {GameDatabase::Outcome::Refused,
                decides ? GameClosed("the relay is full")
                        : std::string(RelayRefusal::LinePrefix)
                              .append("the relay keeps its room for moves")};
    const RelayRuling ruling =
        entry.replay->Take(line, record.result, record.interruptedBy.has_value());
    if (!ruling.accepted)
        return {GameDatabase::Outcome::Refused, record.timedOut || record.result == AbortedResult
                                                    ? ClockEndReason(record)
                                                    : ruling.why};
    const GameDatabase::Outcome outcome = m_database.AppendRelayLine(
        game, line, ruling.result, now,
        ruling.mover ? std::optional(ClockReadingAfter(game, *ruling.mover, entry.lines, now))
                     : std::nullopt,
        ruling.ending);
    // The board has taken the line; when the store did not (the game stopped being played,
    // the disk failed), it is rebuilt from what is stored.
    if (outcome != GameDatabase::Outcome::Done) {
        entry.loaded = false;
        return {outcome, outcome == GameDatabase::Outcome::Refused
                             ? GameClosed("the game is not being played")
                             : ""};
    }
    const long long position = entry.lines++;
    entry.bytes += line.size();
    {
        std::lock_guard clockLock(m_clockMutex);
        RefereeClock &clock = m_clocks[game];
        // The game starts with the first line a window writes (black's window writes the
        // names as it opens): white's first move is due from then.
        if (position == 0)
            clock.Started(now);
        if (ruling.mover)
            clock.MoveMade(*ruling.mover, position, now);
        if (ruling.takenBack)
            clock.TakeBack(*ruling.takenBack, position, now);
        if (ruling.result)
            clock.Stop(now);
    }
    // A move taken back that was also resent through the game pages must not reach the
    // opponent's poll afterwards, which would play it again.
    if (ruling.takenBack)
        m_database.TakeMove(game, *ruling.takenBack == 0 ? Side::White : Side::Black);
    Notify(game);
    // The relay reads wait for the clock lock, never for the disk: it is not held here.
    if (ruling.result)
        m_archive.KeepMovetext(game);
    return {outcome, ""};
}

bool GameReferee::IsLastMoveOf(int game, int player, std::string_view move) {
    const Locked locked = Lock(game);
    return locked.entry && locked.entry->replay->IsLastMoveOf(player, move);
}

void GameReferee::Delivered(int game, std::optional<int> reader, long long upTo) {
    std::lock_guard lock(m_clockMutex);
    // A game not in memory is rebuilt later with the latest start its clocks may have.
    const auto clock = m_clocks.find(game);
    if (clock != m_clocks.end())
        clock->second.Delivered(reader, upTo, NowMs());
}

std::optional<GameRecord> GameReferee::DecideTimeOut(int game) {
    const auto stored = m_database.Game(game);
    // Only a game being played can run out of time or be aborted; the others need no board.
    if (!stored || !stored->Playing() || stored->result || stored->interruptedBy)
        return stored;
    Locked locked = Lock(game);
    if (locked.record && locked.entry)
        RecordClockEnd(*locked.record, *locked.entry->replay, NowMs());
    return locked.record;
}

GameDatabase::Outcome GameReferee::ClaimTimeOut(int game, int loser) {
    const auto record = DecideTimeOut(game);
    if (!record)
        return GameDatabase::Outcome::NotFound;
    if (record->timedOut && record->result == WinOf(1 - loser))
        return GameDatabase::Outcome::Done;
    // A time-out against a side that cannot mate is a draw: the side that ran out is the
    // one the board still waits for.
    const Locked locked = Lock(game);
    return record->timedOut && record->result == 0 && locked.entry &&
                   locked.entry->replay->Awaited() == loser
               ? GameDatabase::Outcome::Done
               : GameDatabase::Outcome::Refused;
}

GameReferee::Appended GameReferee::Interrupt(int game, Side side) {
    Locked locked = Lock(game);
    if (!locked.record)
        return {GameDatabase::Outcome::NotFound, "no such game"};
    GameRecord &record = *locked.record;
    const long long now = NowMs();
    // A time-out already due is the game's end; an interruption cannot escape it.
    if (locked.entry)
        RecordClockEnd(record, *locked.entry->replay, now);
    if (record.result)
        return {GameDatabase::Outcome::Refused, ClockEndReason(record)};
    const GameDatabase::Outcome outcome = m_database.SetInterrupted(game, side, now);
    if (outcome == GameDatabase::Outcome::Refused)
        return {outcome, GameClosed(record.interruptedBy ? "the game was interrupted"
                                                         : "the game is not being played")};
    if (outcome == GameDatabase::Outcome::Done && locked.entry) {
        std::lock_guard clockLock(m_clockMutex);
        m_clocks[game].Stop(now);
    }
    if (outcome == GameDatabase::Outcome::Done) {
        Notify(game);
        m_archive.KeepMovetext(game);
    }
    return {outcome, ""};
}

std::optional<long long> GameReferee::UsedMs(int game, int player) {
    const Locked locked = Lock(game);
    if (!locked.entry)
        return std::nullopt;
    std::lock_guard clockLock(m_clockMutex);
    return m_clocks[game].UsedMs(player, NowMs());
}

std::optional<ClockReply> GameReferee::ClockOf(int game) {
    Locked locked = Lock(game);
    if (!locked.record || !locked.entry)
        return std::nullopt;
    const GameRecord &record = *locked.record;
    const long long now = NowMs();
    RecordClockEnd(*locked.record, *locked.entry->replay, now);
    std::lock_guard clockLock(m_clockMutex);
    RefereeClock &clock = m_clocks[game];
    // An interrupted game, or one ended by a page rather than a line, stops its clock here.
    if (record.result || record.interruptedBy || !record.Playing())
        clock.Stop(now);
    return clock.Reply(now);
}

void GameReferee::Heartbeat() {
    m_database.SetServerValue(HeartbeatName, NowMs());
}

void GameReferee::RecordClockEnd(GameRecord &record, const GameReplay &replay, long long now) {
    if (!record.Playing() || record.result || record.interruptedBy)
        return;
    std::optional<int> result;
    bool timedOut = false;
    {
        std::lock_guard clockLock(m_clockMutex);
        const RefereeClock &clock = m_clocks[record.number];
        if (const auto loser = clock.OutOfTime(now)) {
            // By the laws of chess a side out of time loses only to a side that could still
            // mate it; against one that never can, the game is drawn.
            result = replay.CannotMate(1 - *loser) ? 0 : WinOf(1 - *loser);
            timedOut = true;
        } else if (clock.FirstMoveOverdue(now)) {
            result = AbortedResult;
        }
    }
    if (result && !replay.BothMoved()) {
        result = AbortedResult;
        timedOut = false;
    }
    const GameEnding ending = result == AbortedResult ? GameEnding::Abort : GameEnding::TimeOut;
    // The relay reads wait for the clock lock, never for the disk: it is not held here.
    if (!result || m_database.SetResult(record.number, *result, timedOut,
                                        GameFinish{ending, now}) != GameDatabase::Outcome::Done)
        return;
    {
        std::lock_guard clockLock(m_clockMutex);
        m_clocks[record.number].Stop(now);
    }
    record.result = result;
    record.timedOut = timedOut;
    Notify(record.number);
    m_archive.KeepMovetext(record.number);
}

void GameReferee::Notify(int game) {
    if (m_waiting)
        m_waiting->Changed(game);
}

std::optional<std::chrono::steady_clock::time_point> GameReferee::ClockEndDue(int game) {
    std::lock_guard clockLock(m_clockMutex);
    const auto clock = m_clocks.find(game);
    const auto end = clock == m_clocks.end() ? std::nullopt : clock->second.EndsAt();
    if (!end)
        return std::nullopt;
    return m_clock.Now() + std::chrono::milliseconds(std::max(0LL, *end - NowMs()));
}

long long GameReferee::ClockReadingAfter(int game, int mover, long long position, long long now) {
    std::lock_guard clockLock(m_clockMutex);
    // A copy: the game's clock itself moves on only once the line is stored.
    RefereeClock clock = m_clocks[game];
    if (position == 0)
        clock.Started(now);
    clock.MoveMade(mover, position, now);
    return clock.Control().Limited() ? clock.LeftMs(mover, now) : clock.UsedMs(mover, now);
}

GameReferee::Locked GameReferee::Lock(int game) {
    Locked locked;
    {
        std::lock_guard lock(m_mutex);
        std::shared_ptr<Entry> &slot = m_games[game];
        if (!slot)
            slot = std::make_shared<Entry>();
        slot->lastUse = ++m_uses;
        locked.entry = slot;
        if (m_games.size() > MaximumGames) {
            // Only an entry nobody holds may go: a game being judged keeps its one board.
            auto oldest = m_games.end();
            for (auto it = m_games.begin(); it != m_games.end(); ++it)
                if (it->second.use_count() == 1 &&
                    (oldest == m_games.end() || it->second->lastUse < oldest->second->lastUse))
                    oldest = it;
            if (oldest != m_games.end()) {
                std::lock_guard clockLock(m_clockMutex);
                m_clocks.erase(oldest->first);
                m_games.erase(oldest);
            }
        }
    }
    locked.lock = std::unique_lock(locked.entry->mutex);
    locked.record = m_database.Game(game);
    if (!locked.record || (!locked.entry->loaded && !Load(*locked.entry, *locked.record))) {
        // The entry stays locked until the caller is done; it is only not to be used.
        locked.lock.unlock();
        locked.entry.reset();
    }
    return locked;
}

bool GameReferee::Load(Entry &entry, const GameRecord &record) {
    const auto lines = m_database.StampedRelayLines(record.number);
    if (!lines)
        return false;
    ++m_rebuilds;
    auto replay = std::make_unique<GameReplay>();
    // Who understands the takeback lines is known before the lines that use it are judged.
    const long long understood =
        m_database.ServerValue(std::string(TakebackNamePrefix) + std::to_string(record.number))
            .value_or(0);
    for (int player = 0; player < 2; ++player)
        if (understood & (1 << player))
            replay->UnderstandsTakeback(player);
    RefereeClock clock(record.control, m_firstMoveMs);
    long long position = 0;
    std::size_t bytes = 0;
    // The game started with its first line.
    if (!lines->empty() && lines->front().storedMs)
        clock.Started(*lines->front().storedMs);
    for (const StampedLine &stamped : *lines) {
        // Lines an older server stored without judging them are passed over as a refused
        // line would have been; lines stored without a time count no time.
        const RelayRuling ruling = replay->Take(stamped.line);
        const long long at = stamped.storedMs.value_or(0);
        if (ruling.accepted && ruling.mover && stamped.storedMs)
            clock.MoveMade(*ruling.mover, position, at);
        if (ruling.accepted && ruling.takenBack && stamped.storedMs)
            clock.TakeBack(*ruling.takenBack, position, at);
        if (ruling.accepted && ruling.result)
            clock.Stop(at);
        ++position;
        bytes += stamped.line.size();
    }
    const long long now = NowMs();
    if (m_lastServedMs && *m_lastServedMs < m_servingMs)
        clock.Pause(*m_lastServedMs, m_servingMs);
    if (record.result || record.interruptedBy)
        clock.Stop(now);
    entry.replay = std::move(replay);
    entry.lines = position;
    entry.bytes = bytes;
    entry.loaded = true;
    std::lock_guard clockLock(m_clockMutex);
    m_clocks[record.number] = clock;
    return true;
}

void GameReferee::NoteTakebackUnderstood(int game, Entry &entry, int player) {
    if (player > 1 || entry.replay->TakebackUnderstood(player))
        return;
    entry.replay->UnderstandsTakeback(player);
    long long understood = 0;
    for (int side = 0; side < 2; ++side)
        if (entry.replay->TakebackUnderstood(side))
            understood |= 1 << side;
    // A store that fails costs only the takebacks after a restart: they are refused then.
    m_database.SetServerValue(std::string(TakebackNamePrefix) + std::to_string(game), understood);
}

long long GameReferee::NowMs() const {
    return m_startMs +
           std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now() - m_steadyStart)
               .count();
}
