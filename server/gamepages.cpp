#include "gamepages.h"

#include "clockreply.h"
#include "formbody.h"
#include "gamereply.h"
#include "outcomereply.h"
#include "relayname.h"
#include "requestbodies.h"
#include "squarealphabet.h"
#include "wholenumber.h"

#include <cctype>
#include <optional>

namespace {

std::optional<Side> ParseSide(std::string_view text) {
    const std::optional<bool> white = WhiteOfSideField(text);
    if (!white)
        return std::nullopt;
    return *white ? Side::White : Side::Black;
}

Side Opponent(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

/// What every game page names first: the game ("txtcod", its relay file name) and the
/// caller's side ("txtid"); the page's own fields follow them in `values`.
struct GameRequest {
    std::vector<std::string> values; ///< every field, in the order asked for
    int number = 0;
    Side side = Side::White;
    std::optional<PageReply> refusal; ///< set when the body cannot be used
};

/// Reads a game page's body; `names` start with "txtcod" and "txtid".
GameRequest ReadGameRequest(std::string_view body, FieldOrder names) {
    GameRequest request;
    FormFields fields = ParseFormBody(body, names);
    if (!fields.Ok()) {
        request.refusal = Refusal(400, fields.error);
        return request;
    }
    const auto number = RelayGameNumber(fields.values[0]);
    const auto side = ParseSide(fields.values[1]);
    if (!number || !side) {
        request.refusal = Refusal(400, "txtcod or txtid is not valid");
        return request;
    }
    request.values = std::move(fields.values);
    request.number = *number;
    request.side = *side;
    return request;
}

/// The longest used time read: a year in milliseconds.
constexpr long long MaximumUsedMilliseconds = 366LL * 24 * 3600 * 1000;
/// How far a resend's used time may run ahead of the server's figure: the window counts
/// from the moment it received the opponent's move, the server from the delivery.
constexpr long long UsedTimeMarginMs = 5000;

} // namespace

PageReply GamePages::Poll(std::string_view body) {
    const GameRequest request = ReadGameRequest(body, BodyFields::Poll);
    if (request.refusal)
        return *request.refusal;
    const auto game = m_referee.DecideTimeOut(request.number);
    if (!game)
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    const Side opponent = Opponent(request.side);
    if (const auto move = m_database.TakeMove(request.number, opponent))
        return TextReply(MoveReply(EncodeSquarePair(move->move), move->usedMilliseconds));
    // A game cancelled while being played (the administrator annulled it) stops both
    // windows as an interruption does.
    if (game->interruptedBy == opponent || game->stage == GameStage::Cancelled)
        return TextReply(InterruptedReply());
    if (game->result == AbortedResult)
        return TextReply(GameOverReply(*game->result, GameReply::AbortedReason));
    if (game->result)
        return TextReply(GameOverReply(*game->result, game->timedOut ? GameReply::TimeOutReason
                                                                     : std::string_view()));
    return TextReply("");
}

PageReply GamePages::SetMove(std::string_view body) {
    const GameRequest request = ReadGameRequest(body, BodyFields::SetMove);
    if (request.refusal)
        return *request.refusal;
    if (EncodeSquarePair(request.values[2]).empty())
        return Refusal(400, "txtply is not a move");
    const std::string_view usedText = request.values[3];
    const bool negative = usedText.starts_with('-');
    const auto used =
        ParseWholeNumber(negative ? usedText.substr(1) : usedText, 0, MaximumUsedMilliseconds);
    if (!used)
        return Refusal(400, "txttime is not a time in milliseconds");
    if (!IsEncodedPosition(request.values[4]))
        return Refusal(400, "txttab is not an encoded position");
    std::string move = request.values[2];
    for (char &c : move)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A resend repeats a move the board has; a move that never went through the relay would
    // reach only the opponent's board.
    if (!m_database.Game(request.number))
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    const int player = request.side == Side::White ? 0 : 1;
    if (!m_referee.IsLastMoveOf(request.number, player, move))
        return Refusal(409, "txtply is not the side's last move");
    // The opponent's window shows the figure: one the server's clock cannot support is
    // replaced by the server's own.
    long long usedMs = *used;
    const auto serverUsed = m_referee.UsedMs(request.number, player);
    if (negative || (serverUsed && usedMs > *serverUsed + UsedTimeMarginMs))
        usedMs = serverUsed.value_or(0);
    return OutcomeReply(
        m_database.StoreMove(request.number, request.side, move, usedMs, request.values[4]));
}

PageReply GamePages::SetCommand(std::string_view body) {
    const GameRequest request = ReadGameRequest(body, BodyFields::SetCommand);
    if (request.refusal)
        return *request.refusal;
    if (request.values[2] != InterruptCommand)
        return Refusal(400, "unknown command");
    const GameReferee::Appended interrupted = m_referee.Interrupt(request.number, request.side);
    PageReply reply = OutcomeReply(interrupted.outcome);
    if (reply.status != 200 && !interrupted.why.empty())
        reply.refusal = interrupted.why;
    return reply;
}

PageReply GamePages::TimeOver(std::string_view body) {
    const GameRequest request = ReadGameRequest(body, BodyFields::TimeOver);
    if (request.refusal)
        return *request.refusal;
    // Here "txtid" names the winner: the window whose opponent's time ran out. The window's
    // date and time say nothing the server's clock does not know better.
    const int loser = request.side == Side::White ? 1 : 0;
    const GameDatabase::Outcome outcome = m_referee.ClaimTimeOut(request.number, loser);
    if (outcome == GameDatabase::Outcome::Refused)
        return Refusal(409, "the server's clock says that side's time has not run out");
    return OutcomeReply(outcome);
}

PageReply GamePages::Clock(std::string_view body) {
    const GameRequest request = ReadGameRequest(body, BodyFields::GamePage);
    if (request.refusal)
        return *request.refusal;
    const auto clock = m_referee.ClockOf(request.number);
    if (!clock)
        return OutcomeReply(m_database.Game(request.number) ? GameDatabase::Outcome::Failed
                                                            : GameDatabase::Outcome::NotFound);
    return TextReply(WriteClockReply(*clock));
}
