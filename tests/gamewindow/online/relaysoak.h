#pragma once

#include <QString>
#include <cstdint>

/// Short online games between two relay outboxes through a simulated relay server and
/// network that drop requests and replies, deliver replies twice or late, answer after the
/// requester gave up, restart, cut replies short and answer reads with only part of the
/// relay; in some games the reads are waiting reads, held by the server until a line comes
/// and cut by the players' own lines. Every schedule follows from one seed, so a failing one
/// can be replayed.
namespace RelaySoak {

/// The outcome of one game.
struct GameResult {
    /// Empty when every invariant held; otherwise what broke.
    QString failure;
    /// Requests the two clients made.
    int requests = 0;
    /// Lines both players gave.
    int lines = 0;
    /// Waiting reads the server held, and those a player's own line cut.
    int heldReads = 0;
    int cutReads = 0;
};

/// Plays the game of `seed`. Afterwards, with the network healed: the relay holds each line
/// each player gave exactly once and in the order given, and nothing else; both players
/// have read the same lines as the relay holds; no line was given up.
GameResult PlayGame(std::uint64_t seed);

/// Totals of a run of games.
struct RunResult {
    int games = 0;
    long long requests = 0;
    long long lines = 0;
    long long heldReads = 0;
    long long cutReads = 0;
    /// The first failing seed and its failure; the failure is empty when every game held.
    std::uint64_t failingSeed = 0;
    QString failure;
};

/// Plays the games of seeds `first` to `first + count - 1`, stopping at the first failure.
RunResult PlayGames(std::uint64_t first, int count);

} // namespace RelaySoak
