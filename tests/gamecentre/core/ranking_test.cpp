// Ratings in the centre without a window: the pings ask for the class of the clock the player
// proposes, each user's rating is said when asked, and "Classificação" reads a class's
// ranking a page at a time and says each player in words.
#include "archiveline.h"
#include "centrerecord.h"
#include "centresession.h"
#include "pagefetch.h"
#include "rankingpage.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets failure messages show QString values as quoted text instead of raw bytes.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Post cuts this prefix off every URL, so posted holds only the page path and the form body.
const QString kSite = "http://site";

/// A session of "Eu" (code 7) on line with Bia and Cid, whose other pages answer from
/// `replies` in order.
class RankingSession : public ::testing::Test {
protected:
    RankingSession() {
        // Each Told signal becomes one "told caption: text" report, so a test can compare what was
        // said as a plain list.
        QObject::connect(&session, &CentreSession::Told,
                         [this](const QString &caption, const QString &text) {
                             reports << "told " + caption + ": " + text;
                         });
        QObject::connect(&session, &CentreSession::RankingRead,
                         [this](const QString &heading, const QStringList &items) {
                             // A ranking page is reported as its heading followed by one line per
                             // player.
                             reports << heading;
                             reports << items;
                         });
    }

    TPageReply Post(const QString &url, const QString &body) {
        posted << url.mid(kSite.size()) + " " + body;
        // Pings get the same three users every time, Eu included, so Users() always holds Bia and
        // Cid.
        if (url == kSite + "/xadrez/logs.asp") {
            // The server's answer to a ping that names a class carries the ratings.
            if (body.contains("txtclasse="))
                return {true,
                        "7\tEu\t0\t0\t\t\t1610\r\n16\tBia\t0\t0\t\t\t1532\r\n"
                        "17\tCid\t0\t0\t\t\t1500?\r\n",
                        {},
                        200};
            // A plain ping gets no rating field, which is why RatingText has nothing to say until
            // a class is asked for.
            return {true, "7\tEu\t0\t0\r\n16\tBia\t0\t0\r\n17\tCid\t0\t0\r\n", {}, 200};
        }
        // Every other page takes the next queued reply; once the queue is empty it gets a failed
        // request.
        return replies.isEmpty() ? TPageReply{false, "Default.htm", "recusado"}
                                 : replies.takeFirst();
    }

    CentreRecord record;
    RecordingLauncher launcher{record};
    RecordingBrowser browser{record};
    QList<TPageReply> replies;
    QStringList posted;
    QStringList reports;
    // Declared last because members are built in order of declaration, and the session is given
    // the record, launcher, browser and the lambdas that use replies and posted.
    CentreSession session{
        RecordedTimer(record),
        launcher,
        browser,
        kSite,
        [this](const QString &url, const QString &body, int) { return Post(url, body); },
        [](const QString &, int) { return TPageReply{}; }};
};

TEST_F(RankingSession, PingsAskForTheClassOfTheClockProposedAndEachRatingIsSaidWhenAsked) {
    // No clock proposed yet: the ping is the plain one, and no rating can be said.
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    EXPECT_EQ(posted.last(), "/xadrez/logs.asp txtcod=7&act=ping&txtdesafios=1&");
    ASSERT_EQ(session.Users().size(), 2);
    // Users()[0] is Bia, because the user's own line is left out of the list.
    EXPECT_EQ(session.RatingText(session.Users()[0]),
              "Bia: rating não disponível. A lista mostra os ratings da categoria do relógio "
              "escolhido no último convite.");

    // Ten minutes and five seconds a move: rápida.
    session.SetRatingControl(TimeControl{600000, 5000});
    // Ping is called by hand so the request is sent at once, without waiting for the timer.
    session.ktlog().Ping();
    EXPECT_EQ(posted.last(), "/xadrez/logs.asp txtcod=7&act=ping&txtclasse=rapida&txtdesafios=1&");
    // 1532 from the seventh field is written with a dot as the thousands separator; Cid's "1500?"
    // is read as 1500 and marked provisional.
    EXPECT_EQ(session.RatingText(session.Users()[0]), "Bia: 1.532 pontos em partidas rápidas");
    EXPECT_EQ(session.RatingText(session.Users()[1]),
              "Cid: 1.500 pontos em partidas rápidas, provisório");

    // 180000 ms with 2000 ms a move is three minutes plus two seconds, which falls in blitz.
    session.SetRatingControl(TimeControl{180000, 2000});
    session.ktlog().Ping();
    EXPECT_EQ(posted.last(), "/xadrez/logs.asp txtcod=7&act=ping&txtclasse=blitz&txtdesafios=1&");
    // A game without a clock is never rated: the pings ask for nothing again.
    session.SetRatingControl(TimeControl{});
    session.ktlog().Ping();
    EXPECT_EQ(posted.last(), "/xadrez/logs.asp txtcod=7&act=ping&txtdesafios=1&");
}

