/*
 * Writes and reads the challenge lines that travel with presence replies, and builds the challenge
 * page's form bodies. Write and Read share one field order. Read checks every field except the
 * name and returns nothing for any line that is not a complete challenge. AskingPing and TakeAsk
 * are the two ends of the ping's ask field: the first appends it, the second finds and removes it.
 */
#include "challengeline.h"

#include "fieldtext.h"
#include "formbody.h"
#include "wholenumber.h"

namespace Challenge {

namespace {

constexpr char Separator = '\t';
constexpr std::string_view Rated = "1";
constexpr std::string_view Casual = "0";

} // namespace

std::string Write(const Line &line) {
    // Marker comes first, then seven fields, each preceded by a TAB.
    std::string text(Marker);
    for (const std::string &field :
         {std::to_string(line.id), std::to_string(line.opponent), line.name,
          FormatTimeControl(line.control), std::string(line.rated ? Rated : Casual),
          std::to_string(line.game), std::to_string(line.player)})
        text.append(1, Separator).append(field);
    return text + "\r\n";
}

std::optional<Line> Read(std::string_view text) {
    // A reply that is one line ends with its line end.
    while (text.ends_with('\r') || text.ends_with('\n'))
        text.remove_suffix(1);
    // A presence line holds a number in field 0, so it stops here.
    if (FieldOf(text, Separator, 0) != Marker)
        return std::nullopt;
    // The id must be at least 1, while the game may be 0 for a challenge still open. Rated and
    // player accept only their two exact texts; anything else, including a missing field, rejects
    // the whole line.
    const auto id = ParseWholeNumber(FieldOf(text, Separator, 1), 1, MaximumCode);
    const auto opponent = ParseCode(FieldOf(text, Separator, 2));
    const auto control = ParseTimeControl(FieldOf(text, Separator, 4));
    const std::string_view rated = FieldOf(text, Separator, 5);
    const auto game = ParseWholeNumber(FieldOf(text, Separator, 6), 0, MaximumCode);
    const std::string_view player = FieldOf(text, Separator, 7);
    if (!id || !opponent || !control || (rated != Rated && rated != Casual) || !game ||
        (player != "0" && player != "1"))
        return std::nullopt;
    return Line{*id,
                *opponent,
                std::string(FieldOf(text, Separator, 3)),
                *control,
                rated == Rated,
                static_cast<int>(*game),
                player == "1" ? 1 : 0};
}

std::string PostBody(int code, const TimeControl &control, bool rated) {
    // Only a control with a time limit is posted as rated; a request for a rated game without a
    // clock is sent as "0".
    return BuildFormBody(Fields::Post, {std::to_string(code), Act::Post, FormatTimeControl(control),
                                        rated && control.Limited() ? Rated : Casual});
}

std::string WithdrawBody(int code) {
    return BuildFormBody(Fields::Withdraw, {std::to_string(code), Act::Withdraw});
}

std::string AcceptBody(int code, long long id) {
    return BuildFormBody(Fields::Named, {std::to_string(code), Act::Accept, std::to_string(id)});
}

std::string StartedBody(int code, long long id) {
    return BuildFormBody(Fields::Named, {std::to_string(code), Act::Started, std::to_string(id)});
}

// The field goes after the ping's final "&" and ends with its own, so the body keeps its form. For
// example, "a=1&" becomes "a=1&txtdesafios=1&".
std::string AskingPing(std::string_view pingBody) {
    return std::string(pingBody) + std::string(AskField) + "=" + std::string(AskValue) + "&";
}

// Matching with '&' on both sides keeps "txtdesafios=10" from counting, so the field must follow
// another field. A trailing '&' is added first, even when false is returned. For example,
// "a=1&txtdesafios=1&" has the match at 3; erasing 14 characters from 4 leaves "a=1&".
bool TakeAsk(std::string &body) {
    const std::string ask = "&" + std::string(AskField) + "=" + std::string(AskValue) + "&";
    if (!body.ends_with('&'))
        body += '&';
    const std::size_t at = body.find(ask);
    if (at == std::string::npos)
        return false;
    body.erase(at + 1, ask.size() - 1);
    return true;
}

} // namespace Challenge
