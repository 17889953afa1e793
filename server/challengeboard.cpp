/*
 * Keeps the challenge board in memory under one mutex. m_open holds at most one open challenge per
 * poster. m_taken keeps an accepted challenge until the poster calls Started, leaves, or is found
 * off line. m_posts keeps recent posting times to enforce the posting limit. Post, Withdraw,
 * Accept and Lapse change the maps, and Lines prunes them and writes the list. Announce runs after
 * the mutex is released and wakes the waiting reads of everyone on line.
 */
#include "challengeboard.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>

ChallengeBoard::ChallengeBoard(GameDatabase &database, PresenceRegister &presence,
                               const Clock &clock, WaitingReads *waiting, ColourDraw draw)
    : m_database(database), m_presence(presence), m_clock(clock), m_waiting(waiting),
      m_draw(std::move(draw)) {}

bool ChallengeBoard::FairDraw() {
    // The system's entropy source: neither the poster nor anyone watching the server's
    // earlier draws can tell the next one.
    std::random_device device;
    // Only the lowest bit of one draw decides the colours.
    return (device() & 1U) != 0;
}

ChallengeBoard::Result ChallengeBoard::Post(int poster, const TimeControl &control, bool rated) {
    // A challenge is offered to those on line by someone they can see there.
    if (!m_presence.IsOnLine(poster))
        return {Challenge::Refusal::NotOnLine, {}};
    // The user is looked up before the mutex is taken.
    const auto user = m_database.UserByCode(poster);
    if (!user)
        return {Challenge::Refusal::NotOnLine, {}};
    {
        std::lock_guard lock(m_mutex);
        if (m_open.contains(poster))
            return {Challenge::Refusal::OneOpen, {}};
        const auto now = m_clock.Now();
        ForgetOldPosts(now);
        auto &posts = m_posts[poster];
        // Old times are dropped first, so only posts inside the current window count toward the
        // limit.
        if (posts.size() >= MaximumPostsPerWindow)
            return {Challenge::Refusal::TooMany, {}};
        posts.push_back(now);
        Posted posted;
        // Ids count up from 1 in posting order. A challenge is rated only if asked for and its
        // time control is limited. The game and player are set to 0 until the challenge is
        // accepted.
        posted.line = {++m_lastId, poster, user->name, control, rated && control.Limited(), 0, 0};
        m_open[poster] = posted;
    }
    Announce();
    return {};
}

ChallengeBoard::Result ChallengeBoard::Withdraw(int poster) {
    {
        std::lock_guard lock(m_mutex);
        if (m_open.erase(poster) == 0)
            return {Challenge::Refusal::Gone, {}};
    }
    Announce();
    return {};
}

ChallengeBoard::Result ChallengeBoard::Accept(int player, long long id) {
    // The accepter is looked up outside the mutex. A missing accepter is refused only after the
    // challenge's own checks.
    const auto accepter = m_database.UserByCode(player);
    Challenge::Line mine;
    {
        // Held across the game's creation, so that of two acceptances racing the second
        // finds the challenge taken.
        std::lock_guard lock(m_mutex);
        const auto open = std::find_if(m_open.begin(), m_open.end(), [id](const auto &entry) {
            return entry.second.line.id == id;
        });
        if (open == m_open.end()) {
            // An id no longer open is reported as Taken if it is waiting in m_taken, and otherwise
            // as Gone.
            const bool taken = std::any_of(m_taken.begin(), m_taken.end(), [id](const auto &entry) {
                return entry.second.line.id == id;
            });
            return {taken ? Challenge::Refusal::Taken : Challenge::Refusal::Gone, {}};
        }
        const int poster = open->first;
        if (poster == player)
            return {Challenge::Refusal::Own, {}};
        // A poster who is off line loses the challenge here, before any game is made.
        if (!m_presence.IsOnLine(poster)) {
            m_open.erase(open);
            return {Challenge::Refusal::Gone, {}};
        }
        if (!accepter)
            return {Challenge::Refusal::NoGame, {}};
        Posted taken = open->second;
        const bool posterWhite = m_draw();
        int game = 0;
        // If the game cannot be created, the challenge stays open for another try.
        if (m_database.CreateChallengeGame(posterWhite ? poster : player,
                                           posterWhite ? player : poster, &game, taken.line.control,
                                           taken.line.rated) != GameDatabase::Outcome::Done)
            return {Challenge::Refusal::NoGame, {}};
        m_open.erase(open);
        taken.line.game = game;
        // 0 is white and 1 is black. The poster's line holds their own side, and the line returned
        // to the accepter holds the other side.
        taken.line.player = posterWhite ? 0 : 1;
        taken.accepter = player;
        taken.accepterName = accepter->name;
        // Keyed by poster, so a newer accepted challenge of the same poster replaces an older one.
        m_taken[poster] = taken;
        // The accepting player now plays: their own challenge lapses.
        m_open.erase(player);
        mine = taken.line;
        mine.player = posterWhite ? 1 : 0;
    }
    Announce();
    return {{}, mine};
}

