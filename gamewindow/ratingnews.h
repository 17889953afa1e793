#pragma once

#include "ktcomm.h"

#include <QString>

#include <functional>

/// After a rated game on line: the player's rating in words ("Seu rating de partidas rápidas:
/// 1.532, mais 14"), read from the server's list of the player's games once it has recorded
/// the result, never worked out here. No widgets: the window says and shows what it reports.
class RatingNews {
public:
    /// Runs `work` after `ms` milliseconds (a single-shot timer in the programs).
    using Later = std::function<void(int ms, std::function<void()> work)>;

    /// News read through `post` from the site `siteUrl`; retries are timed by `later`.
    RatingNews(PagePoster post, QString siteUrl, Later later)
        : m_post(std::move(post)), m_siteUrl(std::move(siteUrl)), m_later(std::move(later)) {}

    /// Reads `player`'s rating after game `game`, once; OnNews says it. The server may record
    /// the result a moment after this window ended the game, and the network may fail: a list
    /// without the game is asked for again, a few times, and in the end the player is told
    /// that the rating could not be read. A game that changed no rating (interrupted,
    /// aborted) brings no news.
    void Ask(int game, int player);

    /// The words to say and show.
    std::function<void(const QString &words)> OnNews;

    /// How many times the list is asked for, and the wait between two tries.
    static constexpr int Attempts = 5;
    static constexpr int RetryMs = 2000;

private:
    void Try(int game, int player, int attemptsLeft);
    /// What the list in `body` says of `player`'s rating after `game`: the words (empty when
    /// the game changed no rating), or nothing when the game is not in it.
    static std::optional<QString> WordsOf(const QString &body, int game, int player);
    void Report(const QString &words) const {
        if (OnNews && !words.isEmpty())
            OnNews(words);
    }

    PagePoster m_post;
    QString m_siteUrl;
    Later m_later;
    bool m_asked = false;
};
