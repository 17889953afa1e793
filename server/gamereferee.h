#pragma once

#include "clock.h"
#include "clockreply.h"
#include "gameclock.h"
#include "gamedatabase.h"
#include "gamereplay.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

/// Keeps the board and the clock of every game being played and lets into a game's relay
/// only the lines legal for their sender at that moment; the results the board, the
/// players' closing lines and the server's clock decide are stored with the line or the
/// request that decides them. A game's board and clock are rebuilt from its stored lines
/// and their times when not in memory, so a restart loses nothing but the moments the moves
/// reached their readers (a rebuilt clock takes the latest, DeliveryGraceMs after storing).
class GameReferee {
public:
    /// How many games' boards are kept; the least recently used go first.
    static constexpr std::size_t MaximumGames = 1024;

    /// `clock` gives the server's time for the games' clocks.
    GameReferee(GameDatabase &database, const Clock &clock)
        : m_database(database), m_clock(clock), m_steadyStart(clock.Now()),
          m_wallStartMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                            clock.WallNow().time_since_epoch())
                            .count()) {}

    /// What an append did; `why` tells a refusal's reason.
    struct Appended {
        GameDatabase::Outcome outcome = GameDatabase::Outcome::Done;
        std::string why;
    };
    /// Appends one line to a game's relay when it is legal now; Refused (and nothing
    /// stored) when it is not. A line that comes after the side to move's time ran out is
    /// refused, and the time-out recorded.
    Appended Append(int game, std::string_view line);
    /// Whether `move` is the last move `player` (0 white, 1 black) made in the game.
    bool IsLastMoveOf(int game, int player, std::string_view move);
    /// A relay read by `reader` (0 white, 1 black; nothing when the server cannot tell who
    /// reads) returned the game's lines before position `upTo`: the clock of a reader whose
    /// opponent's move is among them starts now. Touches only memory.
    void Delivered(int game, std::optional<int> reader, long long upTo);
    /// The game as stored, after recording a time-out when the server's clock says the side
    /// to move has run out; nothing when there is no such game.
    std::optional<GameRecord> DecideTimeOut(int game);
    /// A player's claim that `loser` (0 white, 1 black) ran out of time: Done when the
    /// server's clock agrees (the result is recorded once; a repeated claim is Done too),
    /// Refused and nothing changed when it does not, NotFound without the game.
    GameDatabase::Outcome ClaimTimeOut(int game, int loser);
    /// The game's clock now, or nothing when the game or its relay cannot be read.
    std::optional<ClockReply> ClockOf(int game);

private:
    struct Entry {
        std::unique_ptr<GameReplay> replay;
        /// How many lines the game's relay holds.
        long long lines = 0;
        std::uint64_t lastUse = 0;
    };

    /// The game's replay, rebuilt with its clock from its stored lines when needed; nullptr
    /// when the database cannot give them. The caller holds m_mutex.
    Entry *EntryOf(int game, const GameRecord &record);
    /// Records the time-out when the side to move's time has run out at `now` and updates
    /// `record`. The caller holds m_mutex and has the game's entry.
    void RecordTimeOut(GameRecord &record, long long now);
    /// Forgets a game's board and clock, to be rebuilt from what is stored. The caller holds
    /// m_mutex.
    void Forget(int game);
    /// The server's time in milliseconds since 1970 UTC: the time of day when the referee
    /// started, carried on by the clock that never goes back, so that the machine's time
    /// being set (a step of its network time) neither charges nor gives back time to the
    /// player whose clock runs. Stored times stay times of day, for a restart to read.
    long long NowMs() const;

    GameDatabase &m_database;
    const Clock &m_clock;
    const std::chrono::steady_clock::time_point m_steadyStart;
    const long long m_wallStartMs;
    /// Guards m_games and every change of the games' boards and clocks.
    std::mutex m_mutex;
    std::map<int, Entry> m_games;
    std::uint64_t m_uses = 0;
    /// Guards m_clocks; taken after m_mutex, or alone by the relay reads, which never wait
    /// for a line being written to disk.
    std::mutex m_clockMutex;
    std::map<int, GameClock> m_clocks;
};
