// Rated or casual invitations in the centre's window: the question after the clock, the
// remembered answer, the body sent, and a rated invitation received, said and accepted.
#include "centrefakes.h"
#include "form1.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSite = "http://127.0.0.1:1";

/// The centre logged in as code 7 ("Eu"), its presence page answered from `presence`.
class RatedInvitation : public ::testing::Test {
protected:
    RatedInvitation() {
        form.Session().SetUser(7, "Eu");
        form.lstuser->setEnabled(true);
    }

    void Ping(const QString &lines) {
        presence = "7\tEu\t0\t0\r\n" + lines;
        form.Session().ktlog().Ping();
    }

    void Press(int row) {
        form.lstuser->setCurrentRow(row);
        QTest::keyClick(form.lstuser, Qt::Key_Return);
    }

    QString presence;
    CentreRecord record;
    TForm1 form{RecordingServices(record, kSite, [this](const QString &, const QString &body, int) {
        return TPageReply{true, body.contains("&act=ping&") ? presence : QString(), {}, 200};
    })};
};

TEST_F(RatedInvitation, TheClockIsFollowedByTheRatedQuestionAndTheAnswerIsRemembered) {
    Ping("12\tAna\t0\t0\r\n");
    record.posts.clear();
    record.dialogs.choices = {2, 1};
    Press(0);
    EXPECT_EQ(record.dialogs.lists.value(1),
              "Partida com Ana: Amistosa | Valendo rating [Amistosa]");
    EXPECT_EQ(record.posts.value(0), "txtcod=7&txtcod2=12&act=new&txtrelogio=600+5&txtrating=1&");
    // The ping that follows asks for the ratings of the invitation's class, ten minutes and
    // five seconds a move being rápida.
    EXPECT_EQ(record.posts.value(1), "txtcod=7&act=ping&txtclasse=rapida&txtdesafios=1&");
    EXPECT_EQ(record.settings.value("rating"), "1");

    // Asked again, the last answer comes first; Escape sends nothing.
    record.posts.clear();
    record.dialogs.lists.clear();
    record.dialogs.choices = {2, -1};
    Press(0);
    EXPECT_EQ(record.dialogs.lists.value(1),
              "Partida com Ana: Amistosa | Valendo rating [Valendo rating]");
    EXPECT_TRUE(record.posts.isEmpty());

    // A game without a clock is casual and not asked.
    record.dialogs.lists.clear();
    record.dialogs.choices = {0};
    Press(0);
    EXPECT_EQ(record.dialogs.lists.size(), 1);
    EXPECT_EQ(record.posts.value(0), "txtcod=7&txtcod2=12&act=new&");
}

TEST_F(RatedInvitation, ARatedInvitationIsSaidAndItsAcceptanceRepeatsIt) {
    Ping("13\tBia\t1\t40\t600+5\t1\r\n14\tCaio\t1\t41\t600+5\r\n");
    EXPECT_EQ(form.lstuser->item(0)->text(),
              "Bia Convite de jogo, 10 minutos mais 5 segundos por jogada, valendo rating, "
              "para aceitar pressione enter.");
    EXPECT_EQ(form.lstuser->item(1)->text(),
              "Caio Convite de jogo, 10 minutos mais 5 segundos por jogada, para aceitar "
              "pressione enter.");
    record.posts.clear();
    Press(0);
    Press(1);
    EXPECT_EQ(record.posts,
              QStringList({"txtcod=40&txtcod2=1&act=start&txtrelogio=600+5&txtrating=1&",
                           "txtcod=41&txtcod2=1&act=start&txtrelogio=600+5&"}));
    // The rated game's window is told so, to say the new rating at its end.
    EXPECT_EQ(record.launches,
              QList<QStringList>({{"1", "40", "7", "13", "Bia", "Eu", "600+5", "1"},
                                  {"1", "41", "7", "14", "Caio", "Eu", "600+5"}}));
}

} // namespace
