// Ratings in the centre's window: "Classificação" by its menu key, a class chosen, the keys
// walking the players and the pages; and Ctrl+I on the list of users saying a user's rating.
#include "archiveline.h"
#include "centrefakes.h"
#include "form1.h"

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSite = "http://127.0.0.1:1";

/// A page of the ranking: `count` players from `first`, of `total` in all, 50 a page.
std::string RankingOf(long long page, long long total, int first, int count) {
    std::string lines = ArchiveLine::Write(ArchiveLine::Header{total, page, (total + 49) / 50});
    for (int i = 0; i < count; ++i)
        lines += ArchiveLine::Write(ArchiveLine::Ranked{first + i, 100 + first + i,
                                                        "Jogador " + std::to_string(first + i),
                                                        2100 - first - i, 60, 12, false});
    return lines;
}

/// The centre logged in as code 7 ("Eu"); the ranking has 51 players of rápida, none of
/// blitz, and the presence page answers with Bia's rating of the class asked for.
class CentreRanking : public ::testing::Test {
protected:
    /// The window, made once the player's settings are as the test wants them.
    TForm1 &Form() {
        if (!form) {
            form = std::make_unique<TForm1>(RecordingServices(
                record, kSite,
                [this](const QString &url, const QString &body, int) { return Post(url, body); }));
            form->Session().SetUser(7, "Eu");
            form->lstuser->setEnabled(true);
            form->mnuclassificacao->setEnabled(true);
        }
        return *form;
    }

    TPageReply Post(const QString &url, const QString &body) {
        if (url.endsWith("/xadrez/classificacao.asp")) {
            if (body == "txtclasse=rapida&txtpagina=1&")
                return {true, QString::fromStdString(RankingOf(1, 51, 1, 50)), {}, 200};
            if (body == "txtclasse=rapida&txtpagina=2&")
                return {true, QString::fromStdString(RankingOf(2, 51, 51, 1)), {}, 200};
            if (body == "txtclasse=blitz&txtpagina=1&")
                return {true, "0\t1\t1\r\n", {}, 200};
            return {true, "", {}, 404, "no such page"};
        }
        if (body.contains("&act=ping&")) {
            const QString rating = body.contains("txtclasse=rapida") ? "\t\t\t1532" : "";
            return {true, "7\tEu\t0\t0\r\n16\tBia\t0\t0" + rating + "\r\n", {}, 200};
        }
        return {true, QString(), {}, 200};
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form->lstranking->count(); ++i)
            items.append(form->lstranking->item(i)->text());
        return items;
    }

    CentreRecord record;
    std::unique_ptr<TForm1> form;
};

TEST_F(CentreRanking, TheMenuKeyAsksForAClassAndTheKeysWalkThePlayersAndThePages) {
    // The clock last proposed was rápida: its class comes first.
    record.settings["relogio"] = "600+5";
    TForm1 &window = Form();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.mnuclassificacao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    record.dialogs.choices = {1};
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(record.dialogs.lists,
              QStringList{"Classificação: Blitz | Rápida | Clássica [Rápida]"});
    ASSERT_EQ(Items().size(), 50);
    EXPECT_EQ(Items().first(), "1º, Jogador 1, 2.099 pontos, 12 partidas");
    EXPECT_EQ(record.speech.lines.last(), "text Classificação rápida: 51 jogadores, página 1 de 2");
    EXPECT_TRUE(window.lstranking->hasFocus());
    EXPECT_EQ(window.lstranking->accessibleName(),
              "Classificação rápida: 51 jogadores, página 1 de 2");

    // PageDown before the end moves in the page; at its end it reads the next page.
    QTest::keyClick(window.lstranking, Qt::Key_PageDown);
    EXPECT_GT(window.lstranking->currentRow(), 0);
    window.lstranking->setCurrentRow(49);
    QTest::keyClick(window.lstranking, Qt::Key_PageDown);
    EXPECT_EQ(Items(), QStringList{"51º, Jogador 51, 2.049 pontos, 12 partidas"});
    EXPECT_EQ(record.speech.lines.last(), "text Classificação rápida: 51 jogadores, página 2 de 2");
    // The last page's end asks for nothing more; PageUp at its start goes back.
    record.posts.clear();
    QTest::keyClick(window.lstranking, Qt::Key_PageDown);
    EXPECT_TRUE(record.posts.isEmpty());
    QTest::keyClick(window.lstranking, Qt::Key_PageUp);
    EXPECT_EQ(record.posts, QStringList{"txtclasse=rapida&txtpagina=1&"});
    EXPECT_EQ(Items().size(), 50);

    // Another class; Escape in the chooser asks for nothing.
    record.dialogs.choices = {0, -1};
    window.mnuclassificacao->trigger();
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_EQ(record.speech.lines.last(),
              "text Classificação blitz: ninguém jogou valendo rating nesta categoria ainda");
    record.posts.clear();
    window.mnuclassificacao->trigger();
    EXPECT_TRUE(record.posts.isEmpty());
}

TEST_F(CentreRanking, ControlISaysTheCurrentUsersRatingInTheClassOfTheClockProposed) {
    record.settings["relogio"] = "600+5";
    TForm1 &window = Form();
    window.Session().ktlog().Ping();
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=ping&txtclasse=rapida&txtdesafios=1&");
    ASSERT_EQ(window.lstuser->count(), 1);
    window.lstuser->setCurrentRow(0);
    // The item's description carries the rating for a screen reader reading the item.
    EXPECT_EQ(window.lstuser->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
              "Bia: 1.532 pontos em partidas rápidas");
    record.speech.lines.clear();
    QTest::keyClick(window.lstuser, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(record.speech.lines, QStringList{"text Bia: 1.532 pontos em partidas rápidas"});
}

TEST_F(CentreRanking, WithoutAClockProposedThePingsAskForNoRating) {
    TForm1 &window = Form();
    window.Session().ktlog().Ping();
    EXPECT_EQ(record.posts.last(), "txtcod=7&act=ping&txtdesafios=1&");
    window.lstuser->setCurrentRow(0);
    record.speech.lines.clear();
    QTest::keyClick(window.lstuser, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(record.speech.lines,
              QStringList{"text Bia: rating não disponível. A lista mostra os ratings da "
                          "categoria do relógio escolhido no último convite."});
}

} // namespace
