/*
 * Reads the player's rating after an online game from the first page of the server's game list,
 * retrying through m_later until it appears. Try posts, WordsOf looks for the game, and then Try
 * either reports, schedules itself with one attempt fewer, or reports the failure sentence. Report
 * drops empty words, so an unrated game ends the tries in silence.
 */
#include "ratingnews.h"

#include "archiveline.h"
#include "fieldtext.h"
#include "pages.h"
#include "ratingwords.h"
#include "requestbodies.h"
#include "wiretext.h"

void RatingNews::Ask(int game, int player) {
    if (m_asked)
        return;
    // Set before the first post, so a second Ask while tries are pending does nothing; each object
    // reads one game.
    m_asked = true;
    Try(game, player, Attempts);
}

void RatingNews::Try(int game, int player, int attemptsLeft) {
    // The newest games come first: the game just ended is on the first page.
    const TPageReply reply =
        m_post(m_siteUrl + QLatin1String(ServerPage::History),
               QtText(RequestBody::History(player, 1)), TKTComm::RequestTimeOutMs);
    if (reply.ok && reply.status < 400)
        if (const auto words = WordsOf(reply.body, game, player)) {
            Report(*words);
            return;
        }
    // Without a session no later try is answered either.
    if (attemptsLeft > 1 && !SessionRefused(reply)) {
        // With Attempts 5 and RetryMs 2000 there are at most five posts and four waits, about 8 s
        // before the failure sentence.
        m_later(RetryMs,
                [this, game, player, attemptsLeft] { Try(game, player, attemptsLeft - 1); });
        return;
    }
    Report(QStringLiteral("Não foi possível ler o seu novo rating no servidor. Ele aparece em "
                          "Minhas partidas, na central de jogos."));
}

std::optional<QString> RatingNews::WordsOf(const QString &body, int game, int player) {
    const std::string text = Utf8(body);
    const std::vector<std::string_view> lines = SplitLines(text);
    // The first line is the page's header.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const ArchiveLine::Game line = ArchiveLine::ReadGame(lines[i]);
        if (line.number != game)
            continue;
        // A player who is not White is taken as Black.
        const bool white = line.white == player;
        return line.rated
                   ? RatingWords::AfterGame(line.speed, white ? line.whiteRating : line.blackRating,
                                            white ? line.whiteChange : line.blackChange)
                   : QString();
    }
    return std::nullopt;
}
