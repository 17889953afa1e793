// "Minhas partidas" without a window: the archive's lines in words, the pages asked for, a
// game fetched as PGN and opened in a game window, and the server's refusals in Portuguese.
#include "archiveline.h"
#include "casefile.h"
#include "centrerecord.h"
#include "centresession.h"
#include "gamehistory.h"
#include "pagefetch.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// It sits outside the anonymous namespace, beside QString's own namespace, so googletest finds it
// and prints QString values as quoted text in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Prefix of every URL the fixture's poster receives; Post strips this many characters so that only
// the path is recorded.
const QString kSite = "http://site";

// Builds an archive game with a fixed date. Only a rated game gets a time control ("600+5"). A
// side gets a rating only when it has a change, so ("+12", "-12") gives "1532" and "1468?", and
// the defaults leave both ratings empty.
ArchiveLine::Game GameOf(int number, int white, const char *whiteName, int black,
                         const char *blackName, const char *result, const char *ending, int plies,
                         bool rated, const char *whiteChange = "", const char *blackChange = "") {
    ArchiveLine::Game game;
    game.number = number;
    game.date = "2026-12-12";
    game.white = white;
    game.whiteName = whiteName;
    game.black = black;
    game.blackName = blackName;
    game.result = result;
    game.ending = ending;
    game.plies = plies;
    game.rated = rated;
    game.timeControl = rated ? "600+5" : "";
    game.whiteChange = whiteChange;
    game.blackChange = blackChange;
    // Dereferencing tests the first character, so the empty default string counts as no change.
    game.whiteRating = *whiteChange ? "1532" : "";
    game.blackRating = *blackChange ? "1468?" : "";
    return game;
}

// ItemText gets the player's code 7, and the side follows from where 7 stands: with 12 as white
// and 7 as black it says "de pretas", and "1-0" becomes a defeat. Plies become moves rounded up,
// so 67 gives 34, 40 gives 20, 2 gives 1, and 1 still gives 1.
TEST(GameHistoryText, SaysEachGameInWordsAsThePlayerPlayedIt) {
    struct Case {
        ArchiveLine::Game game;
        QString said;
    };
    const Case cases[] = {
        {GameOf(3, 7, "Eu", 12, "Ana", "1-0", "mate", 67, true, "+12", "-12"),
         "Contra Ana, de brancas, vitória por xeque-mate, 34 lances, 12 de dezembro de 2026, "
         "valendo rating, mais 12 pontos"},
        {GameOf(4, 12, "Ana", 7, "Eu", "1-0", "time-out", 2, true, "+1", "-1"),
         "Contra Ana, de pretas, derrota por tempo esgotado, 1 lance, 12 de dezembro de 2026, "
         "valendo rating, menos 1 ponto"},
        {GameOf(5, 12, "Ana", 7, "Eu", "1/2-1/2", "repetition", 40, false),
         "Contra Ana, de pretas, empate por repetição, 20 lances, 12 de dezembro de 2026, "
         "amistosa"},
        {GameOf(6, 7, "Eu", 12, "Ana", "*", "abort", 1, true),
         "Contra Ana, de brancas, sem resultado por partida anulada, 1 lance, 12 de dezembro "
         "de 2026, valendo rating"},
        // A game kept before the server knew how games end.
        {GameOf(7, 7, "Eu", 12, "Ana", "0-1", "", 10, false),
         "Contra Ana, de brancas, derrota, 5 lances, 12 de dezembro de 2026, amistosa"},
    };
    // The game number is streamed on failure to tell the cases apart.
    for (const Case &c : cases)
        EXPECT_EQ(GameHistory::ItemText(c.game, 7), c.said) << c.game.number;
}

