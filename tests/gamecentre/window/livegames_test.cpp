// "Partidas em andamento" in the centre's window, by keys: Ctrl+E lists the games being
// played, the player's own first, and Enter on the player's own game starts its game window
// where it stands; on another's it opens a spectator's window. A kept choice in
// the menu makes the player's invitations private.
#include "centrefakes.h"
#include "form1.h"

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSite = "http://127.0.0.1:1";

/// The centre logged in as code 7 ("Eu"): Eu plays black against Ana in game 31; Cid plays
/// Dora in game 32.
class CentreLiveGames : public ::testing::Test {
protected:
    CentreLiveGames() {
        form.Session().SetUser(7, "Eu");
        form.mnuandamento->setEnabled(true);
    }

    TPageReply Post(const QString &url, const QString &body) {
        if (url.endsWith("/xadrez/andamento.asp") && body == "txtcod=7&act=todas&")
            return {true,
                    "31\t15\tAna\t1612\t7\tEu\t1500?\t600+5\t6\t1\r\n"
                    "32\t17\tCid\t\t18\tDora\t\t\t0\t\r\n",
                    {},
                    200};
        if (body.contains("&act=ping&"))
            return {true, "7\tEu\t0\t0\r\n12\tBia\t0\t0\r\n", {}, 200};
        return {true, QString(), {}, 200};
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.lstandamento->count(); ++i)
            items.append(form.lstandamento->item(i)->text());
        return items;
    }

    CentreRecord record;
    TForm1 form{
        RecordingServices(record, kSite, [this](const QString &url, const QString &body, int) {
            return Post(url, body);
        })};
};

TEST_F(CentreLiveGames, CtrlEListsTheGamesAndEnterGoesBackIntoTheOwnOne) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.mnuandamento->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Items(), QStringList({"Sua partida contra Ana (1612), você joga com as pretas, 10 "
                                    "minutos mais 5 segundos por jogada, lance 4",
                                    "Cid contra Dora, sem relógio, lance 1"}));
    EXPECT_EQ(record.speech.lines.last(), "text Partidas em andamento: 2");
    EXPECT_TRUE(form.lstandamento->hasFocus());
    EXPECT_EQ(form.lstandamento->currentRow(), 0);

    QTest::keyClick(form.lstandamento, Qt::Key_Return);
    // As the centre starts a window for an accepted game: black, the game, both codes and
    // names, the clock; the window reads the moves and the clocks from the server.
    EXPECT_EQ(record.launches, QList<QStringList>({{"1", "31", "7", "15", "Ana", "Eu", "600+5"}}));

    QTest::keyClick(form.lstandamento, Qt::Key_Down);
    QTest::keyClick(form.lstandamento, Qt::Key_Enter);
    // Another's game opens a spectator's window on it.
    EXPECT_EQ(record.launches.last(), QStringList({"assistir", "32", "Cid", "Dora"}));
}

TEST_F(CentreLiveGames, AKeptMenuChoiceMakesTheInvitationsPrivate) {
    form.lstuser->setEnabled(true);
    form.Session().ktlog().Ping();
    EXPECT_FALSE(form.mnuprivada->isChecked());
    form.mnuprivada->trigger();
    EXPECT_EQ(record.settings.value("privada"), "1");
    EXPECT_EQ(record.speech.lines.last(), "text Seus convites serão para partidas privadas: só "
                                          "vocês dois as encontram em andamento.");
    // Five minutes, then casual.
    record.posts.clear();
    record.dialogs.choices = {1, 0};
    form.lstuser->setCurrentRow(0);
    QTest::keyClick(form.lstuser, Qt::Key_Return);
    EXPECT_EQ(record.posts.value(0),
              "txtcod=7&txtcod2=12&act=new&txtrelogio=300+0&txtrating=0&txtprivada=1&");

    // Unchecked, the invitations are the plain ones again.
    form.mnuprivada->trigger();
    EXPECT_EQ(record.settings.value("privada"), "0");
}

} // namespace
