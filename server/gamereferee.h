#pragma once

#include "gamedatabase.h"
#include "gamereplay.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

/// Keeps the board of every game being played and lets into a game's relay only the lines
/// legal for their sender at that moment; the results the board and the players' closing
/// lines decide are stored with the line that decides them. A game's board is rebuilt from
/// its stored lines when it is not in memory, so a restart loses nothing.
class GameReferee {
public:
    /// How many games' boards are kept; the least recently used go first.
    static constexpr std::size_t MaximumGames = 1024;

    explicit GameReferee(GameDatabase &database) : m_database(database) {}

    /// What an append did; `why` tells a refusal's reason.
    struct Appended {
        GameDatabase::Outcome outcome = GameDatabase::Outcome::Done;
        std::string why;
    };
    /// Appends one line to a game's relay when it is legal now; Refused (and nothing
    /// stored) when it is not.
    Appended Append(int game, std::string_view line);
    /// Whether `move` is the last move `player` (0 white, 1 black) made in the game.
    bool IsLastMoveOf(int game, int player, std::string_view move);

private:
    struct Entry {
        std::unique_ptr<GameReplay> replay;
        std::uint64_t lastUse = 0;
    };

    /// The game's replay, rebuilt from its stored lines when needed; nullptr when the
    /// database cannot give them. The caller holds the mutex.
    GameReplay *ReplayOf(int game);

    GameDatabase &m_database;
    std::mutex m_mutex;
    std::map<int, Entry> m_games;
    std::uint64_t m_uses = 0;
};
