/*
 * Serves the centre's presence and game pages over GameDatabase and PresenceRegister. A ping marks
 * the caller on line, builds the list through PresenceList, and adds each line's invitation state
 * from the caller's open games, plus optional ratings and challenges. A hash of the reply,
 * compared with the last one given to that user, tells whether a waiting ping has nothing new. The
 * games page parses its fields, writes invitations, acceptances and stages to the database, and
 * after each change wakes the held pings of both players through WaitingReads when one is set.
 */
#include "presencepages.h"

#include "outcomereply.h"
#include "presenceline.h"
#include "presencelist.h"
#include "ratingrules.h"
#include "ratingstore.h"
#include "requestbodies.h"
#include "serverlog.h"
#include "wholenumber.h"

namespace {

/// The state and game a presence line shows between the caller and another user: the
/// caller's invitation waits (0), the other invited the caller (1), the other accepted
/// the caller's invitation (2). Once accepted, the invited player's line shows no game,
/// and once the inviting centre reported step 4 neither does: no centre starts a second
/// window for a game.
/// The line also carries the game's time control, so that both centres can say it and
/// start their windows with it.
struct Between {
    int state = PresenceLine::State::Waiting;
    // With the default Waiting state, game 0 is what a line with no invitation shows.
    int game = 0;
    TimeControl control;
    bool rated = false;
};

// Walks the games from the last one back, so the latest record that matches one of the three cases
// decides. A game the caller accepted from the other matches none of them and leaves the default,
// with no game, as does a started one.
Between StateBetween(int caller, int other, const std::vector<GameRecord> &games) {
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        const bool callerInvited = game->white == caller && game->black == other;
        const bool otherInvited = game->white == other && game->black == caller;
        if (game->stage == GameStage::Invited && callerInvited)
            return {PresenceLine::State::Waiting, game->number, game->control, game->rated};
        if (game->stage == GameStage::Invited && otherInvited)
            return {PresenceLine::State::Invited, game->number, game->control, game->rated};
        if (game->stage == GameStage::Accepted && callerInvited)
            return {PresenceLine::State::Accepted, game->number, game->control, game->rated};
    }
    return {};
}

/// Whether a txtrating field asks for a rated game; nothing for a value it cannot have.
/// A body without the field asks for a casual game.
std::optional<bool> ParseRated(std::string_view field) {
    // For example, "" and Casual give false and Rated gives true; any other text gives nothing,
    // which the callers turn into a 400.
    if (field.empty() || field == BodyFields::Casual)
        return false;
    if (field == BodyFields::Rated)
        return true;
    return std::nullopt;
}

// Shared by Invite and Start, which refuse a bad txtrating in the same words.
constexpr const char *RatedRefusal = "txtrating is neither 1 (rated) nor 0 (casual)";

/// Whether a txtprivada field asks for a private game; nothing for a value it cannot have.
/// A body without the field asks for a game anybody may find.
std::optional<bool> ParsePrivate(std::string_view field) {
    if (field.empty() || field == BodyFields::PublicGame)
        return false;
    if (field == BodyFields::PrivateGame)
        return true;
    return std::nullopt;
}

} // namespace

PageReply PresencePages::Logs(const PresenceRequest &request, const std::string &address) {
    // A body the reader could not use is refused before its code or act is looked at.
    if (!request.error.empty())
        return Refusal(400, request.error);
    if (!request.code)
        return Refusal(400, "txtcod is not a user code");
    const int code = *request.code;
    if (request.act == Act::Ping)
        return Ping(code, address, request.waitSeconds > 0, request.speed, request.challenges);
    if (request.act == Act::Logoff) {
        // The caller's challenges lapse, and the remembered hash is dropped, so the first ping
        // after a return is never taken as nothing new.
        m_presence.Logoff(code);
        if (m_challenges)
            m_challenges->Lapse(code, true);
        {
            std::lock_guard lock(m_givenMutex);
            m_given.erase(code);
        }
        // The open games are read before the cancellation, because afterwards the withdrawn
        // invitations could not be found to wake both of their players.
        const std::vector<GameRecord> invited = m_database.OpenGamesOf(code);
        const GameDatabase::Outcome outcome = m_database.CancelInvitationsOf(code);
        for (const GameRecord &game : invited)
            if (game.stage == GameStage::Invited)
                Changed(game.white, game.black);
        return OutcomeReply(outcome);
    }
    return Refusal(400, "unknown act");
}

