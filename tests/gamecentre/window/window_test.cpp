/*
 * Drives the game-centre window, its login dialog and the player dialogs through real Qt widgets,
 * key presses and accessibility queries. Each test builds a TForm1 or Tfrmlog over
 * RecordingServices, and its CentreRecord collects launches, posts, opened pages, shown dialogs,
 * spoken lines and settings for the assertions to read afterwards. The CentreList fixture logs in
 * as code 7 and answers each ping with a presence text the test sets, so a test steers the user
 * list by passing tab-separated lines of code, name, state and game code to Ping. Modal boxes
 * block the call that opens them, so timers polling for the active modal widget read them and
 * close them with keys. Login tests use a LoopbackServer that answers with queued bodies, one per
 * request in order.
 */
#include "centrefakes.h"
#include "form1.h"
#include "loopbackserver.h"
#include "programcentre.h"
#include "qtplayerdialogs.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Base address handed to the services; opened pages are expected as this prefix plus a path, such
// as kSite + "/login/log_frm.asp?act=add".
const QString kSite = "http://127.0.0.1:1";

/// The next widget in the focus chain that Tab stops at (whether enabled now or not).
QWidget *NextTabStop(QWidget *widget) {
    QWidget *next = widget->nextInFocusChain();
    // The walk ends when it comes back to the start, so a widget with no other Tab stop in its
    // chain returns itself rather than looping forever.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QString AccessibleName(QWidget *widget) {
    // The Name text the accessibility interface reports, which is what a screen reader announces
    // for the widget.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(CentreWindow, StartsDisconnectedWithEveryControlNamedAndInTabOrder) {
    CentreRecord record;
    TForm1 form(RecordingServices(record, kSite));
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
    EXPECT_FALSE(form.lstuser->isEnabled());
    EXPECT_FALSE(form.txtpri->isEnabled());
    EXPECT_FALSE(form.cmdconnect->isHidden());
    EXPECT_TRUE(form.cmdsair->isHidden());
    EXPECT_TRUE(form.mnuconnect->isEnabled());
    EXPECT_FALSE(form.mnudisconnect->isEnabled());
    // Before any login the keyboard starts on CONECTAR, the only action that makes sense then.
    EXPECT_EQ(form.focusWidget(), form.cmdconnect);

    // The expected Tab sequence; each neighbouring pair is checked, and the index i is streamed so
    // a failure points at the broken link.
    const QList<QWidget *> order = {form.lstuser,      form.txtpri,   form.cmdconnect,
                                    form.cmdsair,      form.cmdmicro, form.cmdmicropretas,
                                    form.cmdexercicios};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << i;
    for (QWidget *widget : order)
        EXPECT_FALSE(AccessibleName(widget).isEmpty()) << widget->metaObject()->className();
    EXPECT_EQ(AccessibleName(form.lstuser), "Lista dos usuários");
    EXPECT_EQ(AccessibleName(form.cmdmicropretas), "JOGAR CONTRA O MICRO - PRETAS");
}

TEST(CentreWindow, ComputerGamesStartInEitherStateAndAMissingGameWindowIsSaid) {
    CentreRecord record;
    TForm1 form(RecordingServices(record, kSite));
    form.cmdmicro->click();
    form.mnumicropretas->trigger();
    // The first argument tells the entry apart: 0 from CONTRA O MICRO, 1 from the PRETAS menu
    // entry; the second stays 0 for both.
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "0"}, {"1", "0"}}));

    // With launching made to fail, the window must report it through the dialogs, naming the game
    // window.
    record.launchWorks = false;
    form.mnumicro->trigger();
    EXPECT_EQ(record.dialogs.shown, QStringList({"Erro: Não foi possível abrir a janela de jogo "
                                                 "(ktchess). Verifique a instalação do jogo."}));
}

// Puzzles need no login: Tab reaches "EXERCÍCIOS" and Space opens the game window on them.
TEST(CentreWindow, ExerciciosOpensPuzzlesByKeysWithoutALogin) {
    CentreRecord record;
    TForm1 form(RecordingServices(record, kSite));
    form.show();
    // Key clicks only reach widgets of an active window, so every keyboard test waits for
    // activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cmdmicropretas->setFocus();
    QTest::keyClick(form.cmdmicropretas, Qt::Key_Tab);
    // Focus moves through events, so the test waits for it instead of checking right after the
    // key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.cmdexercicios->hasFocus(); }));
    QTest::keyClick(form.cmdexercicios, Qt::Key_Space);
    // Puzzles add "--exercicios" to the same "0", "0" arguments a computer game uses.
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "0", "--exercicios"}}));
}

