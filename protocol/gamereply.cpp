/*
 * Reads and builds the "|"-separated replies to the game window's poll. ParseGameReply strips
 * trailing line ends and treats any code that begins with "130" as an interruption before it reads
 * the code as a number. It then fills only the fields the code's kind uses. The builders write the
 * same codes through Code(), so both sides share one numbering.
 */
#include "gamereply.h"

#include "fieldtext.h"
#include "squarealphabet.h"
#include "wholenumber.h"

#include <limits>

namespace {

std::string Code(int code) {
    return std::to_string(code);
}

} // namespace

GameReply ParseGameReply(std::string_view reply) {
    // Without this step the last field, such as a game-over reason, would keep a trailing "\r\n".
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
        reply.remove_suffix(1);
    GameReply parsed;
    const std::string_view code = FieldOf(reply, GameReply::Separator, 0);
    // Any code beginning with "130" interrupts, whatever follows it.
    if (code.starts_with(Code(GameReply::InterruptedCode))) {
        parsed.kind = GameReply::Interrupted;
        return parsed;
    }
    // A code that is not a whole number in range leaves kind at Nothing.
    const auto number = ParseWholeNumber(code, 0, MaximumCode);
    if (!number)
        return parsed;
    const std::string_view first = FieldOf(reply, GameReply::Separator, 1);
    const std::string_view second = FieldOf(reply, GameReply::Separator, 2);
    switch (*number) {
    case GameReply::MessageCode:
        parsed.kind = GameReply::Message;
        parsed.text = first;
        break;
    case GameReply::MoveCode: {
        const SquarePair squares = DecodeSquarePair(first);
        const auto used = ParseWholeNumber(second, 0, std::numeric_limits<long long>::max());
        // A square of 0 means DecodeSquarePair could not place it. In that case, or when the used
        // time is not a non-negative whole number, kind stays Nothing and the reply is ignored.
        if (squares.from == 0 || squares.to == 0 || !used)
            break;
        parsed.kind = GameReply::OpponentMove;
        parsed.from = squares.from;
        parsed.to = squares.to;
        parsed.usedMs = *used;
        break;
    }
    case GameReply::DrawOfferToBlackCode:
        parsed.kind = GameReply::DrawOfferToBlack;
        break;
    case GameReply::DrawOfferToWhiteCode:
        parsed.kind = GameReply::DrawOfferToWhite;
        break;
    case GameReply::GameOverCode:
        parsed.kind = GameReply::GameOver;
        // The result is field 2, not field 1, which matches the empty field 1 that GameOverReply
        // writes.
        parsed.result = second;
        parsed.reason = FieldOf(reply, GameReply::Separator, 3);
        break;
    default:
        break;
    }
    return parsed;
}

std::string MessageReply(std::string_view text) {
    std::string said(text);
    // Blanking these characters keeps the whole text inside field 1.
    for (char &c : said)
        if (c == GameReply::Separator || c == '\r' || c == '\n')
            c = ' ';
    return Code(GameReply::MessageCode) + GameReply::Separator + said;
}

std::string MoveReply(std::string_view squarePair, long long usedMs) {
    // The pair is written as given, so MoveReply(pair, 1500) gives "1|" + pair + "|1500".
    return Code(GameReply::MoveCode) + GameReply::Separator + std::string(squarePair) +
           GameReply::Separator + std::to_string(usedMs);
}

std::string InterruptedReply() {
    return Code(GameReply::InterruptedCode);
}

std::string GameOverReply(int result, std::string_view reason) {
    // Field 1 is not read by the game window; field 2 carries the result.
    std::string reply = Code(GameReply::GameOverCode) + GameReply::Separator +
                        GameReply::Separator + std::to_string(result);
    if (!reason.empty())
        reply.append(1, GameReply::Separator).append(reason);
    return reply;
}
