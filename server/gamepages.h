#pragma once

#include "gamedatabase.h"
#include "pagereply.h"

#include <string_view>

/// The game window's game pages: the poll for the opponent's resent move and the end of
/// the game, the resend of a move, the interruption and the time-out. txtcod names the
/// game by its relay name, txtid the side (1 white, 2 black).
class GamePages {
public:
    explicit GamePages(GameDatabase &database) : m_database(database) {}

    /// "/xadrez/chgetlance.asp": "1|" the opponent's move "|" used time, once; "130" when
    /// the opponent interrupted; "150||" result when the game is over; empty otherwise.
    PageReply Poll(std::string_view body);
    /// "/xadrez/chsetlance.asp": keeps the side's move for the opponent's next poll.
    PageReply SetMove(std::string_view body);
    /// "/xadrez/chsetcommand.asp": txtcmd 130 interrupts the game.
    PageReply SetCommand(std::string_view body);
    /// "/xadrez/chgamerover.asp": the side's clock ran out; txtid names the winner.
    PageReply TimeOver(std::string_view body);

private:
    GameDatabase &m_database;
};