TEST(CentreWindow, F1OpensTheManualBeforeAndAfterTheLoginAndAjudaHasSobre) {
    CentreRecord record;
    TForm1 form(RecordingServices(record, kSite));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.mnumanual->text(), "Manual"); // no dots: a screen reader reads them one by one
    // Before the login the focus is on CONECTAR; after it, on the list.
    for (const bool connected : {false, true}) {
        if (connected) {
            // No window manager here gives the window back its activation.
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            // Enabled by hand as a login would, so the second round has the list to focus without
            // a server.
            form.lstuser->setEnabled(true);
            form.lstuser->setFocus();
        }
        QString title;
        QString text;
        // F1 opens a modal box whose event loop blocks keyClick; this timer runs inside that loop
        // every 5 ms to read the box and close it.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            // A modal widget can be registered before it is shown; the poll waits until it is
            // visible.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before sending Escape so the handler cannot fire again while the box is
            // closing.
            poll.stop();
            title = dialog->windowTitle();
            if (auto *shown = dialog->findChild<QPlainTextEdit *>())
                text = shown->toPlainText();
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        });
        poll.start();
        // Sent to whatever holds focus, proving the shortcut works from either starting control.
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F1);
        // The loop runs twice, and << connected tells which round failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 3000)) << connected;
        EXPECT_EQ(title, "Manual do Zebrun") << connected;
        EXPECT_TRUE(text.contains("Enter num nome convida essa pessoa")) << connected;
    }
    // Sobre goes through both the dialogs and speech, recorded as "Sobre: " plus the text and
    // "text " plus the same text.
    form.mnusobre->trigger();
    const QString about = "Zidodi Xadrez: zebrun, o centro de jogos, versão 0.1. Software livre "
                          "sob a licença GNU GPL, versão 3 ou posterior (GPL-3.0-or-later): você "
                          "pode usar, estudar, modificar e redistribuir o programa nos termos "
                          "dessa licença, sem garantia. O código-fonte acompanha o programa e está "
                          "em /usr/share/doc/zidodi.";
    EXPECT_EQ(record.dialogs.shown, QStringList({"Sobre: " + about}));
    EXPECT_EQ(record.speech.lines, QStringList({"text " + about}));
}

