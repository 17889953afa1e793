#pragma once

#include "gamedatabase.h"
#include "gamereferee.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "requestbodies.h"
#include "seatpresence.h"

#include <string_view>

/// The game window's game pages: the poll for the opponent's resent move and the end of
/// the game, the resend of a move, the interruption and the time-out. txtcod names the
/// game by its relay name, txtid the side (1 white, 2 black).
class GamePages {
public:
    /// With `presence`, each poll counts as its side being there, and tells the side when
    /// its opponent left or came back.
    GamePages(GameDatabase &database, GameReferee &referee, SeatPresence *presence = nullptr)
        : m_database(database), m_referee(referee), m_presence(presence) {}

    /// "/xadrez/chgetlance.asp": "1|" the opponent's move "|" used time, once; "130" when
    /// the opponent interrupted; "0|" and the words once when the opponent's window or page
    /// left the game or came back (SeatPresence), while the game is being played; "150||" result
    /// when the game is over, with "|tempo" after it when the server's clock ended it,
    /// "150||3|abortada" when a first move was not made in time; empty otherwise. A game whose side
    /// to move has run out of time, or whose first move is overdue, is ended by this poll.
    PageReply Poll(const GamePageRequest &request);
    /// The same, from the body.
    PageReply Poll(std::string_view body) { return Poll(ReadPollRequest(body)); }
    /// "/xadrez/chsetlance.asp": keeps the side's move for the opponent's next poll; only
    /// the last move the side made through the relay may be sent again. A used time the
    /// server's clock cannot support (negative, or well beyond the server's figure) is
    /// replaced by the server's figure.
    PageReply SetMove(const GamePageRequest &request);
    /// The same, from the body.
    PageReply SetMove(std::string_view body) {
        return SetMove(ReadGamePageRequest(body, BodyFields::SetMove));
    }
    /// "/xadrez/chsetcommand.asp": txtcmd 130 interrupts the game, unless the server's clock
    /// has ended it first (then refused with 409, and the time-out recorded).
    PageReply SetCommand(const GamePageRequest &request);
    /// The same, from the body.
    PageReply SetCommand(std::string_view body) {
        return SetCommand(ReadGamePageRequest(body, BodyFields::SetCommand));
    }
    /// "/xadrez/chgamerover.asp": the other side's clock ran out; txtid names the winner.
    /// Only the server's clock decides: a claim before the time is up is refused with 409
    /// and changes nothing; the date and time the window sends are not read.
    PageReply TimeOver(const GamePageRequest &request);
    /// The same, from the body.
    PageReply TimeOver(std::string_view body) {
        return TimeOver(ReadGamePageRequest(body, BodyFields::TimeOver));
    }
    /// "/xadrez/chrelogio.asp": the game's clock as the server keeps it (ClockReply). Like
    /// the poll, it ends a limited game whose side to move has run out of time.
    PageReply Clock(const GamePageRequest &request);
    /// The same, from the body.
    PageReply Clock(std::string_view body) {
        return Clock(ReadGamePageRequest(body, BodyFields::GamePage));
    }

private:
    /// The poll's news of the opponent's presence, as a reply; nothing when there is none.
    std::optional<PageReply> PresenceNews(const GameRecord &game, Side side);

    GameDatabase &m_database;
    GameReferee &m_referee;
    SeatPresence *m_presence;
};
