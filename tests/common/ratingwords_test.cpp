// Ratings in words, from tests/data/ranking-cases.json, which the page's tests read too.
#include "casefile.h"
#include "ratingwords.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

std::string Text(const QJsonValue &value) {
    // A missing or non-string JSON value gives an empty string.
    return value.toString().toStdString();
}

} // namespace

// The cases put a dot every three digits from the right, none below 1000, and keep a minus sign
// ahead of the first group.
TEST(RatingWords, PointsCarryThePortugueseThousandsSeparator) {
    const struct {
        long long points;
        const char *words;
    } cases[] = {{0, "0"},          {998, "998"},           {1000, "1.000"},  {1732, "1.732"},
                 {12345, "12.345"}, {1234567, "1.234.567"}, {-1500, "-1.500"}};
    for (const auto &c : cases)
        EXPECT_EQ(RatingWords::Points(c.points), QString::fromUtf8(c.words)) << c.points;
}

TEST(RatingWords, EachRankedPlayerIsSaidWithPlacePointsAndGames) {
    const QJsonArray cases = CaseList("ranking-cases.json", "rankingWords");
    // An empty list means a missing or renamed key in the case file, which would otherwise pass
    // with nothing checked.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const QJsonValue p = c["player"];
        // The values are given in the order of Ranked's members, so each JSON key must stay lined
        // up with its place.
        const ArchiveLine::Ranked player{p["position"].toInteger(), p["code"].toInt(),
                                         Text(p["name"]),           p["rating"].toInt(),
                                         p["deviation"].toInt(),    p["games"].toInteger(),
                                         p["provisional"].toBool()};
        EXPECT_EQ(RatingWords::Ranked(player), c["words"].toString()) << CaseText(c);
    }
}

TEST(RatingWords, TheRatingAfterAGameIsSaidOnlyWhenTheGameChangedIt) {
    const QJsonArray cases = CaseList("ranking-cases.json", "ratingNews");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases)
        EXPECT_EQ(RatingWords::AfterGame(Text(c["speed"]), Text(c["rating"]), Text(c["change"])),
                  c["words"].toString())
            << CaseText(c);
}

TEST(RatingWords, AUsersRatingIsSaidWithItsClassOrThatTheListShowsNone) {
    // A trailing "?" marks a rating as provisional, and the speed "rapida" is said as "rápidas".
    EXPECT_EQ(RatingWords::OfUser("Bia", "rapida", "1532"),
              QString::fromUtf8("Bia: 1.532 pontos em partidas rápidas"));
    EXPECT_EQ(RatingWords::OfUser("Cid", "blitz", "1500?"),
              QString::fromUtf8("Cid: 1.500 pontos em partidas blitz, provisório"));
    // An empty speed, an empty rating and a rating that is not a number all give the same
    // not-available sentence.
    for (const auto &[speed, rating] :
         {std::pair<std::string, QString>{"", "1532"}, {"rapida", ""}, {"rapida", "muito"}})
        EXPECT_EQ(RatingWords::OfUser("Bia", speed, rating),
                  QString::fromUtf8("Bia: rating não disponível. A lista mostra os ratings da "
                                    "categoria do relógio escolhido no último convite."))
            << speed;
}
