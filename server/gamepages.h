#pragma once

#include "gamedatabase.h"
#include "gamereferee.h"
#include "pagereply.h"

#include <string_view>

/// The game window's game pages: the poll for the opponent's resent move and the end of
/// the game, the resend of a move, the interruption and the time-out. txtcod names the
/// game by its relay name, txtid the side (1 white, 2 black).
class GamePages {
public:
    GamePages(GameDatabase &database, GameReferee &referee)
        : m_database(database), m_referee(referee) {}

    /// "/xadrez/chgetlance.asp": "1|" the opponent's move "|" used time, once; "130" when
    /// the opponent interrupted; "150||" result when the game is over; empty otherwise.
    PageReply Poll(std::string_view body);
    /// "/xadrez/chsetlance.asp": keeps the side's move for the opponent's next poll; only
    /// the last move the side made through the relay may be sent again.
    PageReply SetMove(std::string_view body);
    /// "/xadrez/chsetcommand.asp": txtcmd 130 interrupts the game.
    PageReply SetCommand(std::string_view body);
    /// "/xadrez/chgamerover.asp": the side's clock ran out; txtid names the winner. No game
    /// has a time limit, so no time can run out and every claim is refused.
    PageReply TimeOver(std::string_view body);

private:
    GameDatabase &m_database;
    GameReferee &m_referee;
};
