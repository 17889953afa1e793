#include "gamereferee.h"

#include <algorithm>

GameReferee::Appended GameReferee::Append(int game, std::string_view line) {
    // One line at a time across all games: each is judged against the state the lines
    // before it left, and the database takes its writes one at a time anyway.
    std::lock_guard lock(m_mutex);
    const auto record = m_database.Game(game);
    if (!record)
        return {GameDatabase::Outcome::NotFound, "no such game"};
    if (!record->Playing())
        return {GameDatabase::Outcome::Refused, "the game is not being played"};
    GameReplay *replay = ReplayOf(game);
    if (!replay)
        return {GameDatabase::Outcome::Failed, "the relay could not be read"};
    const RelayRuling ruling =
        replay->Take(line, record->result, record->interruptedBy.has_value());
    if (!ruling.accepted)
        return {GameDatabase::Outcome::Refused, ruling.why};
    const GameDatabase::Outcome outcome = m_database.AppendRelayLine(game, line, ruling.result);
    // The board has taken the line; when the store did not, it is rebuilt from what is stored.
    if (outcome != GameDatabase::Outcome::Done)
        m_games.erase(game);
    return {outcome, outcome == GameDatabase::Outcome::Refused ? "the relay is full" : ""};
}

bool GameReferee::IsLastMoveOf(int game, int player, std::string_view move) {
    std::lock_guard lock(m_mutex);
    const GameReplay *replay = ReplayOf(game);
    return replay && replay->IsLastMoveOf(player, move);
}

GameReplay *GameReferee::ReplayOf(int game) {
    const auto kept = m_games.find(game);
    if (kept != m_games.end()) {
        kept->second.lastUse = ++m_uses;
        return kept->second.replay.get();
    }
    auto replay = std::make_unique<GameReplay>();
    for (long long from = 0;;) {
        const auto lines = m_database.RelayLines(game, from);
        if (!lines)
            return nullptr;
        if (lines->empty())
            break;
        // Lines an older server stored without judging them are passed over as a refused
        // line would have been.
        for (const std::string &line : *lines)
            replay->Take(line);
        from += static_cast<long long>(lines->size());
    }
    if (m_games.size() >= MaximumGames) {
        const auto oldest =
            std::min_element(m_games.begin(), m_games.end(), [](const auto &a, const auto &b) {
                return a.second.lastUse < b.second.lastUse;
            });
        m_games.erase(oldest);
    }
    Entry &entry = m_games[game];
    entry.replay = std::move(replay);
    entry.lastUse = ++m_uses;
    return entry.replay.get();
}
