#pragma once

#include "clock.h"
#include "clockreply.h"
#include "gamearchive.h"
#include "gamedatabase.h"
#include "gamereplay.h"
#include "refereeclock.h"
#include "waitingreads.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

/// Keeps the board and the clock of every game being played and lets into a game's relay
/// only the lines that mean something for their sender at that moment; the results the
/// board, the players' closing lines and the server's clock decide are stored with the line
/// or the request that decides them. A game's board and clock are rebuilt from its stored
/// lines and their times when not in memory, so a restart loses nothing but the moments the
/// moves reached their readers (a rebuilt clock takes the latest, DeliveryGraceMs after
/// storing). Each game is judged under its own lock: one game's lines never wait for
/// another's, and the time the server was not serving is charged to nobody.
class GameReferee {
public:
    /// How many games' boards are kept; the least recently used go first.
    static constexpr std::size_t MaximumGames = 1024;
    /// Lines kept free at the end of every relay for the lines that move or decide the game:
    /// the other lines are refused once the relay holds more than the rest.
    static constexpr int ReservedLines = 1000;
    /// Text kept free at the end of every relay for the lines that move or decide the game.
    static constexpr std::size_t ReservedBytes = 256 * 1024;
    /// The name under which the database keeps the server's last serving time.
    static constexpr std::string_view HeartbeatName = "heartbeat_ms";
    /// The start of the name under which the database keeps which players of a game
    /// understand the takeback lines (bit 1 white, bit 2 black), followed by the game's number.
    static constexpr std::string_view TakebackNamePrefix = "takeback_understood_";

    /// `clock` gives the server's time for the games' clocks. The time between the last
    /// heartbeat stored in `database` and now was not served, and is charged to nobody.
    /// `firstMoveMs` is the time each side has for its first move, in the games' time.
    GameReferee(GameDatabase &database, const Clock &clock,
                long long firstMoveMs = RefereeClock::FirstMoveMs);

    /// The server answers from now on: the time since the last heartbeat, its start-up
    /// included, is charged to nobody. Called once, when the front end begins to serve.
    void StartServing() { m_servingMs = NowMs(); }

    /// What an append did; `why` tells a refusal's reason.
    struct Appended {
        GameDatabase::Outcome outcome = GameDatabase::Outcome::Done;
        std::string why;
    };
    /// Appends one line to a game's relay when it means something now; Refused (and nothing
    /// stored) when it does not, with a reason RelayRefusal reads. A line that comes after
    /// the side to move's time ran out is refused, and the time-out recorded; a side's last
    /// PLAY line sent again is Done and stored only once. `understandsTakeback` says that
    /// the line's writer understands the takeback lines; the game remembers it, across
    /// restarts, so that such lines go only to a window that said so.
    Appended Append(int game, std::string_view line, bool understandsTakeback = false);
    /// Whether `move` is the last move `player` (0 white, 1 black) made in the game.
    bool IsLastMoveOf(int game, int player, std::string_view move);
    /// A relay read by `reader` (0 white, 1 black; nothing when the server cannot tell who
    /// reads) returned the game's lines before position `upTo`: the clock of a reader whose
    /// opponent's move is among them starts now. Touches only memory.
    void Delivered(int game, std::optional<int> reader, long long upTo);
    /// The game as stored, after recording a time-out when the server's clock says the side
    /// to move has run out, or an abort when a first move is overdue; nothing when there is
    /// no such game.
    std::optional<GameRecord> DecideTimeOut(int game);
    /// A player's claim that `loser` (0 white, 1 black) ran out of time: Done when the
    /// server's clock agrees, whether the time-out lost the game or drew it (the result is
    /// recorded once; a repeated claim is Done too),
    /// Refused and nothing changed when it does not, NotFound without the game.
    GameDatabase::Outcome ClaimTimeOut(int game, int loser);
    /// `side` interrupts the game: Refused when the server's clock has ended it first (the
    /// time-out is recorded before), when it is over or not being played.
    Appended Interrupt(int game, Side side);
    /// The time the server's clock says `player` (0 white, 1 black) has used in the game.
    std::optional<long long> UsedMs(int game, int player);
    /// The game's clock now, or nothing when the game or its relay cannot be read.
    std::optional<ClockReply> ClockOf(int game);
    /// Tells `waiting` of every change of a game its readers wait for: a line stored, a
    /// result, an interruption, a resent move.
    void NotifyTo(WaitingReads *waiting) { m_waiting = waiting; }
    /// The game has news for its waiting readers (a change made outside the referee).
    void Notify(int game);
    /// When the server's clock ends the game (a time-out, an overdue first move) if no line
    /// comes first, in the time of the referee's clock; nothing when it never does or the
    /// game is not in memory.
    std::optional<std::chrono::steady_clock::time_point> ClockEndDue(int game);
    /// Stores the server's time as its last serving time; called about once a second while
    /// serving.
    void Heartbeat();
    /// How many times a game's board was rebuilt from its stored lines.
    std::uint64_t Rebuilds() const { return m_rebuilds; }

private:
    struct Entry {
        /// Guards the rest; held while the game's line is judged and stored.
        std::mutex mutex;
        /// Whether `replay` and the game's clock hold the stored lines.
        bool loaded = false;
        std::unique_ptr<GameReplay> replay;
        /// How many lines, and how much text, the game's relay holds.
        long long lines = 0;
        std::size_t bytes = 0;
        /// Guarded by m_mutex.
        std::uint64_t lastUse = 0;
    };
    /// A game's entry, locked, with its record as stored; the entry is nullptr when the game
    /// or its relay cannot be read.
    struct Locked {
        std::shared_ptr<Entry> entry;
        std::unique_lock<std::mutex> lock;
        std::optional<GameRecord> record;
    };