TEST(CentreWindow, EnterPressesTheFocusedButtonOfTheWindowAndOfTheLoginDialog) {
    CentreRecord record;
    TForm1 form(RecordingServices(record, kSite));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Return from the main keys and Enter from the keypad (with KeypadModifier) must each press
    // the focused button.
    for (auto [button, key] :
         {std::pair{form.cmdmicro, Qt::Key_Return}, {form.cmdmicropretas, Qt::Key_Enter}}) {
        button->setFocus();
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "0"}, {"1", "0"}}));

    // In the login dialog Enter presses the focused button, not ENTRAR (the default one).
    bool stayedOpen = false;
    // The handler runs once the login dialog appears, inside its modal loop, and must close it or
    // the keyClick below never returns.
    WhenLoginShows([&](Tfrmlog &login) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&login));
        // A button takes over as the dialog's default only when its focus-in arrives, which
        // a loaded machine may deliver after setFocus returns: wait for it, as a Tab would.
        const auto focusOn = [](QPushButton *button) {
            // Waiting for the focus-in is what makes the button the default; pressing Return
            // earlier would still hit ENTRAR.
            button->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }));
        };
        focusOn(login.cmdnew);
        QTest::keyClick(login.cmdnew, Qt::Key_Return);
        // Read right after NOVO USUÁRIO: that button only opens the register page and must leave
        // the dialog up.
        stayedOpen = login.isVisible();
        focusOn(login.cmdcancel);
        // Return on the cancel button closes the dialog without sending a login.
        QTest::keyClick(login.cmdcancel, Qt::Key_Return);
    });
    form.cmdconnect->setFocus();
    QTest::keyClick(form.cmdconnect, Qt::Key_Return);
    // Only the register page was opened; no login request, no error and no user code followed.
    EXPECT_EQ(record.opened, QStringList({kSite + "/login/log_frm.asp?act=add"}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(record.dialogs.shown.isEmpty())
        << "no login was sent: " << record.dialogs.shown.join(" / ").toStdString();
    EXPECT_EQ(form.Session().UserCode(), -1);
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0");
}

TEST(LoginDialog, FieldsButtonsAndTabOrder) {
    CentreRecord record;
    ScriptedDialogs dialogs(record.dialogs);
    RecordingBrowser browser(record);
    Tfrmlog form(dialogs, browser, kSite);
    EXPECT_EQ(form.windowTitle(), "LOGIN");
    EXPECT_EQ(form.lbllogin->text(), "LOGIN:");
    EXPECT_EQ(form.lblpass->text(), "SENHA:");
    EXPECT_EQ(form.UserCode, -1);
    EXPECT_EQ(form.Failures, 0);

    form.show();
    // Typing past the limits shows the fields keep at most 10 and 8 characters: "KL" and "xy" are
    // dropped.
    QTest::keyClicks(form.txtlogin, "abcdefghijKL");
    QTest::keyClicks(form.txtpass, "12345678xy");
    EXPECT_EQ(form.txtlogin->text(), "abcdefghij");
    EXPECT_EQ(form.txtpass->text(), "12345678");
    EXPECT_EQ(form.txtpass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form.cmdok->isDefault());

    const QList<QWidget *> order = {form.txtlogin, form.txtpass, form.cmdok, form.cmdnew,
                                    form.cmdcancel};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << i;
    EXPECT_EQ(AccessibleName(form.txtlogin), "LOGIN");
    EXPECT_EQ(AccessibleName(form.txtpass), "SENHA");

    // NOVO opens the register page under kSite and leaves the dialog open.
    form.cmdnew->click();
    EXPECT_EQ(record.opened, QStringList({kSite + "/login/log_frm.asp?act=add"}));
    EXPECT_TRUE(form.isVisible());

    // Escape rejects the dialog and leaves UserCode at -1.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.UserCode, -1);
}

TEST(LoginDialog, AServerThatCannotBeReachedIsSaidAndCountsNoRefusal) {
    CentreRecord record;
    ScriptedDialogs dialogs(record.dialogs);
    RecordingBrowser browser(record);
    Tfrmlog form(dialogs, browser, "http://127.0.0.1:" + QString::number(ClosedPort()));
    form.show();
    // One login try against a port nothing answers on.
    EnterLogin(form, "ana", "1234");
    EXPECT_EQ(record.dialogs.shown, QStringList({"Erro: Não foi possível falar com o servidor. "
                                                 "Verifique a conexão e tente de novo."}));
    EXPECT_TRUE(form.isVisible());
    // A network failure is reported but not counted in Failures.
    EXPECT_EQ(form.Failures, 0);
    EXPECT_EQ(form.UserCode, -1);
}

TEST(LoginDialog, AnErrorPageIsAnUnexpectedAnswerAndTwoRefusalsThenASuccessLogIn) {
    // Consumed front first, one body per request; the fourth try gets "15\tAna" and ends the
    // dialog.
    QStringList answers = {"<html>500</html>", "NOUSER", "NOPASS", "15\tAna"};
    LoopbackServer server([&](QTcpSocket &connection, const QByteArray &) {
        LoopbackServer::ReplyAndClose(connection,
                                      HttpReply("200 OK", "", answers.takeFirst().toUtf8()));
    });
    CentreRecord record;
    ScriptedDialogs dialogs(record.dialogs);
    RecordingBrowser browser(record);
    TKTLoginDialog dlglogin(dialogs, browser, server.Url(""));
    WhenLoginShows([](Tfrmlog &form) {
        for (int i = 0; i < 4; ++i)
            EnterLogin(form, "ana", "a&b=c");
    });
    // Execute returns the code before the tab and keeps the name after it in UserName.
    EXPECT_EQ(dlglogin.Execute(nullptr), 15);
    EXPECT_EQ(dlglogin.UserName, "Ana");
    // The HTML body is reported as an invalid integer, then NOUSER and NOPASS each show a refusal:
    // three boxes for four tries.
    ASSERT_EQ(record.dialogs.shown.size(), 3);
    EXPECT_TRUE(
        record.dialogs.shown[0].contains("'<html>500</html>' não é um número inteiro válido"));
    EXPECT_EQ(record.dialogs.shown[2], "Erro: Login ou senha inválida!");
    ASSERT_EQ(server.requests.size(), 4);
    EXPECT_TRUE(server.requests[0].startsWith("POST /xadrez/login.asp "));
    EXPECT_TRUE(server.requests[0].endsWith("\r\n\r\ntxtlogin=ana&txtpws=a&b=c&"));
}

TEST(LoginDialog, ATryDuringALockoutShowsTheWaitAndIsNotCountedAsARefusal) {
    // The lockout body carries the message, then WAIT, then the seconds, each after a tab; only
    // the message is shown.
    const QByteArray wait = "Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11";
    // Five answers for five tries: refusal, two lockouts, refusal, success.
    QList<QByteArray> answers = {"NOPASS", wait, wait, "NOPASS", "15\tAna"};
    LoopbackServer server([&](QTcpSocket &connection, const QByteArray &) {
        const QByteArray body = answers.takeFirst();
        // The lockout body is sent with status 429, any other with 200.
        LoopbackServer::ReplyAndClose(
            connection, HttpReply(body == wait ? "429 Too Many Requests" : "200 OK", "", body));
    });
    CentreRecord record;
    ScriptedDialogs dialogs(record.dialogs);
    RecordingBrowser browser(record);
    TKTLoginDialog dlglogin(dialogs, browser, server.Url(""));
    WhenLoginShows([](Tfrmlog &form) {
        for (int i = 0; i < 5; ++i)
            EnterLogin(form, "ana", "certa");
    });
    EXPECT_EQ(dlglogin.Execute(nullptr), 15);
    EXPECT_EQ(record.dialogs.shown,
              QStringList({"Erro: Login ou senha inválida!",
                           "Erro: Muitas tentativas. Tente de novo em 11 segundos.",
                           "Erro: Muitas tentativas. Tente de novo em 11 segundos.",
                           "Erro: Login ou senha inválida!"}));
}

/// The centre logged in as code 7 ("Eu"), its presence page answered from a list.
class CentreList : public ::testing::Test {
protected:
    CentreList() {
        // Logged in as code 7 named "Eu", with the list enabled as after a real login.
        form.Session().SetUser(7, "Eu");
        form.lstuser->setEnabled(true);
    }

    /// One ping answered with these lines after the user's own.
    void Ping(const QString &lines) {
        // The user's own line comes first and is not listed; Items shows only the lines after it.
        presence = "7\tEu\t0\t0\r\n" + lines;
        // The ping runs at once through the session's ktlog, and the reply lambda below hands it
        // presence.
        form.Session().ktlog().Ping();
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < form.lstuser->count(); ++i)
            items.append(form.lstuser->item(i)->text());
        return items;
    }

    void Press(int row, Qt::Key key) {
        // Selecting first makes the key act on that row's entry.
        form.lstuser->setCurrentRow(row);
        QTest::keyClick(form.lstuser, key);
    }

    QString presence;
    bool serverDown = false;
    /// The replies to the next start steps, in order; once used up, each step is taken.
    QList<TPageReply> startReplies;
    CentreRecord record;
    // The lambda sees the form body of each post; serverDown fails every request, start posts use
    // queued replies first, and pings receive presence.
    TForm1 form{RecordingServices(record, kSite, [this](const QString &, const QString &body, int) {
        if (serverDown)
            return TPageReply{false, "Default.htm", "sem rede"};
        if (body.endsWith("act=start&") && !startReplies.isEmpty())
            return startReplies.takeFirst();
        // A ping after an invitation with a clock also asks for that class's ratings.
        return TPageReply{true, body.contains("&act=ping&") ? presence : QString(), {}};
    })};
};

