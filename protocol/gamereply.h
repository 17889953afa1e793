#pragma once

#include <string>
#include <string_view>

/// What a "/xadrez/chgetlance.asp" reply asks of the window. The reply is split at "|":
/// field 0 the code, then its arguments.
struct GameReply {
    /// The separator of the reply's fields.
    static constexpr char Separator = '|';
    /// The reply codes.
    enum Code {
        MessageCode = 0,
        MoveCode = 1,
        DrawOfferToBlackCode = 3,
        DrawOfferToWhiteCode = 4,
        InterruptedCode = 130,
        GameOverCode = 150,
    };
    /// The results of code 150.
    static constexpr std::string_view Draw = "0";
    static constexpr std::string_view WhiteWon = "1";
    static constexpr std::string_view BlackWon = "2";
    /// The optional fourth field of code 150 when the loser's time ran out on the server's
    /// clock. A window that reads only the result still ends the game.
    static constexpr std::string_view TimeOutReason = "tempo";
    /// The result of code 150 when the server aborted the game because a side did not make
    /// its first move in time: nobody won and the game counts for nothing. A window that
    /// knows only "0", "1" and "2" still ends the game and names no winner.
    static constexpr std::string_view Aborted = "3";
    /// The fourth field of code 150 that goes with Aborted.
    static constexpr std::string_view AbortedReason = "abortada";

    enum Kind {
        Nothing,          ///< an empty reply, an unknown code, a code that is not a number
        Message,          ///< 0: `text` for the screen reader
        OpponentMove,     ///< 1: `from`, `to` (1..64) and the opponent's `usedMs`
        DrawOfferToBlack, ///< 3
        DrawOfferToWhite, ///< 4
        Interrupted,      ///< 130, or any code beginning with "130"
        GameOver,         ///< 150: `result` "0" draw, "1" white won, "2" black won, "3" aborted
    };
    Kind kind = Nothing;
    std::string text;
    int from = 0;
    int to = 0;
    long long usedMs = 0;
    std::string result;
    /// Code 150's reason (TimeOutReason or empty).
    std::string reason;
};

/// Reads a chgetlance reply; line ends after the reply are no part of its last field. A move
/// whose squares are not both on the board, or whose time is not a whole number of
/// milliseconds (a negative one included), is Nothing.
GameReply ParseGameReply(std::string_view reply);

/// Code 0: a text the window says. A "|" or a line end in it, which would cut the text
/// short, becomes a blank.
std::string MessageReply(std::string_view text);
/// Code 1: the opponent's move as two square letters and the opponent's used milliseconds.
std::string MoveReply(std::string_view squarePair, long long usedMs);
/// Code 130: the opponent interrupted the game.
std::string InterruptedReply();
/// Code 150: the game is over with the result 0 (a draw), 1 (white won), 2 (black won) or 3
/// (aborted), and a reason field when `reason` is not empty.
std::string GameOverReply(int result, std::string_view reason = {});