// The same archive lines the page's tests read (tests/data/history-words-cases.json), and
// the same sentences wanted of them.
TEST(GameHistoryText, SaysTheCaseFilesLinesAsThePageSaysThem) {
    // One case file feeds five lists in turn: games, headers, pages, ratings and failures. Each
    // list is asserted non-empty so that an emptied section cannot pass silently.
    const QJsonArray games = CaseList("history-words-cases.json", "games");
    ASSERT_FALSE(games.isEmpty());
    for (const QJsonValue c : games)
        EXPECT_EQ(GameHistory::ItemText(ArchiveLine::ReadGame(c["line"].toString().toStdString()),
                                        c["player"].toInt()),
                  c["said"].toString())
            << CaseText(c);
    const QJsonArray headers = CaseList("history-words-cases.json", "headers");
    ASSERT_FALSE(headers.isEmpty());
    for (const QJsonValue c : headers)
        EXPECT_EQ(
            GameHistory::HeaderText(ArchiveLine::ReadHeader(c["line"].toString().toStdString())),
            c["said"].toString())
            << CaseText(c);
    const QJsonArray pages = CaseList("history-words-cases.json", "pages");
    ASSERT_FALSE(pages.isEmpty());
    for (const QJsonValue c : pages) {
        const auto page = GameHistory::ReadPage(c["reply"].toString());
        // A page case whose "games" is not an array expects ReadPage to refuse the reply.
        // Otherwise the numbers of the games read must equal that array, in order.
        ASSERT_EQ(page.has_value(), c["games"].isArray()) << CaseText(c);
        if (!page)
            continue;
        QJsonArray numbers;
        for (const ArchiveLine::Game &game : page->games)
            numbers.append(game.number);
        EXPECT_EQ(numbers, c["games"].toArray()) << CaseText(c);
    }
    const QJsonArray ratings = CaseList("history-words-cases.json", "ratings");
    ASSERT_FALSE(ratings.isEmpty());
    for (const QJsonValue c : ratings)
        EXPECT_EQ(GameHistory::RatingsText(c["reply"].toString()), c["said"].toString())
            << CaseText(c);
    const QJsonArray failures = CaseList("history-words-cases.json", "failures");
    ASSERT_FALSE(failures.isEmpty());
    for (const QJsonValue c : failures) {
        const int status = c["status"].toInt();
        // A status of 0 builds a reply marked not ok, and any other status builds one marked ok
        // with that status. The failures list thus covers both an unanswered request and a refused
        // one.
        const TPageReply reply{status != 0, {}, {}, status};
        EXPECT_EQ(GameHistory::FailureText(reply), c["said"].toString()) << CaseText(c);
    }
}

// The reply is written with ArchiveLine::Write as the header {51, 2, 2} followed by one game, so
// reading it back gives total 51 and one game against Ana. A page name in place of archive text,
// or empty text, gives no page at all.
TEST(GameHistoryText, ReadsAPageAndRefusesAReplyWithoutAHeader) {
    const QString reply = QString::fromStdString(
        ArchiveLine::Write(ArchiveLine::Header{51, 2, 2}) +
        ArchiveLine::Write(GameOf(9, 7, "Eu", 12, "Ana", "1-0", "mate", 20, false)));
    const auto page = GameHistory::ReadPage(reply);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header.total, 51);
    ASSERT_EQ(page->games.size(), 1);
    EXPECT_EQ(page->games[0].blackName, "Ana");
    EXPECT_EQ(GameHistory::HeaderText(page->header), "Minhas partidas: 51 partidas, página 2 de 2");
    EXPECT_FALSE(GameHistory::ReadPage("Default.htm"));
    EXPECT_FALSE(GameHistory::ReadPage(""));
}

// RatingsText joins each known class with "; ", writes "classica" as "clássica" and adds
// "provisório" where the line's flag is set. No lines, or only a line of a class it does not know
// such as "bala", gives the no-rating sentence.
TEST(GameHistoryText, SaysThePlayersRatingsByClass) {
    const std::string two = ArchiveLine::Write(ArchiveLine::Rating{"blitz", 1400, 60, false, 30}) +
                            ArchiveLine::Write(ArchiveLine::Rating{"classica", 1610, 150, true, 2});
    EXPECT_EQ(GameHistory::RatingsText(QString::fromStdString(two)),
              "Seu rating: blitz 1400; clássica 1610, provisório");
    EXPECT_EQ(GameHistory::RatingsText(""), "Você ainda não tem rating");
    // A class the centre does not know is left out, not said as a blank.
    EXPECT_EQ(GameHistory::RatingsText("bala\t900\t50\t0\t1\r\n"), "Você ainda não tem rating");
}

// Each body is form fields, and every field ends with "&".
TEST(GameHistoryText, BuildsTheArchiveBodies) {
    EXPECT_EQ(GameHistory::PageBody(7, 3), "txtcod=7&txtpagina=3&");
    EXPECT_EQ(GameHistory::GameBody(42), "txtcod=42&");
    EXPECT_EQ(GameHistory::RatingsBody(7), "txtcod=7&");
}

/// A session of "Eu" (code 7) whose archive pages answer from `archive`, by page name.
class GameHistorySession : public ::testing::Test {
protected:
    // Told is recorded as "told caption: text", while HistoryRead's heading and items are appended
    // one entry each. The archive folder is the temporary directory, so a fetched PGN lands there
    // and is removed with the fixture.
    GameHistorySession() {
        QObject::connect(&session, &CentreSession::Told,
                         [this](const QString &caption, const QString &text) {
                             reports << "told " + caption + ": " + text;
                         });
        QObject::connect(&session, &CentreSession::HistoryRead,
                         [this](const QString &heading, const QStringList &items) {
                             reports << heading;
                             reports << items;
                         });
        session.SetArchiveFolder(folder.path());
    }

