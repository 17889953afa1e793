/*
 * Applies one player's rematch act to a finished game and answers with the rematch state as that
 * player sees it. Act checks the request and the game without the lock. Then, under m_mutex, it
 * drops idle games (Forget), lapses an expired offer (Lapse), applies the act to the game's Offers
 * and builds the reply with StateFor. Whether the rematch exists is read from and written to the
 * database, so it survives Forget; everything else about offers lives only in m_games.
 */
#include "rematchpage.h"

#include "outcomereply.h"

namespace {

PageReply Refused(std::string why) {
    return Refusal(409, std::move(why));
}

} // namespace

PageReply RematchPage::Act(const GamePageRequest &request) {
    namespace Act = Rematch::Act;
    if (!request.error.empty())
        return Refusal(400, request.error);
    const std::string &act = request.values[2];
    if (act != Act::Read && act != Act::Offer && act != Act::Accept && act != Act::Decline &&
        act != Act::Leave)
        return Refusal(400, "txtact is not a rematch act");
    const auto game = m_database.Game(request.game);
    if (!game)
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    // Only a game that was played can have a rematch, and only once it is over.
    if (!game->Playing() || (!game->result && !game->interruptedBy))
        return Refused("the game is not over");
    // Side maps to 0 for white and 1 for black, so the opponent is 1 - player: black is 1, and its
    // opponent is 0.
    const int player = request.side == Side::White ? 0 : 1;
    const int opponent = 1 - player;

    // The lock is held through CreateRematch, so of two crossing accepts the second reads
    // RematchOf after the first made the game, and it is refused.
    std::lock_guard lock(m_mutex);
    const long long now = NowMs();
    // Forget runs before the lookup below: a game untouched for ForgetAfterMs is recreated empty,
    // with its offered flags cleared.
    Forget(now);
    Offers &offers = m_games[request.game];
    offers.touchedMs = now;
    // Lapsing first means an accept after OfferLifetimeMs finds no open offer and ended set to
    // Lapsed, so it is refused with "the offer lapsed".
    Lapse(offers, now);
    std::optional<int> made = m_database.RematchOf(request.game);
    if (act == Act::Offer) {
        if (made)
            return Refused("the rematch was made already");
        if (offers.left[opponent])
            return Refused("the opponent left");
        if (offers.offered[player])
            return Refused("the caller offered a rematch already");
        // An open offer by the caller is caught by the check above, so an open offer here is
        // always the opponent's.
        if (offers.openBy)
            return Refused("the opponent's offer waits for the caller's answer");
        offers.openBy = player;
        offers.openedMs = now;
        offers.offered[player] = true;
        offers.ended = Rematch::State::None;
    } else if (act == Act::Accept || act == Act::Decline) {
        if (made)
            return Refused("the rematch was made already");
        if (offers.openBy != opponent)
            return Refused(offers.ended == Rematch::State::Lapsed
                               ? "the offer lapsed"
                               : "no rematch was offered to the caller");
        if (act == Act::Decline) {
            offers.openBy.reset();
            offers.ended = Rematch::State::Declined;
        } else {
            int number = 0;
            const GameDatabase::Outcome outcome = m_database.CreateRematch(request.game, &number);
            if (outcome == GameDatabase::Outcome::Refused)
                return Refused("the rematch cannot be made: a player has too many games");
            if (outcome != GameDatabase::Outcome::Done)
                return OutcomeReply(outcome);
            offers.openBy.reset();
            made = number;
        }
    } else if (act == Act::Leave) {
        offers.left[player] = true;
        if (offers.openBy == player)
            offers.openBy.reset();
    }
    return TextReply(Rematch::WriteReply(StateFor(offers, player, made)));
}

Rematch::Reply RematchPage::StateFor(const Offers &offers, int player,
                                     std::optional<int> made) const {
    using Rematch::State;
    if (made)
        return {State::Made, *made};
    if (offers.left[1 - player])
        return {State::OpponentLeft, 0};
    if (offers.openBy)
        return {*offers.openBy == player ? State::OfferedByCaller : State::OfferedToCaller, 0};
    return {offers.ended, 0};
}

void RematchPage::Lapse(Offers &offers, long long now) const {
    if (offers.openBy && now - offers.openedMs >= Rematch::OfferLifetimeMs) {
        offers.openBy.reset();
        offers.ended = Rematch::State::Lapsed;
    }
}

void RematchPage::Forget(long long now) {
    std::erase_if(m_games,
                  [now](const auto &game) { return now - game.second.touchedMs >= ForgetAfterMs; });
}

long long RematchPage::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now().time_since_epoch())
        .count();
}