TEST_F(CentreList, ArrivalsInvitationsAndDeparturesAreHeardAndTheSelectionKept) {
    // Lines are code, name, state and game code; the first filling only plays a clip per arrival.
    Ping("12\tAna\t0\t0\r\n13\tBia\t0\t0\r\n");
    EXPECT_EQ(Items(), QStringList({"Ana", "Bia"}));
    EXPECT_EQ(record.speech.lines, QStringList({"now ola.wav", "now ola.wav"}));
    // Bia's row is selected so the test can check the selection survives later pings.
    form.lstuser->setCurrentRow(1);

    record.speech.lines.clear();
    Ping("12\tAna\t0\t0\r\n13\tBia\t1\t40\r\n");
    // The same invitation pinged twice is announced once: a clip and then the inviter's text.
    Ping("12\tAna\t0\t0\r\n13\tBia\t1\t40\r\n");
    EXPECT_EQ(Items()[1], "Bia Convite de jogo, para aceitar pressione enter.");
    // Who invites is said after the clip, though the player is not on the item.
    EXPECT_EQ(record.speech.lines,
              QStringList(
                  {"now convite.wav", "text Bia Convite de jogo, para aceitar pressione enter."}));
    EXPECT_EQ(form.lstuser->currentRow(), 1);

    // An HTML reply empties the list, counting both players as departures in one sentence joined
    // by "e".
    Ping("<html>Erro</html>");
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_EQ(record.speech.lines.mid(2),
              QStringList({"now tchau.wav", "now tchau.wav", "text Ana e Bia saíram."}));
}

TEST_F(CentreList, TheNewTextOfTheItemThePlayerIsOnIsHandedToTheScreenReaderAfterItsClip) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Ping("12\tAna\t0\t0\r\n13\tBia\t0\t0\r\n");
    form.lstuser->setFocus();
    form.lstuser->setCurrentRow(1);
    record.speech.lines.clear();
    // The recorder now reports its clip as still sounding until sounding is cleared.
    record.speech.clipsLast = true;
    // Only Bia's state changes to an invitation; Ana's new game code with state 0 shows nothing
    // spoken for her.
    Ping("12\tAna\t0\t50\r\n13\tBia\t1\t40\r\n");
    // The words follow the clip once it has ended, not at the same moment.
    QTest::qWait(3 * TextAfterClips::kPollMs);
    EXPECT_EQ(record.speech.lines, QStringList({"now convite.wav"}));
    record.speech.sounding = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return record.speech.lines.size() == 2; }));
    EXPECT_EQ(record.speech.lines.value(1),
              "text Bia Convite de jogo, para aceitar pressione enter.");
}

TEST_F(CentreList, ArrivalsAreNamedAfterTheirClipsButNotTheListsFirstFilling) {
    Ping("12\tAna\t0\t0\r\n");
    EXPECT_EQ(record.speech.lines, QStringList({"now ola.wav"}));
    record.speech.lines.clear();
    // A later arrival plays its clip and then names the player with "entrou".
    Ping("12\tAna\t0\t0\r\n13\tBia\t0\t0\r\n");
    EXPECT_EQ(record.speech.lines, QStringList({"now ola.wav", "text Bia entrou."}));
    record.speech.lines.clear();
    // Told apart by their codes, wherever the server puts them in the list.
    Ping("14\tCaio\t0\t0\r\n12\tAna\t0\t0\r\n15\tDora\t0\t0\r\n13\tBia\t0\t0\r\n");
    // Two arrivals share one sentence with the plural "entraram".
    EXPECT_EQ(record.speech.lines.filter("text "), QStringList({"text Caio e Dora entraram."}));
    EXPECT_EQ(record.speech.lines.filter("now ola.wav").size(), 2);
    record.speech.lines.clear();
    // Who left is named too, before who came, and to the screen reader as well.
    Ping("12\tAna\t0\t0\r\n16\tEva\t0\t0\r\n");
    EXPECT_EQ(record.speech.lines.filter("text "),
              QStringList({"text Caio, Dora e Bia saíram. Eva entrou."}));
    EXPECT_EQ(record.speech.lines.filter("now tchau.wav").size(), 2);
}

TEST_F(CentreList, EnterOnAListThatWasEmptyAnswersTheFirstToArrive) {
    // The empty first filling leaves no current row, so the next Enter must pick the first arrival
    // itself.
    Ping("");
    form.lstuser->setFocus();
    Ping("12\tAna\t1\t40\r\n");
    // Cleared so only the posts caused by Enter are inspected; one of them carries Ana's game code
    // 40.
    record.posts.clear();
    QTest::keyClick(form.lstuser, Qt::Key_Return);
    EXPECT_FALSE(record.posts.filter("txtcod=40&").isEmpty())
        << record.posts.join(" | ").toStdString();
}

TEST_F(CentreList, AnInvitationTheServerRefusesIsSaid) {
    Ping("12\tAna\t0\t0\r\n");
    // With the server down the invitation post fails, and the failure is shown, spoken last, and
    // gives no sent clip.
    serverDown = true;
    Press(0, Qt::Key_Return);
    const QString failure = "O convite para Ana não foi enviado: o servidor não respondeu, ou "
                            "vocês dois ainda têm um convite ou uma partida em aberto.";
    EXPECT_EQ(record.dialogs.shown.filter("Convite: "), QStringList({"Convite: " + failure}));
    EXPECT_EQ(record.speech.lines.last(), "text " + failure);
    EXPECT_TRUE(record.speech.lines.filter("convite2.wav").isEmpty());
}