PageReply PresencePages::Ping(int code, const std::string &address, bool waiting,
                              std::optional<SpeedClassing::SpeedClass> speed, bool challenges) {
    const auto user = m_database.UserByCode(code);
    if (!user)
        return Refusal(404, "no such user");
    // Two accounts from before names that look or sound the same were refused are told
    // apart in the spoken list by their logins.
    m_presence.Ping(
        code, m_database.NameShared(code) ? user->name + " (" + user->login + ")" : user->name,
        address);
    const std::vector<GameRecord> games = m_database.OpenGamesOf(code);
    const std::vector<PresenceRegister::Entry> onLine = m_presence.OnLine();
    // The caller's own line always goes in: the centre takes a reply of four characters or
    // fewer as a failed ping.
    PresenceList list;
    list.caller = code;
    // Partners and inviters are fetched only when the list overflows; otherwise Lines returns
    // onLine unchanged and ignores them.
    if (onLine.size() > MaximumLines) {
        list.partners = m_database.PartnersOf(code);
        for (const GameRecord &game : games)
            if (game.stage == GameStage::Invited && game.black == code)
                list.inviters.insert(game.white);
    }
    const std::vector<PresenceRegister::Entry> lines = list.Lines(onLine, MaximumLines);
    std::optional<std::unordered_map<int, std::string>> ratings;
    if (speed) {
        // A database failure ends the ping with the Failed outcome instead of sending a list
        // without ratings.
        ratings = ShownRatings(lines, *speed);
        if (!ratings)
            return OutcomeReply(GameDatabase::Outcome::Failed);
    }
    std::string reply;
    for (const auto &entry : lines) {
        const Between between =
            entry.code == code ? Between{} : StateBetween(code, entry.code, games);
        reply += PresenceLine::Write(entry.code, entry.name, between.state, between.game,
                                     FormatTimeControl(between.control), between.rated,
                                     ratings ? ratings->at(entry.code) : std::string());
    }
    if (challenges && m_challenges)
        reply += m_challenges->Lines(code, onLine);
    // Only a hash of the reply is kept per user. It is replaced on every ping, held or not, so the
    // next waiting ping compares with what was actually sent last.
    const std::size_t hash = std::hash<std::string>()(reply);
    bool same = false;
    {
        std::lock_guard lock(m_givenMutex);
        auto [given, added] = m_given.try_emplace(code, hash);
        // A user's first ping is never the same, since try_emplace has just added the entry.
        same = !added && given->second == hash;
        given->second = hash;
    }
    PageReply answer = TextReply(std::move(reply));
    // A waiting ping whose reply hashes like the previous one is marked nothingNew; a ping that
    // may not wait always answers in full.
    answer.nothingNew = waiting && same;
    return answer;
}

std::optional<std::unordered_map<int, std::string>>
PresencePages::ShownRatings(const std::vector<PresenceRegister::Entry> &lines,
                            SpeedClassing::SpeedClass speed) {
    std::vector<int> codes;
    for (const auto &entry : lines)
        codes.push_back(entry.code);
    // A single connection call fetches the ratings of all the codes; if it fails, the whole map is
    // nothing.
    const auto stored = m_database.WithConnection([&](SqliteConnection &connection) {
        return RatingStore::RatingsIn(connection, speed, codes);
    });
    if (!stored)
        return std::nullopt;
    std::unordered_map<int, std::string> shown;
    for (const int player : codes) {
        const auto rating = stored->find(player);
        if (rating == stored->end()) {
            // A user never rated in this class gets the text of the Unrated rating.
            shown[player] = RatingRules::Shown(Glicko2::Unrated);
            continue;
        }
        // Without a clock, the rating's own update time serves as now, so no time counts as passed
        // since its last game.
        const long long nowMs = m_nowMs ? m_nowMs() : rating->second.updatedMs;
        shown[player] = RatingRules::Shown(
            RatingRules::RatingAt(rating->second.rating, rating->second.updatedMs, nowMs));
    }
    return shown;
}

