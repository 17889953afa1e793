// "Partidas em andamento" without a window: the list's words as the page says them too, the
// list read and walked, Enter on the player's own game (a game window where it stands) and
// on another's, and the greeting after a login.
#include "casefile.h"
#include "centrerecord.h"
#include "centresession.h"
#include "livegamelist.h"
#include "pagefetch.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <ostream>

// It sits outside the anonymous namespace so googletest finds it and prints QString values as
// quoted text.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Prefix of every URL the fixture's poster receives; Post strips it so only the path is recorded.
const QString kSite = "http://site";

/// Ana (15) plays white against "Eu" (7) without a clock; Cid plays Dora with one.
const std::string kOwnGame = "31\t15\tAna\t\t7\tEu\t\t600+5\t45\t1\r\n";
// A rating ending in "?" is said as provisional, so "1500?" becomes "Dora (1500 provisório)", and
// "300+0" is said as "5 minutos".
const std::string kOthersGame = "32\t17\tCid\t1800\t18\tDora\t1500?\t300+0\t2\t\r\n";

} // namespace

// Every "words" line must be readable, since ItemText is given the dereferenced result.
TEST(LiveGameListText, ItemsSayWhatThePageSays) {
    const QJsonArray cases = CaseList("live-games-cases.json", "words");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto game = LiveGameLine::Read(c["line"].toString().toStdString());
        ASSERT_TRUE(game) << CaseText(c);
        EXPECT_EQ(LiveGameList::ItemText(*game), c["words"].toString()) << CaseText(c);
    }
}

// The lambda concatenates whole lines into one reply for LiveGameList::Read. GreetingText takes no
// player code, so which games are the player's comes from the lines themselves, and kOthersGame
// alone gives an empty greeting. Opponents are named in line order: one game is "uma partida
// contra Ana", and three give "3 partidas" with "Ana, Bia e Caio".
TEST(LiveGameListText, TheGreetingNamesTheOpponentsOfTheOwnGamesOnly) {
    const auto games = [](std::initializer_list<std::string> lines) {
        std::string reply;
        for (const std::string &line : lines)
            reply += line;
        return LiveGameList::Read(QString::fromStdString(reply));
    };
    EXPECT_EQ(LiveGameList::GreetingText(games({kOthersGame})), "");
    EXPECT_EQ(LiveGameList::GreetingText(games({kOwnGame, kOthersGame})),
              "Você tem uma partida em andamento contra Ana: Ctrl+E para voltar");
    EXPECT_EQ(LiveGameList::GreetingText(games({kOwnGame, "33\t7\tEu\t\t19\tBia\t\t\t0\t0\r\n",
                                                "34\t20\tCaio\t\t7\tEu\t\t\t3\t1\r\n"})),
              "Você tem 3 partidas em andamento, contra Ana, Bia e Caio: Ctrl+E para voltar");
    EXPECT_EQ(LiveGameList::HeaderText(0), "Nenhuma partida em andamento");
    EXPECT_EQ(LiveGameList::HeaderText(2), "Partidas em andamento: 2");
    // The "<html>" line cannot be read, so only kOthersGame is kept, and the count is 1.
    EXPECT_EQ(games({"<html>\r\n", kOthersGame}).size(), 1) << "an unreadable line is left out";
}

/// A session of "Eu" (code 7) whose list of games being played answers with `liveGames`.
class LiveGameListSession : public ::testing::Test {
protected:
    // Told becomes "told caption: text", LiveGamesRead adds its heading then each item, and
    // LiveGamesWaiting, the greeting's signal, becomes "waiting text".
    LiveGameListSession() {
        QObject::connect(&session, &CentreSession::Told,
                         [this](const QString &caption, const QString &text) {
                             reports << "told " + caption + ": " + text;
                         });
        QObject::connect(&session, &CentreSession::LiveGamesRead,
                         [this](const QString &heading, const QStringList &items) {
                             reports << heading;
                             reports << items;
                         });
        QObject::connect(&session, &CentreSession::LiveGamesWaiting,
                         [this](const QString &text) { reports << "waiting " + text; });
    }

    // Login and ping posts to logs.asp get a one-user list and go unrecorded. Every other post is
    // recorded and answered with liveGames, which a test may replace beforehand.
    TPageReply Post(const QString &url, const QString &body) {
        if (url == kSite + "/xadrez/logs.asp")
            return {true, "7\tEu\t0\t0\r\n", {}, 200};
        posted << url.mid(kSite.size()) + " " + body;
        return liveGames;
    }