TEST_F(RankingSession, ARankingIsReadAPageAtATimeAndSaysEachPlayer) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    // Clears the logins and pings so that only the ranking request is compared.
    posted.clear();
    replies << TPageReply{true,
                          QString::fromStdString(ArchiveLine::Write(ArchiveLine::Header{51, 2, 2}) +
                                                 ArchiveLine::Write(ArchiveLine::Ranked{
                                                     51, 17, "Cid", 1650, 180, 1, true})),
                          {},
                          200};
    session.ReadRanking(SpeedClassing::SpeedClass::Classical, 2);
    EXPECT_EQ(posted, QStringList{"/xadrez/classificacao.asp txtclasse=classica&txtpagina=2&"});
    // The heading takes the player count and the page numbers from the header; the entry's line
    // gives the position, the name, the points, "provisório" and the number of games.
    EXPECT_EQ(reports, QStringList({"Classificação clássica: 51 jogadores, página 2 de 2",
                                    "51º, Cid, 1.650 pontos, provisório, 1 partida"}));
    EXPECT_EQ(session.Ranking().header.page, 2);
    EXPECT_EQ(session.Ranking().speed, SpeedClassing::SpeedClass::Classical);

    reports.clear();
    // A header with 0 players makes the heading say that nobody has played for a rating in this
    // class.
    replies << TPageReply{true, "0\t1\t1\r\n", {}, 200};
    session.ReadRanking(SpeedClassing::SpeedClass::Blitz, 1);
    EXPECT_EQ(reports, QStringList{"Classificação blitz: ninguém jogou valendo rating nesta "
                                   "categoria ainda"});
}

TEST_F(RankingSession, TheServersRefusalsAreToldInPortuguese) {
    struct Case {
        TPageReply reply;
        QString told;
    };
    const Case cases[] = {
        {{true, "", {}, 404, "no such page: the ranked players fill 1 page"},
         "told Classificação: A classificação não tem essa página."},
        {{true, {}, {}, 403, kNoSessionRefusal},
         "told Classificação: O servidor não reconhece mais a sua sessão. Conecte de novo para "
         "ver a classificação."},
        {{false, "Default.htm", "recusado"},
         "told Classificação: O servidor não respondeu. Tente de novo em instantes."},
        {{true, "Default.htm", {}, 200},
         "told Classificação: A resposta do servidor não é uma classificação."},
    };
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    for (const Case &c : cases) {
        reports.clear();
        // One reply is queued for each case, so each ReadRanking call uses exactly its own reply
        // and yields exactly one report.
        replies << c.reply;
        session.ReadRanking(SpeedClassing::SpeedClass::Rapid, 1);
        EXPECT_EQ(reports, QStringList{c.told});
    }
}

TEST_F(RankingSession, AskedWhileDisconnectedSendsNothing) {
    // Connect was never called, so the request is refused locally and the server is never asked.
    session.ReadRanking(SpeedClassing::SpeedClass::Rapid, 1);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(reports, QStringList{"told Classificação: Conecte-se ao servidor para ver a "
                                   "classificação."});
}

} // namespace