TEST_F(CentreList, AnEmptyListSaysThatNobodyIsOnLine) {
    EXPECT_EQ(AccessibleName(form.lstuser), "Lista dos usuários");
    Ping("");
    // The empty-list wording is added only after a ping returns nobody, and removed as soon as
    // someone arrives.
    EXPECT_EQ(AccessibleName(form.lstuser), "Lista dos usuários: nenhum jogador on-line");
    Ping("12\tAna\t0\t0\r\n");
    EXPECT_EQ(AccessibleName(form.lstuser), "Lista dos usuários");
}

TEST_F(CentreList, AnInvitationShowsWhatItWaitsForAtOnceAfterItsClip) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Ping("12\tAna\t0\t0\r\n");
    form.lstuser->setFocus();
    record.speech.lines.clear();
    record.posts.clear();
    record.speech.clipsLast = true;
    presence = "7\tEu\t0\t0\r\n12\tAna\t0\t50\r\n"; // what the server knows after it
    Press(0, Qt::Key_Return);
    // Inviting posts act=new and then pings at once with txtdesafios=1, so the item updates
    // without waiting for the next tick.
    EXPECT_EQ(record.posts,
              QStringList({"txtcod=7&txtcod2=12&act=new&", "txtcod=7&act=ping&txtdesafios=1&"}));
    EXPECT_EQ(Items(), QStringList({"Ana Aguarde a confirmação."}));
    // The sent clip plays first; the item's text follows only once it has ended.
    EXPECT_EQ(record.speech.lines, QStringList({"say 0 convite2.wav"}));
    record.speech.sounding = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return record.speech.lines.size() == 2; }));
    EXPECT_EQ(record.speech.lines.value(1), "text Ana Aguarde a confirmação.");
}

TEST_F(CentreList, AGameThatStartsNowIsNotAnnouncedByItsItemsText) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Ping("12\tAna\t0\t50\r\n");
    form.lstuser->setFocus();
    form.lstuser->setCurrentRow(0);
    record.speech.lines.clear();
    // State 2 means Ana accepted; the game launches and the item's changed text must not be spoken
    // over it.
    Ping("12\tAna\t2\t50\r\n");
    EXPECT_EQ(record.launches.size(), 1);
    EXPECT_TRUE(record.speech.lines.filter("text ").isEmpty())
        << record.speech.lines.join(" | ").toStdString();
}

TEST(CentreWindow, WithAScreenReaderTheItemReadAsTheFocusComesBackIsNotSaidAgain) {
    CentreRecord record;
    QString presence = "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n";
    CentreServices services =
        RecordingServices(record, kSite, [&](const QString &, const QString &body, int) {
            return TPageReply{true, body.contains("act=ping&") ? presence : QString(), {}};
        });
    // With a screen reader running, the item read as focus returns must not be spoken again.
    services.screenReaderRunning = true;
    TForm1 form(std::move(services));
    // Logged in with an empty name; launches are not checked here.
    form.Session().SetUser(7, QString());
    form.lstuser->setEnabled(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Session().ktlog().Ping();
    form.cmdmicro->setFocus();
    form.lstuser->setFocus(); // as when the invitation's clock list closes
    form.lstuser->setCurrentRow(0);
    record.speech.lines.clear();
    presence = "7\tEu\t0\t0\r\n12\tAna\t0\t50\r\n";
    form.Session().ktlog().Ping();
    EXPECT_EQ(form.lstuser->item(0)->text(), "Ana Aguarde a confirmação.");
    // The item changed while the focus was just returning, so nothing was spoken.
    EXPECT_TRUE(record.speech.lines.isEmpty()) << record.speech.lines.join(" | ").toStdString();

    // Later, a change of the item the player stays on is handed over.
    QTest::qWait(1100);
    presence = "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n";
    form.Session().ktlog().Ping();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !record.speech.lines.isEmpty(); }));
    EXPECT_EQ(record.speech.lines, QStringList({"text Ana"}));
}

TEST_F(CentreList, F10OpensTheMenusAndTheWindowComesBackWithAFocusedControl) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.focusWidget(), Qt::Key_F10);
    // Lets the menu bar take the activation the F10 key started.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.menuBar()->activeAction(), form.menuBar()->actions().constFirst());
    EXPECT_TRUE(form.menuBar()->hasFocus());
    // Escape closes the menu so the window regains its controls.
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);

    // A control that had the focus keeps it; a window left with none gives it to the list.
    Ping("12\tAna\t0\t0\r\n");
    // Two rounds: first with CIONTRA O MICRO focused, then with no focused control at all.
    for (QWidget *before :
         {static_cast<QWidget *>(form.cmdmicro), static_cast<QWidget *>(nullptr)}) {
        if (before)
            before->setFocus();
        else
            QApplication::focusWidget()->clearFocus();
        // Another window takes and then gives back activation, as switching windows would.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        // A remembered control keeps the focus; with none, the list receives it.
        EXPECT_EQ(QApplication::focusWidget(), before ? before : form.lstuser);
    }
    EXPECT_EQ(AccessibleName(form.PageControl1->findChild<QStackedWidget *>()), "Centro de jogos");
}