    /// The game's entry, locked and loaded, rebuilt with its clock from its stored lines
    /// when needed.
    Locked Lock(int game);
    /// Notes that `player` of the game understands the takeback lines, in memory and in the
    /// database; the caller holds the entry's lock.
    void NoteTakebackUnderstood(int game, Entry &entry, int player);
    /// Rebuilds an entry's board and clock from the game's stored lines; the caller holds
    /// the entry's lock.
    bool Load(Entry &entry, const GameRecord &record);
    /// Records the time-out when the side to move's time has run out at `now` (a draw when
    /// its opponent cannot mate on `replay`'s board), or the abort when a first move is
    /// overdue or a side never moved, and updates `record`. The caller holds the entry.
    void RecordClockEnd(GameRecord &record, const GameReplay &replay, long long now);
    /// The reading of `mover`'s clock (GameDatabase's StampedLine::clockMs) once its move,
    /// stored at relay `position`, is made at `now`; the game's clock is left as it is.
    long long ClockReadingAfter(int game, int mover, long long position, long long now);
    /// The server's time in milliseconds since 1970 UTC: the time of day when the referee
    /// started (or the last heartbeat, if later), carried on by the clock that never goes
    /// back, so that the machine's time being set neither charges nor gives back time to
    /// the player whose clock runs. Stored times stay times of day, for a restart to read.
    long long NowMs() const;

    GameDatabase &m_database;
    /// Keeps each game's PGN movetext once it ends, after the commit of its end.
    GameArchive m_archive{m_database};
    const Clock &m_clock;
    const long long m_firstMoveMs;
    const std::chrono::steady_clock::time_point m_steadyStart;
    long long m_startMs = 0;
    /// The last heartbeat of the server before this one started, if one was stored.
    std::optional<long long> m_lastServedMs;
    /// When this server began to answer (StartServing); until then, when the referee was made.
    std::atomic<long long> m_servingMs = 0;
    /// Guards m_games and m_uses.
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<Entry>> m_games;
    std::uint64_t m_uses = 0;
    std::atomic<std::uint64_t> m_rebuilds = 0;
    /// Guards m_clocks; taken after an entry's lock, or alone by the relay reads, which
    /// never wait for a line being written to disk.
    std::mutex m_clockMutex;
    std::map<int, RefereeClock> m_clocks;
    WaitingReads *m_waiting = nullptr;
};