    CentreRecord record;
    RecordingLauncher launcher{record};
    RecordingBrowser browser{record};
    // By default the list holds both games, the player's own first, so index 0 is the own game and
    // index 1 is another's.
    TPageReply liveGames{true, QString::fromStdString(kOwnGame + kOthersGame), {}, 200};
    QStringList posted;
    QStringList reports;
    CentreSession session{
        RecordedTimer(record),
        launcher,
        browser,
        kSite,
        [this](const QString &url, const QString &body, int) { return Post(url, body); },
        [](const QString &, int) { return TPageReply{}; }};
};

// ReadLiveGames posts act=todas for the player's code. The heading counts both games, and the own
// game is said from the player's side and named by the opponent alone. Opening it launches a
// player's window and counts it among the online windows.
TEST_F(LiveGameListSession, EnterOnTheOwnGameOpensItsWindowAsTheCentreFirstStartedIt) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    session.ReadLiveGames();
    EXPECT_EQ(posted, QStringList({"/xadrez/andamento.asp txtcod=7&act=todas&"}));
    EXPECT_EQ(reports,
              QStringList({"Partidas em andamento: 2",
                           "Sua partida contra Ana, você joga com as pretas, 10 minutos mais 5 "
                           "segundos por jogada, lance 23",
                           "Cid (1800) contra Dora (1500 provisório), 5 minutos, lance 2"}));
    session.OpenLiveGame(0);
    // Black, game 31, own code, Ana's code and name, the own name, the clock.
    ASSERT_EQ(record.launches, QList<QStringList>({{"1", "31", "7", "15", "Ana", "Eu", "600+5"}}));
    EXPECT_EQ(record.onlineWindowsOpen, 1) << "the window shares the session";
}

// A second Enter while the first window is still recorded as open is told instead of launched.
// Clearing gameWindowsOpen lets the next Enter launch again.
TEST_F(LiveGameListSession, EnterOnTheOwnGameWhoseWindowRunsSaysSoAndStartsNoSecond) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    session.ReadLiveGames();
    reports.clear();
    session.OpenLiveGame(0);
    session.OpenLiveGame(0);
    EXPECT_EQ(record.launches.size(), 1) << "one window plays the side";
    EXPECT_EQ(reports, QStringList({"told Partidas em andamento: A janela desta partida já está "
                                    "aberta: volte a ela com Alt+Tab."}));
    // Once that window has closed, Enter opens the game again.
    record.gameWindowsOpen.clear();
    session.OpenLiveGame(0);
    EXPECT_EQ(record.launches.size(), 2);
}

// Another's game launches a spectator window with the game number and both names. Indices 2 and -1
// fall outside the two-game list and are ignored without a word.
TEST_F(LiveGameListSession, EnterOnAnothersGameAsksToWatchIt) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    session.ReadLiveGames();
    reports.clear();
    session.OpenLiveGame(1);
    // A spectator's window, handed the session as a player's window is.
    ASSERT_EQ(record.launches, QList<QStringList>({{"assistir", "32", "Cid", "Dora"}}));
    EXPECT_EQ(record.onlineWindowsOpen, 1);
    EXPECT_TRUE(reports.isEmpty());
    // Out of the list: nothing.
    session.OpenLiveGame(2);
    session.OpenLiveGame(-1);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(record.launches.size(), 1);
}

// The greeting goes out through LiveGamesWaiting, not Told. A list with no own game, a 503 refusal
// and a reply marked not ok each leave the reports empty.
TEST_F(LiveGameListSession, TheGreetingIsSaidOnceWhenOwnGamesWait) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    session.GreetLiveGames();
    EXPECT_EQ(reports,
              QStringList({"waiting Você tem uma partida em andamento contra Ana: Ctrl+E para "
                           "voltar"}));
    // No own game, a refusal or no reply: nothing is said.
    for (const TPageReply &reply :
         {TPageReply{true, QString::fromStdString(kOthersGame), {}, 200},
          TPageReply{true, "the database failed", {}, 503}, TPageReply{false, {}, "recusado"}}) {
        reports.clear();
        liveGames = reply;
        session.GreetLiveGames();
        EXPECT_TRUE(reports.isEmpty()) << reports.join(" / ").toStdString();
    }
}

// Disconnected, nothing is posted and a login is asked for. Connected, a reply marked not ok is
// told as a list that did not come.
TEST_F(LiveGameListSession, AListThatDoesNotComeIsSaidAndDisconnectedAsksForALogin) {
    session.ReadLiveGames();
    EXPECT_EQ(reports, QStringList({"told Partidas em andamento: Conecte-se ao servidor para ver "
                                    "as partidas em andamento."}));
    EXPECT_TRUE(posted.isEmpty());
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    reports.clear();
    liveGames = TPageReply{false, {}, "recusado"};
    session.ReadLiveGames();
    EXPECT_EQ(reports, QStringList({"told Partidas em andamento: A lista de partidas em andamento "
                                    "não veio: o servidor não respondeu. Tente de novo em "
                                    "instantes."}));
}
