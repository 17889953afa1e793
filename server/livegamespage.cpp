#include "livegamespage.h"

#include "timecontrol.h"

#include <string>

PageReply LiveGamesPage::List(const PresenceRequest &request) {
    const auto code = request.code;
    if (!request.error.empty() || !code)
        return Refusal(400, "the request names no user");
    const auto played = m_database.GamesBeingPlayed();
    if (!played)
        return Refusal(503, "the database failed to list the games");
    std::string lines;
    for (const auto &one : *played) {
        const auto game = m_database.Game(one.number);
        if (!game || (game->white != *code && game->black != *code))
            continue;
        const bool white = game->white == *code;
        const int opponent = white ? game->black : game->white;
        const auto user = m_database.UserByCode(opponent);
        lines += std::to_string(game->number) + '\t' + (white ? "0" : "1") + '\t' +
                 std::to_string(opponent) + '\t' + (user ? user->name : std::string()) + '\t' +
                 FormatTimeControl(game->control) + "\r\n";
    }
    return TextReply(std::move(lines));
}
