#pragma once

#include "formbody.h"
#include "gamedatabase.h"
#include "speedclass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bodies of the pages that act for a user or a game, each read once into what the
// session check and the page both act on. A body that cannot be used keeps why in `error`.

/// "/xadrez/logs.asp": the caller's code and the act.
struct PresenceRequest {
    /// The code txtcod names; nothing when it is not a user code.
    std::optional<int> code;
    std::string act;
    /// For a ping, the seconds it may be held (WaitingRead); 0 when it is not.
    int waitSeconds = 0;
    /// The speed class whose ratings the reply carries (txtclasse); nothing for a ping
    /// answered without them.
    std::optional<SpeedClassing::SpeedClass> speed;
    /// For a ping, whether it asks for the open challenges too (Challenge::AskField).
    bool challenges = false;
    std::string error;
};

/// "/includes/env.asp": the game whose relay is written, and the line.
struct RelayWriteRequest {
    int game = 0;
    std::string line;
    /// Whether the writer said it understands the takeback lines.
    bool understandsTakeback = false;
    std::string error;
};

/// "/includes/rec.asp": the game whose relay is read, from which line, and for how long the
/// reader may wait for a line (WaitingRead).
struct RelayReadRequest {
    int game = 0;
    long long from = 0;
    /// Seconds, at most WaitingRead::MaximumSeconds; 0 when the reader does not wait.
    int waitSeconds = 0;
    std::string error;
};

/// A game page: the game (txtcod, its relay file name), the caller's side (txtid), every
/// field in the order the page asks for them, and for the poll the wait (WaitingRead).
struct GamePageRequest {
    int game = 0;
    Side side = Side::White;
    std::vector<std::string> values;
    int waitSeconds = 0;
    std::string error;
};

/// "/xadrez/assistir.asp": the game a spectator reads, the act (WatchAct), the relay
/// position its lines are read from and the wait (WaitingRead).
struct WatchRequest {
    int game = 0;
    std::string act;
    long long from = 0;
    int waitSeconds = 0;
    std::string error;
};

/// Reads a presence body, with or without the wait, with or without the speed class.
PresenceRequest ReadPresenceRequest(std::string_view body);
/// Reads a relay write's body.
RelayWriteRequest ReadRelayWriteRequest(std::string_view body);
/// Reads a relay read's body, with or without the wait.
RelayReadRequest ReadRelayReadRequest(std::string_view body);
/// Reads a game page's body by its field order, which starts with "txtcod" and "txtid".
GamePageRequest ReadGamePageRequest(std::string_view body, FieldOrder names);
/// Reads a spectator's body, with or without the wait; an act it does not know is an error.
WatchRequest ReadWatchRequest(std::string_view body);
/// Reads the poll's body, with or without the wait.
GamePageRequest ReadPollRequest(std::string_view body);
/// The wait a body asks for, in seconds: a whole number, held to WaitingRead::MaximumSeconds;
/// nothing for another text (a negative number, a word).
std::optional<int> ParseWaitSeconds(std::string_view text);
