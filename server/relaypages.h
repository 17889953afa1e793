#pragma once

#include "gamedatabase.h"
#include "gamereferee.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "relayallowance.h"
#include "seatpresence.h"

#include <optional>
#include <string>
#include <string_view>

/// The relay through which two game windows exchange their lines: one relay per game,
/// named after the game number.
class RelayPages {
public:
    /// With `allowance`, each account's relay bytes of the day are counted, and past its
    /// ceiling the lines that neither move nor decide a game are refused.
    /// With `presence`, each read of a reader the server knows counts as that player being
    /// there (SeatPresence), and a waiting read says when the game pages have such news.
    RelayPages(GameDatabase &database, GameReferee &referee, RelayAllowance *allowance = nullptr,
               SeatPresence *presence = nullptr)
        : m_database(database), m_referee(referee), m_allowance(allowance), m_presence(presence) {}

    /// "/includes/env.asp", body "arq=NAME&msg=LINE&": appends the line to the game's relay
    /// and answers only once it is on disk; a line that means nothing for its sender at that
    /// moment (a move out of turn or against the rules, a result the game does not support,
    /// an offer out of place, a side line past its budget) is refused with 409 and changes
    /// nothing, its X-Refusal reason saying whether the game is closed or only the line is
    /// refused (RelayRefusal). A side's last PLAY line sent again is answered "OK" and
    /// stored once.
    PageReply Append(const RelayWriteRequest &request);
    /// The same, from the body.
    PageReply Append(std::string_view body) { return Append(ReadRelayWriteRequest(body)); }
    /// "/includes/rec.asp", body "arq=NAME&indexpos=N&": the lines from position N on,
    /// joined by "<BR>", or "<NOT>". A long relay comes in parts of at most
    /// GameDatabase::MaximumReadBytes; the reader's next poll asks from where it stopped.
    /// `reader` is the reading player (0 white, 1 black) when the server knows it: the read
    /// that first returns the opponent's move to it starts its clock. A waiting read
    /// (WaitingRead) that finds no line says in its WaitingRead::NewsHeader when the game
    /// pages have news for the reader instead: a result (a due time-out recorded first), an
    /// interruption, a cancelled game, the opponent's leaving or coming back.
    PageReply Read(const RelayReadRequest &request, std::optional<int> reader = std::nullopt);
    /// The same, from the body.
    PageReply Read(std::string_view body, std::optional<int> reader = std::nullopt) {
        return Read(ReadRelayReadRequest(body), reader);
    }

private:
    /// Whether the game pages would tell a reader of the game something now: an ending, or
    /// a move its opponent resent (for a `reader` the server knows: 0 white, 1 black).
    bool GameNews(int game, std::optional<int> reader);
    /// The account that writes `line` to the game's relay, if the game has a player of the
    /// line's number.
    std::optional<int> WriterAccount(int game, std::string_view line);

    GameDatabase &m_database;
    GameReferee &m_referee;
    RelayAllowance *m_allowance;
    SeatPresence *m_presence;
};
