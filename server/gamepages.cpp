#include "gamepages.h"

#include "clockreply.h"
#include "gamereply.h"
#include "outcomereply.h"
#include "squarealphabet.h"
#include "wholenumber.h"

#include <cctype>
#include <optional>

namespace {

Side Opponent(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

/// The longest used time read: a year in milliseconds.
constexpr long long MaximumUsedMilliseconds = 366LL * 24 * 3600 * 1000;
/// How far a resend's used time may run ahead of the server's figure: the window counts
/// from the moment it received the opponent's move, the server from the delivery.
constexpr long long UsedTimeMarginMs = 5000;

} // namespace

PageReply GamePages::Poll(const GamePageRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    const auto game = m_referee.DecideTimeOut(request.game);
    if (!game)
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    const Side opponent = Opponent(request.side);
    if (const auto move = m_database.TakeMove(request.game, opponent))
        return TextReply(MoveReply(EncodeSquarePair(move->move), move->usedMilliseconds));
    const bool over = game->result || game->interruptedBy || game->stage == GameStage::Cancelled;
    if (m_presence && over)
        m_presence->Forget(request.game);
    // A game cancelled while being played (the administrator annulled it) stops both
    // windows as an interruption does.
    if (game->interruptedBy == opponent || game->stage == GameStage::Cancelled)
        return TextReply(InterruptedReply());
    if (game->result == AbortedResult)
        return TextReply(GameOverReply(*game->result, GameReply::AbortedReason));
    if (game->result)
        return TextReply(GameOverReply(*game->result, game->timedOut ? GameReply::TimeOutReason
                                                                     : std::string_view()));
    if (!over)
        if (auto news = PresenceNews(*game, request.side))
            return *news;
    PageReply nothing = TextReply("");
    nothing.nothingNew = request.waitSeconds > 0;
    return nothing;
}

std::optional<PageReply> GamePages::PresenceNews(const GameRecord &game, Side side) {
    if (!m_presence)
        return std::nullopt;
    const int player = side == Side::White ? 0 : 1;
    if (m_presence->Seen(game.number, player, std::nullopt))
        m_referee.Notify(game.number);
    const auto change = m_presence->Take(game.number, player);
    if (!change)
        return std::nullopt;
    const auto opponent = m_database.UserByCode(player == 0 ? game.black : game.white);
    return TextReply(
        MessageReply(SeatPresence::Words(*change, opponent ? opponent->name : "Seu adversário")));
}

PageReply GamePages::SetMove(const GamePageRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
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
    if (!m_database.Game(request.game))
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    const int player = request.side == Side::White ? 0 : 1;
    if (!m_referee.IsLastMoveOf(request.game, player, move))
        return Refusal(409, "txtply is not the side's last move");
    // The opponent's window shows the figure: one the server's clock cannot support is
    // replaced by the server's own.
    long long usedMs = *used;
    const auto serverUsed = m_referee.UsedMs(request.game, player);
    if (negative || (serverUsed && usedMs > *serverUsed + UsedTimeMarginMs))
        usedMs = serverUsed.value_or(0);
    const GameDatabase::Outcome stored =
        m_database.StoreMove(request.game, request.side, move, usedMs, request.values[4]);
    if (stored == GameDatabase::Outcome::Done)
        m_referee.Notify(request.game);
    return OutcomeReply(stored);
}

PageReply GamePages::SetCommand(const GamePageRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    if (request.values[2] != InterruptCommand)
        return Refusal(400, "unknown command");
    const GameReferee::Appended interrupted = m_referee.Interrupt(request.game, request.side);
    PageReply reply = OutcomeReply(interrupted.outcome);
    if (reply.status != 200 && !interrupted.why.empty())
        reply.refusal = interrupted.why;
    return reply;
}

PageReply GamePages::TimeOver(const GamePageRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    // Here "txtid" names the winner: the window whose opponent's time ran out. The window's
    // date and time say nothing the server's clock does not know better.
    const int loser = request.side == Side::White ? 1 : 0;
    const GameDatabase::Outcome outcome = m_referee.ClaimTimeOut(request.game, loser);
    if (outcome == GameDatabase::Outcome::Refused)
        return Refusal(409, "the server's clock says that side's time has not run out");
    return OutcomeReply(outcome);
}

PageReply GamePages::Clock(const GamePageRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    const auto clock = m_referee.ClockOf(request.game);
    if (!clock)
        return OutcomeReply(m_database.Game(request.game) ? GameDatabase::Outcome::Failed
                                                          : GameDatabase::Outcome::NotFound);
    return TextReply(WriteClockReply(*clock));
}
