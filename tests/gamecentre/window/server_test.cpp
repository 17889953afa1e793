#include "centrefakes.h"
#include "form1.h"
#include "serverfixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace {

TEST_F(CentreAgainstServer, LoginWithAmpersandAndEqualsShowsTheListAndNewsAndClosingLogsOffOnce) {
    ASSERT_TRUE(Register("ana", "Ana Maria", "a&b=c"));
    ASSERT_TRUE(Register("bia", "Bia", "5678"));
    const int bia = PostPage(Site() + "/xadrez/login.asp", "txtlogin=bia&txtpws=5678&", 30000)
                        .body.section('\t', 0, 0)
                        .toInt();
    ASSERT_GT(bia, 0);
    Ping(bia);

    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "ana", "a&b=c"); });
    form.cmdconnect->click();

    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0 (Ana Maria)");
    ASSERT_EQ(form.lstuser->count(), 1);
    EXPECT_EQ(form.lstuser->item(0)->text(), "Bia");
    EXPECT_EQ(record.said.value(0), "now ola.wav");
    EXPECT_TRUE(record.said.value(1).startsWith("text Notícias: "));
    EXPECT_EQ(record.said.size(), 2);
    EXPECT_TRUE(form.lstuser->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.lstuser);
    EXPECT_TRUE(form.cmdconnect->isHidden());
    EXPECT_FALSE(form.cmdsair->isHidden());
    EXPECT_FALSE(form.mnuconnect->isEnabled());
    EXPECT_EQ(form.txtpri->toPlainText(), "Bem-vindo ao xadrez!\nBoas partidas.");
    EXPECT_TRUE(form.txtpri->isEnabled());
    EXPECT_TRUE(record.opened.isEmpty()) << "the server names this version";
    const int ana = form.UserCode;
    EXPECT_TRUE(Ping(bia).contains(QString::number(ana) + "\tAna Maria\t"));
    EXPECT_EQ(record.timerSwitches.last(), true);

    form.close();
    EXPECT_EQ(record.posts.filter("act=logoff&"),
              QStringList({QStringLiteral("txtcod=%1&act=logoff&").arg(ana)}));
    EXPECT_FALSE(Ping(bia).contains(QString::number(ana) + "\t"));
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
    EXPECT_EQ(record.timerSwitches.last(), false);
}

TEST_F(CentreAgainstServer, ThreeRefusalsCloseTheDialogWithNoLogin) {
    ASSERT_TRUE(Register("ana", "Ana", "1234"));
    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    WhenLoginShows([](Tfrmlog &login) {
        EnterLogin(login, "ana", "errada");
        EnterLogin(login, "ninguem", "1234");
        EnterLogin(login, "ana", "4321");
    });
    form.mnuconnect->trigger();
    EXPECT_EQ(record.shown, QStringList(3, "Erro: Login ou senha inválida!"));
    EXPECT_EQ(form.UserCode, -1);
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
    EXPECT_FALSE(form.cmdconnect->isHidden());
    EXPECT_TRUE(record.posts.isEmpty());
}

TEST_F(CentreAgainstServer, DisconnectGivesTheFocusToConnectAndKeepsTheNews) {
    ASSERT_TRUE(Register("ana", "Ana", "1234"));
    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "ana", "1234"); });
    form.cmdconnect->click();
    ASSERT_GE(form.UserCode, 0);

    form.cmdsair->click();
    EXPECT_EQ(form.focusWidget(), form.cmdconnect);
    EXPECT_EQ(form.lstuser->count(), 0);
    EXPECT_FALSE(form.lstuser->isEnabled());
    EXPECT_TRUE(form.txtpri->isEnabled());
    EXPECT_EQ(record.posts.filter("act=logoff&").size(), 1);
    form.close();
    EXPECT_EQ(record.posts.filter("act=logoff&").size(), 1);
}

} // namespace