void PresencePages::WakeOnListChange() {
    if (!m_waiting)
        return;
    const std::uint64_t changes = m_presence.Changes();
    const WaitingReads::TimePoint now = m_waiting->Now();
    // For example, 9000 held pings give 9000 / 2000 = 4 s, above the 2 s floor, while 3000 give 1
    // s by integer division, so the 2 s floor holds.
    const auto interval = std::max<std::chrono::steady_clock::duration>(
        ListWakeInterval,
        std::chrono::seconds(m_waiting->Count() / ListWakesPerSecond));
    // Nothing happens when the change count equals the one last woken for, or when the last wake
    // is younger than the interval. m_listWoken is not advanced then, so a change skipped here is
    // picked up by a later call.
    if (changes == m_listWoken || (m_listWokenAt && now - *m_listWokenAt < interval))
        return;
    m_listWoken = changes;
    m_listWokenAt = now;
    m_waiting->ChangedPresence();
}

void PresencePages::Changed(int first, int second) {
    if (!m_waiting)
        return;
    // Each player's presence key is woken separately, so a held ping of either player reads its
    // list again.
    m_waiting->Changed(WaitingReads::PresenceOf(first));
    m_waiting->Changed(WaitingReads::PresenceOf(second));
}

void PresencePages::ChangedGame(int game) {
    // Without WaitingReads the game is not even looked up.
    if (const auto record = m_waiting ? m_database.Game(game) : std::nullopt)
        Changed(record->white, record->black);
}

void PresencePages::LapseChallenges(int game) {
    // Without a ChallengeBoard the game is not looked up.
    if (const auto record = m_challenges ? m_database.Game(game) : std::nullopt) {
        m_challenges->Lapse(record->white);
        m_challenges->Lapse(record->black);
    }
}

PageReply PresencePages::Games(const std::optional<GamesRequest> &request) {
    if (!request)
        return Refusal(400, "unknown act or missing fields");
    switch (request->kind) {
    case GamesRequest::Kind::End:
        return End(request->first, request->second, request->third);
    case GamesRequest::Kind::Invite:
        return Invite(request->first, request->second, request->third, request->rating,
                      request->privacy);
    case GamesRequest::Kind::Start:
        return Start(request->first, request->second, request->third, request->rating);
    case GamesRequest::Kind::Cancel:
        return Remove(request->first);
    }
    // Reached only for a kind the switch does not handle.
    return Refusal(400, "unknown act or missing fields");
}

PageReply PresencePages::Invite(std::string_view white, std::string_view black,
                                std::string_view clock, std::string_view rating,
                                std::string_view privacy) {
    const auto inviting = ParseCode(white);
    const auto invited = ParseCode(black);
    // An invitation to oneself is refused along with codes that do not parse.
    if (!inviting || !invited || *inviting == *invited)
        return Refusal(400, "txtcod and txtcod2 must be two different user codes");
    const auto control = ParseTimeControl(clock);
    if (!control)
        return Refusal(400, "txtrelogio is not a time control");
    const auto rated = ParseRated(rating);
    if (!rated)
        return Refusal(400, RatedRefusal);
    const auto privateGame = ParsePrivate(privacy);
    if (!privateGame)
        return Refusal(400, "txtprivada is neither 1 (private) nor 0 (public)");
    // Only the inviting account's unfinished games are counted here; Start checks the invited one
    // when it accepts.
    if (auto refusal = UnfinishedRefusal(*inviting))
        return *refusal;
    const GameDatabase::Outcome outcome =
        m_database.CreateInvitation(*inviting, *invited, nullptr, *control, *rated, *privateGame);
    // Players are woken only when the invitation was written.
    if (outcome == GameDatabase::Outcome::Done)
        Changed(*inviting, *invited);
    return OutcomeReply(outcome);
}

PageReply PresencePages::Remove(std::string_view game) {
    const auto number = ParseCode(game);
    if (!number)
        return Refusal(400, "txtcod is not a game number");
    const GameDatabase::Outcome outcome = m_database.Cancel(*number);
    // Refused means the game was past the invitation stage, which gets its own 409 instead of the
    // usual outcome reply.
    if (outcome == GameDatabase::Outcome::Refused)
        return Refusal(409, "the game was accepted or has ended: it can no longer be cancelled");
    if (outcome == GameDatabase::Outcome::Done)
        ChangedGame(*number);
    return OutcomeReply(outcome);
}