// The id must match, so a late Started for an older challenge cannot remove a newer taken one.
ChallengeBoard::Result ChallengeBoard::Started(int poster, long long id) {
    std::lock_guard lock(m_mutex);
    const auto taken = m_taken.find(poster);
    if (taken == m_taken.end() || taken->second.line.id != id)
        return {Challenge::Refusal::Gone, {}};
    m_taken.erase(taken);
    return {};
}

// A taken challenge is dropped only when the player leaves. Only the removal of an open challenge
// triggers an announcement.
void ChallengeBoard::Lapse(int player, bool left) {
    bool lapsed = false;
    {
        std::lock_guard lock(m_mutex);
        lapsed = m_open.erase(player) > 0;
        if (left)
            m_taken.erase(player);
    }
    if (lapsed)
        Announce();
}

std::string ChallengeBoard::Lines(int reader, const std::vector<PresenceRegister::Entry> &onLine) {
    std::set<int> present;
    for (const auto &entry : onLine)
        present.insert(entry.code);
    std::vector<Challenge::Line> lines;
    std::optional<Challenge::Line> own;
    bool lapsed = false;
    {
        std::lock_guard lock(m_mutex);
        for (auto open = m_open.begin(); open != m_open.end();) {
            if (present.contains(open->first)) {
                lines.push_back(open->second.line);
                ++open;
            } else {
                open = m_open.erase(open);
                lapsed = true;
            }
        }
        // Taken entries of absent posters are dropped without an announcement.
        std::erase_if(m_taken,
                      [&present](const auto &entry) { return !present.contains(entry.first); });
        if (const auto taken = m_taken.find(reader); taken != m_taken.end()) {
            own = taken->second.line;
            // The reader's own taken line names the accepter as opponent and shows the accepter's
            // name.
            own->opponent = taken->second.accepter;
            own->name = taken->second.accepterName;
        }
    }
    if (lapsed)
        Announce();
    // The newest are kept: an old challenge nobody took is the least likely to be.
    std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    // With MaximumListed + 2 open lines, the two with the lowest ids are left out. The reader's
    // own line is added after the limit is applied, so the list can be one line longer than
    // MaximumListed.
    const std::size_t first = lines.size() > MaximumListed ? lines.size() - MaximumListed : 0;
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i)
        text += Challenge::Write(lines[i]);
    // The reader's game waits on this line: it is never the one left out.
    if (own)
        text += Challenge::Write(*own);
    return text;
}

void ChallengeBoard::Announce() {
    if (!m_waiting)
        return;
    for (const auto &entry : m_presence.OnLine())
        m_waiting->Changed(WaitingReads::PresenceOf(entry.code));
}

// Times at least PostingWindow old are dropped from the front, which keeps each deque in time
// order. A player with no times left is erased, so m_posts holds only recent posters.
void ChallengeBoard::ForgetOldPosts(std::chrono::steady_clock::time_point now) {
    for (auto player = m_posts.begin(); player != m_posts.end();) {
        auto &posts = player->second;
        while (!posts.empty() && now - posts.front() >= PostingWindow)
            posts.pop_front();
        player = posts.empty() ? m_posts.erase(player) : std::next(player);
    }
}
