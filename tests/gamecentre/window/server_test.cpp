/*
 * Drives the main centre window against a real xadrez-server started by the CentreAgainstServer
 * fixture. Accounts are registered over HTTP, and the login dialog is filled in by a callback
 * handed to WhenLoginShows before the connect button or menu opens it. Results are read from the
 * window's widgets, from the CentreRecord that the recording services fill (speech lines, dialogs
 * shown, posts, timer switches) and from the server's own ping replies. Administer runs the
 * server's admin program on its database to set up one-time passwords and disabled accounts.
 */
#include "centrefakes.h"
#include "form1.h"
#include "serverfixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <cstdio>

namespace {

TEST_F(CentreAgainstServer, LoginWithAmpersandAndEqualsShowsTheListAndNewsAndClosingLogsOffOnce) {
    ASSERT_TRUE(Register("ana", "Ana Maria", "a&b=c"));
    ASSERT_TRUE(Register("bia", "Bia", "5678"));
    // Bia logs in straight through the login page; the reply body's first tab-separated field is
    // her user code, so a body such as "5\tBia\t..." gives 5.
    const int bia = PostPage(Site() + "/xadrez/login.asp", "txtlogin=bia&txtpws=5678&", 30000)
                        .body.section('\t', 0, 0)
                        .toInt();
    ASSERT_GT(bia, 0);
    // Bia's ping makes her present on the server, so that Ana's list holds her once Ana connects.
    Ping(bia);

    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    // The callback has to be registered before the click, because the click opens the modal login
    // dialog and only the callback fills it in.
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "ana", "a&b=c"); });
    form.cmdconnect->click();

    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0 (Ana Maria)");
    ASSERT_EQ(form.lstuser->count(), 1);
    EXPECT_EQ(form.lstuser->item(0)->text(), "Bia");
    EXPECT_EQ(record.speech.lines.value(0), "now ola.wav");
    EXPECT_TRUE(record.speech.lines.value(1).startsWith("text Notícias: "));
    EXPECT_EQ(record.speech.lines.size(), 2);
    EXPECT_TRUE(form.lstuser->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.lstuser);
    EXPECT_TRUE(form.cmdconnect->isHidden());
    EXPECT_FALSE(form.cmdsair->isHidden());
    EXPECT_FALSE(form.mnuconnect->isEnabled());
    EXPECT_EQ(form.txtpri->toPlainText(), "Bem-vindo ao xadrez!\nBoas partidas.");
    EXPECT_TRUE(form.txtpri->isEnabled());
    EXPECT_TRUE(record.opened.isEmpty()) << "the server names this version";
    const int ana = form.Session().UserCode();
    // Bia's ping reply names Ana by code and name, which shows that the centre's own ping reached
    // the server.
    EXPECT_TRUE(Ping(bia).contains(QString::number(ana) + "\tAna Maria\t"));
    EXPECT_EQ(record.timerSwitches.last(), true);

    form.close();
    // filter keeps every recorded post that holds "act=logoff&", so the comparison proves that
    // exactly one logoff was sent, carrying Ana's code.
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
    // Each wrong login shows the same error box. After the third, the dialog closes without a
    // session, so the code stays -1 and nothing is posted.
    EXPECT_EQ(record.dialogs.shown, QStringList(3, "Erro: Login ou senha inválida!"));
    EXPECT_EQ(form.Session().UserCode(), -1);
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
    ASSERT_GE(form.Session().UserCode(), 0);

    form.cmdsair->click();
    EXPECT_EQ(form.focusWidget(), form.cmdconnect);
    EXPECT_EQ(form.lstuser->count(), 0);
    EXPECT_FALSE(form.lstuser->isEnabled());
    EXPECT_TRUE(form.txtpri->isEnabled());
    EXPECT_EQ(record.posts.filter("act=logoff&").size(), 1);
    form.close();
    // The count stays at one after close, so a player who has already disconnected is not logged
    // off a second time.
    EXPECT_EQ(record.posts.filter("act=logoff&").size(), 1);
}

} // namespace

namespace {

/// Runs xadrez-admin on the server's database; what it wrote to standard error.
QString Administer(const ServerProcess &server, const QString &arguments) {
    // The redirection "2>&1 >/dev/null" first points standard error at the pipe and then sends
    // standard output to /dev/null, so the reader gets only the error output. The database path is
    // wrapped in single quotes for the shell.
    const std::string command = std::string(XADREZ_ADMIN_PROGRAM) + " --db '" +
                                server.DatabasePath() + "' " + arguments.toStdString() +
                                " 2>&1 >/dev/null";
    QString errors;
    // If popen fails, the result is an empty string.
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // Reads up to 256 bytes at a time until fread returns 0 at the end of the stream.
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            errors += QString::fromUtf8(buffer, static_cast<int>(got));
        pclose(pipe);
    }
    return errors;
}

TEST_F(CentreAgainstServer, AOneTimePasswordIsChangedInTheDialogAndTheLoginGoesOn) {
    ASSERT_TRUE(Register("ana", "Ana", "1234"));
    // section(": ", 1) keeps the field after the first ": " in the admin program's error output,
    // and trimmed drops the newline; the test expects 8 characters.
    const QString oneTime = Administer(server, "nova-senha ana").section(": ", 1).trimmed();
    ASSERT_EQ(oneTime.size(), 8);

    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    // First two different passwords: nothing is sent and the dialog stays open; then the
    // same one twice.
    record.dialogs.typed = {"nova1", "nova2", "nova1", "nova1"};
    // The one-time password is entered twice because the first round ends with two different new
    // passwords, which sends the player back to the login.
    WhenLoginShows([oneTime](Tfrmlog &login) {
        EnterLogin(login, "ana", oneTime);
        EnterLogin(login, "ana", oneTime);
    });
    form.cmdconnect->click();

    const QString told = "Nova senha: Esta senha é provisória. Escolha agora uma senha nova, de "
                         "4 a 8 caracteres.";
    EXPECT_EQ(record.dialogs.shown,
              QStringList({told, "Nova senha: NOVA SENHA: (senha)",
                           "Nova senha: REPITA A NOVA SENHA: (senha)",
                           "Erro: As duas senhas são diferentes. Entre de novo com a senha "
                           "provisória.",
                           told, "Nova senha: NOVA SENHA: (senha)",
                           "Nova senha: REPITA A NOVA SENHA: (senha)"}));
    const int code = form.Session().UserCode();
    EXPECT_GE(code, 0);
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0 (Ana)");
    form.close();
    // A fresh login through the page with "nova1" shows that the server kept the new password for
    // the same code and name.
    EXPECT_TRUE(PostPage(Site() + "/xadrez/login.asp", "txtlogin=ana&txtpws=nova1&", 30000)
                    .body.startsWith(QString::number(code) + "\tAna"));
}

TEST_F(CentreAgainstServer, ADisabledAccountIsToldSoAndNotThatItsPasswordIsWrong) {
    ASSERT_TRUE(Register("ana", "Ana", "1234"));
    Administer(server, "desativar ana");
    CentreRecord record;
    TForm1 form(RecordingServices(record, Site()));
    form.show();
    WhenLoginShows([](Tfrmlog &login) {
        EnterLogin(login, "ana", "1234");
        // The dialog is rejected after the single attempt, so connecting ends with only the one
        // box shown.
        login.reject();
    });
    form.cmdconnect->click();
    EXPECT_EQ(record.dialogs.shown,
              QStringList("Erro: Esta conta foi desativada pelo administrador do servidor."));
    EXPECT_EQ(form.Session().UserCode(), -1);
}

} // namespace
