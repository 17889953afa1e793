#pragma once

#include <QString>

/// What a "/xadrez/chgetlance.asp" reply asks of the window. The reply is split at "|":
/// field 0 the code, then its arguments.
struct GameReply {
    enum Kind {
        Nothing,          ///< an empty reply, an unknown code, a code that is not a number
        Message,          ///< 0: `text` for the screen reader
        OpponentMove,     ///< 1: `from`, `to` (1..64) and the opponent's `usedMs`
        DrawOfferToBlack, ///< 3
        DrawOfferToWhite, ///< 4
        Interrupted,      ///< 130, or any code beginning with "130"
        GameOver,         ///< 150: `result` "0" draw, "1" white won, "2" black won
    };
    Kind kind = Nothing;
    QString text;
    int from = 0;
    int to = 0;
    qint64 usedMs = 0;
    QString result;
};

/// Reads a chgetlance reply. A move whose squares are not both on the board, or whose time
/// is not a whole number, is Nothing.
GameReply ParseGameReply(const QString &reply);

/// The box shown for a finished game (code 150): its text and caption, both empty when the
/// result is none of "0", "1", "2".
struct ResultBox {
    QString text;
    QString caption;
};
ResultBox GameOverBox(const QString &result, bool playerWhite);
