// The player's rating after a rated game on line, read from the server's list of the player's
// games: said once when found, asked again while the server has not recorded the game, and
// the failure said when it never answers.
#include "archiveline.h"
#include "pagefetch.h"
#include "ratingnews.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

/// A page of the history of player 7 holding one game, rated or not.
QString HistoryWith(int number, bool rated, const char *whiteChange, const char *blackChange) {
    ArchiveLine::Game game;
    game.number = number;
    game.date = "2026-12-14";
    game.white = 7;
    game.whiteName = "Eu";
    game.black = 9;
    game.blackName = "Ana";
    game.result = "1-0";
    game.ending = "resignation";
    game.timeControl = "600+5";
    game.speed = "rapida";
    game.rated = rated;
    if (*whiteChange) {
        game.whiteRating = "1532";
        game.whiteChange = whiteChange;
        game.blackRating = "1468?";
        game.blackChange = blackChange;
    }
    return QString::fromStdString(ArchiveLine::Write(ArchiveLine::Header{2, 1, 1}) +
                                  ArchiveLine::Write(game));
}

const QString kFailure = "Não foi possível ler o seu novo rating no servidor. Ele aparece em "
                         "Minhas partidas, na central de jogos.";

class RatingNewsTest : public ::testing::Test {
protected:
    RatingNewsTest() {
        news.OnNews = [this](const QString &words) { said.append(words); };
    }

    /// Runs the retries the news asked for, one after the other.
    void RunRetries() {
        while (!later.empty()) {
            EXPECT_EQ(later.front().first, RatingNews::RetryMs);
            auto work = std::move(later.front().second);
            later.pop_front();
            work();
        }
    }

    std::deque<TPageReply> replies;
    QStringList posts;
    std::deque<std::pair<int, std::function<void()>>> later;
    QStringList said;
    RatingNews news{
        [this](const QString &url, const QString &body, int) {
            posts.append(url + " " + body);
            if (replies.empty())
                return TPageReply{false, {}, "connection refused"};
            TPageReply reply = replies.front();
            replies.pop_front();
            return reply;
        },
        "http://site",
        [this](int ms, std::function<void()> work) { later.emplace_back(ms, std::move(work)); }};
};

TEST_F(RatingNewsTest, TheRatingTheServerRecordedIsSaidOnceInWords) {
    replies.push_back({true, HistoryWith(12, true, "+14", "-14"), {}, 200});
    news.Ask(12, 7);
    EXPECT_EQ(posts, QStringList{"http://site/xadrez/partidas.asp txtcod=7&txtpagina=1&"});
    EXPECT_EQ(said, QStringList{"Seu rating de partidas rápidas: 1.532, mais 14"});
    // Asked again (a second ending report), nothing more is read or said.
    news.Ask(12, 7);
    EXPECT_EQ(posts.size(), 1);
    EXPECT_EQ(said.size(), 1);
    EXPECT_TRUE(later.empty());
}

TEST_F(RatingNewsTest, TheBlackPlayersOwnRatingIsSaidAndALossAsMenos) {
    replies.push_back({true, HistoryWith(12, true, "+14", "-14"), {}, 200});
    news.Ask(12, 9);
    EXPECT_EQ(said, QStringList{"Seu rating de partidas rápidas: 1.468, provisório, menos 14"});
}

TEST_F(RatingNewsTest, AGameNotYetRecordedIsAskedForAgainUntilItIs) {
    // The server has not recorded the game yet, then does not answer, then has it.
    replies.push_back({true, HistoryWith(11, true, "+3", "-3"), {}, 200});
    replies.push_back({false, {}, "time-out"});
    replies.push_back({true, HistoryWith(12, true, "+14", "-14"), {}, 200});
    news.Ask(12, 7);
    EXPECT_TRUE(said.isEmpty());
    RunRetries();
    EXPECT_EQ(posts.size(), 3);
    EXPECT_EQ(said, QStringList{"Seu rating de partidas rápidas: 1.532, mais 14"});
}

TEST_F(RatingNewsTest, AGameThatChangedNoRatingBringsNoNews) {
    replies.push_back({true, HistoryWith(12, false, "", ""), {}, 200});
    news.Ask(12, 7);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(later.empty());
}

TEST_F(RatingNewsTest, AServerThatNeverAnswersIsSaidAfterTheLastTry) {
    news.Ask(12, 7);
    RunRetries();
    EXPECT_EQ(posts.size(), RatingNews::Attempts);
    EXPECT_EQ(said, QStringList{kFailure});
}

TEST_F(RatingNewsTest, AnEndedSessionIsNotAskedAgain) {
    replies.push_back({true, {}, {}, 403, kNoSessionRefusal});
    news.Ask(12, 7);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(said, QStringList{kFailure});
}

} // namespace