TEST_F(CentreList, EnterInvitesAcceptsOnceOrAnswersAnAcceptedGame) {
    // Ana is free, Bia invites (state 1, game 40), Caio accepted (state 2, game 41), Dora waits on
    // an invitation from this user (state 0, game 42).
    Ping("12\tAna\t0\t0\r\n13\tBia\t1\t40\r\n14\tCaio\t2\t41\r\n15\tDora\t0\t42\r\n");
    // The accepted game (state 2) starts here as player 0, once.
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "41", "7", "14", "Caio", "Eu"}}));
    // The accepted game posts txtcod2=4 on start; accepting posts txtcod2=1 and a second Enter on
    // a started game posts txtcod2=3.
    EXPECT_TRUE(record.posts.contains("txtcod=41&txtcod2=4&act=start&"));
    record.posts.clear();

    Press(0, Qt::Key_Return);
    EXPECT_EQ(record.posts,
              QStringList({"txtcod=7&txtcod2=12&act=new&", "txtcod=7&act=ping&txtdesafios=1&"}));
    EXPECT_EQ(record.speech.lines.last(), "say 0 convite2.wav");

    record.posts.clear();
    // Return and then keypad Enter on the same invitation accept it once: one start post and one
    // launch.
    Press(1, Qt::Key_Return);
    Press(1, Qt::Key_Enter);
    EXPECT_EQ(record.posts, QStringList({"txtcod=40&txtcod2=1&act=start&"}));
    // Launch arguments are side, game code, own code, partner code, partner name and own name,
    // with the time control appended when one is known.
    EXPECT_EQ(record.launches.last(), QStringList({"1", "40", "7", "13", "Bia", "Eu"}));
    EXPECT_EQ(record.launches.size(), 2);

    record.posts.clear();
    Press(2, Qt::Key_Return);
    EXPECT_EQ(record.posts, QStringList({"txtcod=41&txtcod2=3&act=start&"}));
    EXPECT_EQ(record.dialogs.shown, QStringList({"começa: começa"}));

    // Waiting for Dora's answer: Enter does nothing.
    record.posts.clear();
    // Dora has not answered yet, so Enter on her row sends nothing.
    Press(3, Qt::Key_Return);
    EXPECT_TRUE(record.posts.isEmpty());
}

TEST_F(CentreList, AnInvitationOffersTheTimeControlsAndRemembersTheChoice) {
    Ping("12\tAna\t0\t0\r\n");
    record.posts.clear();
    const QString list =
        "Sem relógio | 5 minutos | 10 minutos mais 5 segundos por jogada | "
        "15 minutos mais 10 segundos por jogada | 30 minutos | Personalizado: digitar o tempo";
    // Escape sends nothing.
    record.dialogs.choices = {-1};
    Press(0, Qt::Key_Return);
    // Lists are recorded as title, items joined by " | ", then the current item in brackets.
    EXPECT_EQ(record.dialogs.lists,
              QStringList({"Relógio da partida com Ana: " + list + " [Sem relógio]"}));
    EXPECT_TRUE(record.posts.isEmpty());
    EXPECT_NE(record.speech.lines.last(), "say 0 convite2.wav");

    record.dialogs.choices = {2};
    Press(0, Qt::Key_Return);
    // Choice 2 is 10 minutes plus 5 seconds, posted as 600+5 and stored under "relogio".
    EXPECT_EQ(record.posts.value(0), "txtcod=7&txtcod2=12&act=new&txtrelogio=600+5&");
    EXPECT_EQ(record.speech.lines.last(), "say 0 convite2.wav");
    EXPECT_EQ(record.settings.value("relogio"), "600+5");
    // The next invitation starts on the control chosen last.
    record.dialogs.choices = {-1};
    Press(0, Qt::Key_Return);
    EXPECT_TRUE(record.dialogs.lists.last().endsWith("[10 minutos mais 5 segundos por jogada]"));

    // Personalizado: a bad entry is said and sends nothing; a good one is kept on the list.
    record.posts.clear();
    // Personalizado twice: "sete" is refused with a message, then "7 3" becomes 420+3, as 7
    // minutes are 420 seconds.
    record.dialogs.choices = {5, 5};
    record.dialogs.typed = {"sete", "7 3"};
    Press(0, Qt::Key_Return);
    EXPECT_TRUE(record.posts.isEmpty());
    EXPECT_TRUE(record.dialogs.shown.last().startsWith("Relógio personalizado: Tempo inválido"));
    Press(0, Qt::Key_Return);
    EXPECT_EQ(record.posts.value(0), "txtcod=7&txtcod2=12&act=new&txtrelogio=420+3&");
    record.dialogs.choices = {-1};
    Press(0, Qt::Key_Return);
    // The custom control is inserted before Personalizado and becomes the current item of the next
    // list.
    EXPECT_TRUE(record.dialogs.lists.last().endsWith(
        "30 minutos | 7 minutos mais 3 segundos por jogada | Personalizado: digitar o tempo "
        "[7 minutos mais 3 segundos por jogada]"));
}

