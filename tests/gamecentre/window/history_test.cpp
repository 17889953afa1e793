// "Minhas partidas" in the centre's window: the menu asks for the first page, the keys walk
// the games and the pages, and Enter opens a game in a game window.
#include "archiveline.h"
#include "centrefakes.h"
#include "form1.h"

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSite = "http://127.0.0.1:1";

/// A page of `count` games against Ana, numbered from `first`, of `pages` pages.
std::string PageOf(long long page, long long pages, int first, int count) {
    std::string lines = ArchiveLine::Write(ArchiveLine::Header{pages * 2, page, pages});
    for (int i = 0; i < count; ++i) {
        ArchiveLine::Game game;
        game.number = first + i;
        game.date = "2026-12-1" + std::to_string(i);
        game.white = 7;
        game.whiteName = "Eu";
        game.black = 12;
        game.blackName = "Ana";
        game.result = "1-0";
        game.ending = "mate";
        game.plies = 9;
        lines += ArchiveLine::Write(game);
    }
    return lines;
}

/// The centre logged in as code 7 ("Eu"), whose archive pages answer by the page asked for.
class CentreHistory : public ::testing::Test {
protected:
    CentreHistory() {
        form.Session().SetUser(7, "Eu");
        form.Session().SetArchiveFolder(folder.path());
        form.mnupartidas->setEnabled(true);
    }

    TPageReply Post(const QString &url, const QString &body) {
        if (url.endsWith("/xadrez/partidas.asp")) {
            if (body == "txtcod=7&txtpagina=1&")
                return {true, QString::fromStdString(PageOf(1, 2, 50, 2)), {}, 200};
            if (body == "txtcod=7&txtpagina=2&")
                return {true, QString::fromStdString(PageOf(2, 2, 30, 2)), {}, 200};
            return {true, "no such page", {}, 404, "no such page"};
        }
        if (url.endsWith("/xadrez/rating.asp"))
            return {true, "rapida\t1520\t120\t1\t3\r\n", {}, 200};
        if (url.endsWith("/xadrez/partida.pgn"))
            return {true, "[Event \"Zidodi\"]\n\n1. e4 *\n", {}, 200};
        return {true, QString(), {}, 200};
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.lsthistory->count(); ++i)
            items.append(form.lsthistory->item(i)->text());
        return items;
    }

    QTemporaryDir folder;
    CentreRecord record;
    TForm1 form{
        RecordingServices(record, kSite, [this](const QString &url, const QString &body, int) {
            return Post(url, body);
        })};
};

TEST_F(CentreHistory, TheKeysWalkTheGamesAndThePagesAndEnterOpensOne) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.mnupartidas->trigger();
    EXPECT_EQ(Items(),
              QStringList({"Contra Ana, de brancas, vitória por xeque-mate, 5 lances, 10 de "
                           "dezembro de 2026, amistosa",
                           "Contra Ana, de brancas, vitória por xeque-mate, 5 lances, 11 de "
                           "dezembro de 2026, amistosa"}));
    EXPECT_EQ(record.speech.lines.last(), "text Minhas partidas: 4 partidas, página 1 de 2. Seu "
                                          "rating: rápida 1520, provisório");
    EXPECT_TRUE(form.lsthistory->hasFocus());

    // PageDown before the end moves in the page; at its end it reads the next page.
    QTest::keyClick(form.lsthistory, Qt::Key_Down);
    EXPECT_EQ(form.lsthistory->currentRow(), 1);
    QTest::keyClick(form.lsthistory, Qt::Key_PageDown);
    EXPECT_EQ(record.speech.lines.last(), "text Minhas partidas: 4 partidas, página 2 de 2");
    EXPECT_EQ(form.lsthistory->currentRow(), 0);
    QTest::keyClick(form.lsthistory, Qt::Key_Down);
    // The last page's end asks for nothing more.
    record.posts.clear();
    QTest::keyClick(form.lsthistory, Qt::Key_PageDown);
    EXPECT_TRUE(record.posts.isEmpty());

    QTest::keyClick(form.lsthistory, Qt::Key_Return);
    EXPECT_EQ(record.posts, QStringList{"txtcod=31&"});
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "0", folder.filePath("partida-31.pgn")}}));

    // PageUp at the first game goes back a page.
    QTest::keyClick(form.lsthistory, Qt::Key_Up);
    QTest::keyClick(form.lsthistory, Qt::Key_PageUp);
    EXPECT_TRUE(
        record.speech.lines.last().startsWith("text Minhas partidas: 4 partidas, página 1 de 2"));
}

} // namespace
