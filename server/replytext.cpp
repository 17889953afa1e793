/*
 * Builds the reply bodies the clients parse, each a plain string made from its arguments: a
 * numeric code followed by fields joined by TAB or '|', with no state shared between calls.
 */
#include "replytext.h"

std::string LoginReply(int code, std::string_view name) {
    return std::to_string(code) + "\t" + std::string(name);
}

std::string PresenceLine(int code, std::string_view name, int state, int game) {
    return std::to_string(code) + "\t" + std::string(name) + "\t" + std::to_string(state) + "\t" +
           std::to_string(game) + "\r\n";
}

std::string RelayReply(const std::vector<std::string> &lines) {
    if (lines.empty())
        return "<NOT>";
    // The separator goes only between lines: {"a", "b"} gives "a<BR>b".
    std::string reply = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i)
        reply += "<BR>" + lines[i];
    return reply;
}

std::string MoveReply(std::string_view squarePair, long long usedMilliseconds) {
    return "1|" + std::string(squarePair) + "|" + std::to_string(usedMilliseconds);
}

std::string InterruptedReply() {
    return "130";
}

std::string GameOverReply(int result) {
    // Field 1 is not read by the game window; field 2 carries the result.
    return "150||" + std::to_string(result);
}