PageReply PresencePages::Start(std::string_view game, std::string_view step, std::string_view clock,
                               std::string_view rating) {
    const auto number = ParseCode(game);
    if (!number)
        return Refusal(400, "txtcod is not a game number");
    const auto confirmed = ParseTimeControl(clock);
    if (!confirmed)
        return Refusal(400, "txtrelogio is not a time control");
    const auto rated = ParseRated(rating);
    if (!rated)
        return Refusal(400, RatedRefusal);
    // The accepting player, black, is held to the unfinished limit only while the game is still an
    // invitation; a later step for an accepted game passes this check.
    if (const auto invitation = m_database.Game(*number);
        invitation && invitation->stage == GameStage::Invited)
        if (auto refusal = UnfinishedRefusal(invitation->black))
            return *refusal;
    // Steps arrive as decimal text and are matched against the StartStep numbers written with
    // to_string.
    if (step == std::to_string(StartStep::Accepted)) {
        const GameDatabase::Outcome outcome =
            m_database.AcceptInvitation(*number, *confirmed, *rated);
        if (outcome == GameDatabase::Outcome::Refused)
            return Refusal(409, "the invitation was cancelled or accepted already");
        if (outcome == GameDatabase::Outcome::Done) {
            ChangedGame(*number);
            // Acceptance begins the game, so the open challenges of both players lapse.
            LapseChallenges(*number);
        }
        return OutcomeReply(outcome);
    }
    if (step == std::to_string(StartStep::WindowStarted)) {
        const GameDatabase::Outcome outcome =
            m_database.ChangeStage(*number, GameStage::Accepted, GameStage::Started);
        if (outcome == GameDatabase::Outcome::Done)
            ChangedGame(*number);
        return OutcomeReply(outcome);
    }
    if (step == std::to_string(StartStep::Confirmed)) {
        // The inviting player pressed Enter on an accepted game; its centre starts the
        // window through step 4, so this step changes nothing.
        const auto record = m_database.Game(*number);
        if (!record)
            return OutcomeReply(GameDatabase::Outcome::NotFound);
        // The outcome is Done when the record is playing and Refused otherwise.
        return OutcomeReply(record->Playing() ? GameDatabase::Outcome::Done
                                              : GameDatabase::Outcome::Refused);
    }
    return Refusal(400, "unknown step");
}

PageReply PresencePages::End(std::string_view game, std::string_view winner,
                             std::string_view reporter) {
    const auto number = ParseCode(game);
    // The winner may be 0 for a draw, so it is read as a whole number from 0 rather than as a
    // code.
    const auto winnerCode = ParseWholeNumber(winner, 0, MaximumCode);
    const auto reporterCode = ParseCode(reporter);
    if (!number || !winnerCode || !reporterCode)
        return Refusal(400, "txtcod, txtcod2 and txtcod3 must be numbers");
    const auto record = m_database.Game(*number);
    if (!record)
        return OutcomeReply(GameDatabase::Outcome::NotFound);
    // Only one of the game's two players may report.
    if (*reporterCode != record->white && *reporterCode != record->black)
        return Refusal(403, "txtcod3 is not a player of this game");
    // txtcod2 is the winner's code, or 0 for a draw.
    int result = 0;
    if (*winnerCode == record->white)
        result = 1;
    else if (*winnerCode == record->black)
        result = 2;
    else if (*winnerCode != 0)
        return Refusal(400, "txtcod2 is neither a player of this game nor 0");
    // The result comes from the board and the players' closing lines on the relay; a report
    // is taken only when it agrees with the result already recorded.
    if (record->result != result)
        return Refusal(409, "the game has not ended so");
    return TextReply("OK");
}

std::optional<PageReply> PresencePages::UnfinishedRefusal(int code) {
    // The account is refused as soon as its count reaches the limit, not only when it exceeds it.
    if (m_database.UnfinishedGamesOf(code) < GameDatabase::MaximumUnfinishedGames)
        return std::nullopt;
    ServerLog::Refusal("too many unfinished games", "account " + std::to_string(code));
    return Refusal(409, "too many unfinished games: the account has " +
                            std::to_string(GameDatabase::MaximumUnfinishedGames) +
                            " invitations sent or games not over");
}