TEST(PlayerDialogs, TheListIsReadItemByItemEnterChoosesAndEscapeCloses) {
    QtPlayerDialogs dialogs;
    const QStringList items = {"Sem relógio", "5 minutos", "30 minutos"};
    for (const Qt::Key last : {Qt::Key_Return, Qt::Key_Escape}) {
        QStringList heard;
        // Once the list is up and focused: one step down, then Enter (or Escape).
        QTimer poll;
        poll.setInterval(5);
        // Waits until a modal box is up with a list holding focus, then moves down once and ends
        // with the given key.
        QObject::connect(&poll, &QTimer::timeout, [&poll, last] {
            auto *list = qobject_cast<QListWidget *>(QApplication::focusWidget());
            if (!QApplication::activeModalWidget() || !list)
                return;
            poll.stop();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, last);
        });
        poll.start();
        // The callback hears the starting item and then each new current one, so Down from 0 gives
        // "Sem relógio" and "5 minutos".
        const int chosen = dialogs.Choose(nullptr, "Relógio da partida com Ana", items, 0,
                                          [&heard](const QString &item) { heard.append(item); });
        // Return yields the current row, 1; Escape yields -1.
        EXPECT_EQ(chosen, last == Qt::Key_Return ? 1 : -1);
        EXPECT_EQ(heard, QStringList({"Sem relógio", "5 minutos"}));
    }
}

TEST(PlayerDialogs, EveryBoxIsNamedAndAQuestionStartsWhereAskedWithEscapeForNo) {
    QtPlayerDialogs dialogs;
    struct Seen {
        QString name;
        QStringList buttons;
        QString focused;
    };
    // Once the box is up: what a screen reader is given, then the key.
    const auto answerWith = [](Qt::Key key, Seen &seen) {
        // Created on the heap because answerWith returns before the box appears; deleteLater frees
        // it after its last firing.
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, key, &seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            seen.name = box->accessibleName();
            for (QAbstractButton *button : box->buttons())
                seen.buttons.append(button->text());
            // The default button is taken as the one the box starts on.
            seen.focused = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, key);
        });
        poll->start();
    };
    const struct {
        StartsOn startsOn;
        Qt::Key key;
        bool answer;
    } cases[] = {
        {StartsOn::No, Qt::Key_Return, false},
        {StartsOn::Yes, Qt::Key_Return, true},
        {StartsOn::Yes, Qt::Key_Escape, false},
    };
    for (const auto &c : cases) {
        Seen seen;
        answerWith(c.key, seen);
        EXPECT_EQ(
            dialogs.Confirm(nullptr, "Cancelar convite", "Cancelar o jogo com Ana?", c.startsOn),
            c.answer);
        EXPECT_EQ(seen.name, "Cancelar convite");
        EXPECT_EQ(seen.buttons, QStringList({"&Sim", "&Não"}));
        EXPECT_EQ(seen.focused, c.startsOn == StartsOn::No ? "&Não" : "&Sim");
    }
    Seen seen;
    answerWith(Qt::Key_Return, seen);
    // Inform boxes are named by their title as well.
    dialogs.Inform(nullptr, "Relógio", "Ana aceitou sem relógio.");
    EXPECT_EQ(seen.name, "Relógio");
}

TEST_F(CentreList, TheInvitedPlayerHearsTheTimeControlAndBothWindowsGetIt) {
    // An unreadable control is a game without a clock, with today's text.
    Ping("13\tBia\t1\t40\t600+5\r\n14\tCaio\t2\t41\t300+0\r\n15\tDora\t1\t42\tx\r\n");
    EXPECT_EQ(Items(),
              QStringList({"Bia Convite de jogo, 10 minutos mais 5 segundos por jogada, "
                           "para aceitar pressione enter.",
                           "Caio", "Dora Convite de jogo, para aceitar pressione enter."}));
    // Caio's accepted game launches with its control "300+0" appended.
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "41", "7", "14", "Caio", "Eu", "300+0"}}));
    record.posts.clear();
    Press(0, Qt::Key_Return);
    // Accepting repeats the control in the start post, and the window gets it too.
    EXPECT_EQ(record.posts, QStringList({"txtcod=40&txtcod2=1&act=start&txtrelogio=600+5&"}));
    EXPECT_EQ(record.launches.last(), QStringList({"1", "40", "7", "13", "Bia", "Eu", "600+5"}));
    Press(2, Qt::Key_Return);
    // Dora's unreadable control gives a launch with no clock argument.
    EXPECT_EQ(record.launches.last(), QStringList({"1", "42", "7", "15", "Dora", "Eu"}));
}

TEST_F(CentreList, ATimedInvitationAcceptedWithoutItsClockIsSaidToTheInviter) {
    Ping("12\tAna\t0\t0\r\n14\tCaio\t0\t0\r\n");
    record.dialogs.choices = {2, 0, 2, 0};
    Press(0, Qt::Key_Return);
    Press(1, Qt::Key_Return);
    record.dialogs.shown.clear();
    // Ana's acceptance does not repeat the clock (a peer that knows none); Caio's does.
    Ping("12\tAna\t2\t41\r\n14\tCaio\t2\t42\t600+5\r\n");
    ASSERT_EQ(record.launches.size(), 2);
    EXPECT_EQ(record.launches[0], QStringList({"0", "41", "7", "12", "Ana", "Eu"}));
    const QString told = "Ana aceitou sem relógio: a partida não terá relógio.";
    EXPECT_EQ(record.dialogs.shown, QStringList({"Relógio: " + told}));
    EXPECT_TRUE(record.speech.lines.contains("text " + told));
}

