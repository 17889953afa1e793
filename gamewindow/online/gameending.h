#pragma once

#include <QString>

/// Every way an online game ends, as the window that ends it or learns of it sees it.
enum class GameEnd {
    OwnMate,                ///< the board mated the player
    OpponentMated,          ///< a MATE line: the opponent was mated
    OwnResignation,         ///< the player closed the window and confirmed
    OpponentResigned,       ///< an ABANDON line
    DrawAcceptedByPlayer,   ///< the player accepted the opponent's offer
    DrawAcceptedByOpponent, ///< an ACEITOEMPATE line
    DrawnOnTheBoard,        ///< the board ended the game drawn (no mate possible, stalemate...)
    OwnTimeOut,             ///< the player's time ran out
    OpponentTimeOut,        ///< the opponent's time ran out
    InterruptedByPlayer,    ///< the player interrupted the game
    InterruptedByServer,    ///< the game pages answered 130: the opponent interrupted
    ResultFromServer,       ///< the game pages answered 150 with the result
    SessionEnded,           ///< the server refused the game for want of a live session
    ClosedByServer,         ///< the server takes no more lines, and gave no other ending
};

/// What the player is told of an ending: a sound, words for the screen reader and a box,
/// the window's title, and whether the window then closes.
struct EndingNews {
    QString clips;            ///< a clip sequence, heard first; empty for none
    bool clipsAtOnce = false; ///< one clip played at once rather than queued to its end
    bool clipsSayIt = false;  ///< the clips say the words themselves
    QString caption;          ///< the box's caption; empty: no box (the window is closing)
    QString text;             ///< what happened and who won
    QString state;            ///< the title's account of the ending ("xeque-mate")
    bool closesWindow = false;
};

/// The news of an ending for the player with white or black. `detail` is the game pages'
/// result ("0" draw, "1" white won, "2" black won) for ResultFromServer, and the words of the
/// board's draw ("empate por afogamento") for DrawnOnTheBoard, the opponent's name for
/// OpponentTimeOut; `hasSession`
/// tells SessionEnded whether the game centre had opened a session at all.
EndingNews NewsOfEnd(GameEnd end, bool playerWhite, const QString &detail = {},
                     bool hasSession = true);
