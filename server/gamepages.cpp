#include "gamepages.h"

#include "formbody.h"
#include "outcomereply.h"
#include "relayname.h"
#include "replytext.h"
#include "squarealphabet.h"
#include "wholenumber.h"

#include <cctype>
#include <optional>

namespace {

std::optional<Side> ParseSide(std::string_view text) {
    if (text == "1")
        return Side::White;
    if (text == "2")
        return Side::Black;
    return std::nullopt;
}

Side Opponent(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

/// A position as the game window encodes it: square letters and "#" only.
bool IsEncodedPosition(std::string_view text) {
    constexpr std::string_view allowed =
        "0123456789abcdefghijklmnopqrstuvxwyzABCDEFGHIJKLMNOPQRSTUVXWYZ\\.)(#";
    return text.size() <= 100 && text.find_first_not_of(allowed) == std::string_view::npos;
}

/// The longest used time taken: a year in milliseconds.
constexpr long long MaximumUsedMilliseconds = 366LL * 24 * 3600 * 1000;

} // namespace

PageReply GamePages::Poll(std::string_view body) {
    const FormFields fields = ParseFormBody(body, {"txtcod", "txtid", "txtmsn"});
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto number = RelayGameNumber(fields.values[0]);
    const auto side = ParseSide(fields.values[1]);
    if (!number || !side)
        return Refusal(400, "txtcod or txtid is not valid");
    const auto game = m_database.Game(*number);
    if (!game)
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    const Side opponent = Opponent(*side);
    if (const auto move = m_database.TakeMove(*number, opponent))
        return TextReply(
            MoveReply(MoveToSquarePair(move->move).value_or(""), move->usedMilliseconds));
    if (game->interruptedBy == opponent)
        return TextReply(InterruptedReply());
    if (game->result)
        return TextReply(GameOverReply(*game->result));
    return TextReply("");
}

PageReply GamePages::SetMove(std::string_view body) {
    const FormFields fields =
        ParseFormBody(body, {"txtcod", "txtid", "txtply", "txttime", "txttab"});
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto number = RelayGameNumber(fields.values[0]);
    const auto side = ParseSide(fields.values[1]);
    if (!number || !side)
        return Refusal(400, "txtcod or txtid is not valid");
    if (!MoveToSquarePair(fields.values[2]))
        return Refusal(400, "txtply is not a move");
    const auto used = ParseWholeNumber(fields.values[3], 0, MaximumUsedMilliseconds);
    if (!used)
        return Refusal(400, "txttime is not a time in milliseconds");
    if (!IsEncodedPosition(fields.values[4]))
        return Refusal(400, "txttab is not an encoded position");
    std::string move = fields.values[2];
    for (char &c : move)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return OutcomeReply(m_database.StoreMove(*number, *side, move, *used, fields.values[4]));
}

PageReply GamePages::SetCommand(std::string_view body) {
    const FormFields fields = ParseFormBody(body, {"txtcod", "txtid", "txtcmd", "txtmsg"});
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto number = RelayGameNumber(fields.values[0]);
    const auto side = ParseSide(fields.values[1]);
    if (!number || !side)
        return Refusal(400, "txtcod or txtid is not valid");
    if (fields.values[2] != "130")
        return Refusal(400, "unknown command");
    return OutcomeReply(m_database.SetInterrupted(*number, *side));
}

PageReply GamePages::TimeOver(std::string_view body) {
    const FormFields fields = ParseFormBody(body, {"txtcod", "txtid", "txtdata", "txttime"});
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto number = RelayGameNumber(fields.values[0]);
    const auto winner = ParseSide(fields.values[1]);
    if (!number || !winner)
        return Refusal(400, "txtcod or txtid is not valid");
    return OutcomeReply(m_database.SetResult(*number, static_cast<int>(*winner)));
}