    // Login and ping posts to logs.asp get a one-user list and are not recorded. Every other post
    // is recorded as path plus body and answered from the front of archive, in order.
    TPageReply Post(const QString &url, const QString &body) {
        if (url == kSite + "/xadrez/logs.asp")
            return {true, "7\tEu\t0\t0\r\n", {}, 200};
        posted << url.mid(kSite.size()) + " " + body;
        // Once the queued replies run out, a post gets a reply marked not ok, like a server that
        // did not answer.
        return archive.isEmpty() ? TPageReply{false, "Default.htm", "recusado"}
                                 : archive.takeFirst();
    }

    static TPageReply PageOf(const std::string &lines) {
        return {true, QString::fromStdString(lines), {}, 200};
    }

    CentreRecord record;
    RecordingLauncher launcher{record};
    RecordingBrowser browser{record};
    QTemporaryDir folder;
    QList<TPageReply> archive;
    QStringList posted;
    QStringList reports;
    // The post lambda drops its time-out and routes to Post. The second callable answers every
    // fetch with an empty reply.
    CentreSession session{
        RecordedTimer(record),
        launcher,
        browser,
        kSite,
        [this](const QString &url, const QString &body, int) { return Post(url, body); },
        [](const QString &, int) { return TPageReply{}; }};
};

// ReadHistory(1) posts for page 1 and then for the ratings, which is why two replies are queued in
// that order. The header and the rating sentence are joined into one heading. Game 42 has 7 as
// black and the result "0-1", so it is said as a win in 15 lances. OpenArchivedGame(0) fetches
// that game's PGN by its number, writes it to partida-42.pgn and launches a window with "0", "0"
// and that path.
TEST_F(GameHistorySession, ListsAPageThenOpensAGameInAWindow) {
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    archive << PageOf(
        ArchiveLine::Write(ArchiveLine::Header{1, 1, 1}) +
        ArchiveLine::Write(GameOf(42, 12, "Ana", 7, "Eu", "0-1", "resignation", 30, false)));
    archive << PageOf(ArchiveLine::Write(ArchiveLine::Rating{"rapida", 1520, 120, true, 3}));
    session.ReadHistory(1);
    EXPECT_EQ(reports, QStringList({"Minhas partidas: 1 partida, página 1 de 1. Seu rating: "
                                    "rápida 1520, provisório",
                                    "Contra Ana, de pretas, vitória por abandono, 15 lances, 12 "
                                    "de dezembro de 2026, amistosa"}));
    const QString pgn = "[Event \"Zidodi\"]\n\n1. e4 e5 0-1\n";
    archive << TPageReply{true, pgn, {}, 200};
    session.OpenArchivedGame(0);
    EXPECT_EQ(posted,
              QStringList({"/xadrez/partidas.asp txtcod=7&txtpagina=1&",
                           "/xadrez/rating.asp txtcod=7&", "/xadrez/partida.pgn txtcod=42&"}));
    const QString path = folder.filePath("partida-42.pgn");
    ASSERT_EQ(record.launches, QList<QStringList>({{"0", "0", path}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), pgn);
}

TEST_F(GameHistorySession, TellsTheServersRefusalsInPortuguese) {
    struct Case {
        TPageReply reply;
        QString told;
    };
    // Each case queues one reply for the page request. The reports must hold only the told line,
    // so no heading or items follow a refused page. 404 means no such game or page, 403 with
    // kNoSessionRefusal means the session is gone, not ok means no answer, and status 200 with
    // text that is not an archive means not a list.
    const Case cases[] = {
        {{true, "no such page", {}, 404, "no such page"},
         "told Minhas partidas: O servidor não tem essa partida ou essa página."},
        {{true, {}, {}, 403, kNoSessionRefusal},
         "told Minhas partidas: O servidor não reconhece mais a sua sessão. Conecte de novo "
         "para ver suas partidas."},
        {{false, "Default.htm", "recusado"},
         "told Minhas partidas: O servidor não respondeu. Tente de novo em instantes."},
        {{true, "Default.htm", {}, 200},
         "told Minhas partidas: A resposta do servidor não é uma lista de partidas."},
    };
    ASSERT_TRUE(session.Connect([] { return CentreLogin{7, "Eu"}; }));
    for (const Case &c : cases) {
        reports.clear();
        archive << c.reply;
        session.ReadHistory(1);
        EXPECT_EQ(reports, QStringList{c.told});
    }
    // None of the refusals opens a window.
    EXPECT_TRUE(record.launches.isEmpty());
}

// Without Connect there is no player code, so nothing is posted and only the request to connect is
// told.
TEST_F(GameHistorySession, AskedWhileDisconnectedSendsNothing) {
    session.ReadHistory(1);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(reports, QStringList{"told Minhas partidas: Conecte-se ao servidor para ver suas "
                                   "partidas."});
}

} // namespace