TEST_F(CentreList, AFailedAcceptanceOpensNoWindowIsSaidAndEnterTriesAgain) {
    Ping("13\tBia\t1\t40\r\n");
    // The first try fails with no reply, the second gets a 409; the third falls through to a
    // normal start.
    startReplies = {TPageReply{false, "Default.htm", "Connection closed without a reply"},
                    TPageReply{true, "", {}, 409, "not possible in the game's present state"}};
    const QString failure = "Não foi possível aceitar o convite de Bia: o servidor não respondeu "
                            "ou o convite não vale mais. Pressione Enter para tentar de novo.";
    Press(0, Qt::Key_Return);
    EXPECT_TRUE(record.launches.isEmpty());
    EXPECT_EQ(record.dialogs.shown, QStringList({"Convite: " + failure}));
    EXPECT_EQ(record.speech.lines.last(), "text " + failure);

    Press(0, Qt::Key_Return);
    // A 409 is not an acceptance: no window opens and a second failure box is shown.
    EXPECT_TRUE(record.launches.isEmpty()) << "a 409 is no acceptance";
    EXPECT_EQ(record.dialogs.shown.size(), 2);

    Press(0, Qt::Key_Return);
    EXPECT_EQ(record.launches, QList<QStringList>({{"1", "40", "7", "13", "Bia", "Eu"}}));
    // Each Enter posted a start; only the third succeeded.
    EXPECT_EQ(record.posts.filter("txtcod=40&txtcod2=1&act=start&").size(), 3);
    Press(0, Qt::Key_Return);
    EXPECT_EQ(record.launches.size(), 1) << "an accepted game starts once";
}

TEST_F(CentreList, AFailedStepFourStartsNoWindowAndTheNextPingTriesAgain) {
    // The first automatic start, step four, gets a 409; the next ping retries and launches.
    startReplies = {TPageReply{true, "", {}, 409}};
    Ping("14\tCaio\t2\t41\r\n");
    EXPECT_TRUE(record.launches.isEmpty());
    Ping("14\tCaio\t2\t41\r\n");
    EXPECT_EQ(record.launches, QList<QStringList>({{"0", "41", "7", "14", "Caio", "Eu"}}));
}

TEST_F(CentreList, AFailedPingStartsNoSecondWindow) {
    Ping("14\tCaio\t2\t41\r\n");
    serverDown = true;
    // Each tick pings with the server down; the failed pings must not start Caio's game again.
    record.tick();
    record.tick();
    EXPECT_EQ(record.launches.size(), 1);
    EXPECT_EQ(record.posts.filter("act=start&").size(), 1);
    // The list keeps its last known contents while pings fail.
    EXPECT_EQ(Items(), QStringList({"Caio"}));
}

TEST_F(CentreList, DeleteAsksBeforeCancellingAGame) {
    Ping("12\tAna\t0\t0\r\n13\tBia\t1\t40\r\n");
    record.posts.clear();
    // Ana has no game, so Delete asks nothing and sends nothing.
    Press(0, Qt::Key_Delete);
    EXPECT_TRUE(record.dialogs.shown.isEmpty());

    // The first question is answered no and the second yes, so only the second Delete posts
    // act=remove for game 40.
    record.dialogs.confirmations = {false, true};
    record.speech.lines.clear();
    Press(1, Qt::Key_Delete);
    Press(1, Qt::Key_Delete);
    EXPECT_EQ(record.dialogs.shown, QStringList(2, "Cancelar convite: Tem certeza de que deseja "
                                                   "cancelar o jogo com Bia?"));
    // With no screen reader to read the box, the question is said with its keys.
    EXPECT_EQ(record.speech.lines.filter("cancelar o jogo"),
              QStringList(2, "text Tem certeza de que deseja cancelar o jogo com Bia? Enter ou "
                             "Escape: não. Alt+S: sim."));
    EXPECT_EQ(record.posts, QStringList({"txtcod=40&act=remove&"}));
}

} // namespace

namespace {

TEST(CentreNews, AnotherVersionOpensTheDownloadPage) {
    LoopbackServer server([](QTcpSocket &connection, const QByteArray &request) {
        // Login answers "5\tAna", pings return the user's own line, and gameid.html returns
        // VER=2.0 with two message lines.
        QByteArray body = "5\tAna";
        if (request.contains("act=ping&"))
            body = "5\tAna\t0\t0\r\n";
        else if (request.startsWith("GET /xadrez/gameid.html"))
            body = "[XADREZ]\r\nVER=2.0\r\nMSGCount=1\r\nMSG0=Nova versão\r\nMSG1=Baixe já\r\n";
        LoopbackServer::ReplyAndClose(connection, HttpReply("200 OK", "", body));
    });
    CentreRecord record;
    TForm1 form(RecordingServices(record, server.Url("")));
    WhenLoginShows([](Tfrmlog &login) { EnterLogin(login, "ana", "1234"); });
    // Runs the connect action, whose login dialog is answered by the handler registered above.
    form.mnuconnectClick();
    // The differing version opens the download page under the server's address.
    EXPECT_EQ(record.opened, QStringList({server.Url("/downloads/download.asp?txtcod=9")}));
    // The messages are joined with newlines in the news box.
    EXPECT_EQ(form.txtpri->toPlainText(), "Nova versão\nBaixe já");
    // Heard once after the login, without tabbing to it.
    EXPECT_EQ(record.speech.lines.filter("Notícias"),
              QStringList({"text Notícias: Nova versão\nBaixe já"}));
    // After the login the title gains the user's name in parentheses.
    EXPECT_EQ(form.windowTitle(), "ZEBRUN - V1.0 (Ana)");
}

} // namespace
