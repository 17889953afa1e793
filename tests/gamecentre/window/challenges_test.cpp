// Open challenges in the centre's window, walked by keys: a challenge that appears is listed
// and said; "Novo desafio" asks the clock and the rating as an invitation does; "Retirar
// desafio" withdraws it; Enter on a listed challenge accepts it and starts the game window.
#include "centrefakes.h"
#include "form1.h"

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSite = "http://127.0.0.1:1";

class ChallengesWindow : public ::testing::Test {
protected:
    ChallengesWindow() {
        form.Session().SetUser(7, "Eu");
        emit form.Session().LoggedIn();
    }

    void Ping(const QString &lines) {
        presence = "7\tEu\t0\t0\r\n" + lines;
        form.Session().ktlog().Ping();
    }

    QString presence;
    CentreRecord record;
    TForm1 form{
        RecordingServices(record, kSite, [this](const QString &url, const QString &body, int) {
            if (url.endsWith("/xadrez/desafios.asp"))
                return TPageReply{true,
                                  body.contains("act=aceitar&")
                                      ? QString("DESAFIO\t31\t12\tAna\t600+5\t1\t80\t1\r\n")
                                      : QString("OK"),
                                  {},
                                  200};
            return TPageReply{true, body.contains("act=ping&") ? presence : QString(), {}, 200};
        })};
};

TEST_F(ChallengesWindow, AChallengeIsListedSaidPostedWithdrawnAndAcceptedByKeys) {
    EXPECT_EQ(form.mnunovodesafio->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(form.mnuretirardesafio->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(form.mnudesafios->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(form.lstdesafios->accessibleName(), "Desafios abertos: nenhum");
    EXPECT_EQ(form.cmdexercicios->nextInFocusChain(), form.lstdesafios);

    const QString words =
        "Ana: Procuro adversário: 10 minutos mais 5 segundos por jogada, valendo rating";
    record.speech.lines.clear();
    Ping("12\tAna\t0\t0\r\nDESAFIO\t31\t12\tAna\t600+5\t1\t0\t0\r\n");
    ASSERT_EQ(form.lstdesafios->count(), 1);
    EXPECT_EQ(form.lstdesafios->item(0)->text(), words);
    EXPECT_EQ(form.lstdesafios->accessibleName(), "Desafios abertos");
    EXPECT_TRUE(record.speech.lines.join("\n").contains(words + "."))
        << record.speech.lines.join("\n").toStdString();
    record.speech.lines.clear();
    Ping("12\tAna\t0\t0\r\nDESAFIO\t31\t12\tAna\t600+5\t1\t0\t0\r\n");
    EXPECT_FALSE(record.speech.lines.join("\n").contains(words)) << "said once";

    // Ctrl+D: the clock, then the rating, as for an invitation.
    record.posts.clear();
    record.dialogs.choices = {2, 1};
    form.mnunovodesafio->trigger();
    EXPECT_TRUE(record.dialogs.lists.value(0).startsWith("Relógio do desafio: "));
    EXPECT_EQ(record.dialogs.lists.value(1), "Desafio: Amistosa | Valendo rating [Amistosa]");
    EXPECT_EQ(record.posts.value(0), "txtcod=7&act=novo&txtrelogio=600+5&txtrating=1&");

    // Ctrl+R withdraws it.
    record.posts.clear();
    form.mnuretirardesafio->trigger();
    EXPECT_EQ(record.posts.value(0), "txtcod=7&act=retirar&");

    // Ctrl+L goes to the list; Enter accepts Ana's, and the window starts with black.
    form.mnudesafios->trigger();
    EXPECT_EQ(form.lstdesafios->currentRow(), 0);
    record.posts.clear();
    QTest::keyClick(form.lstdesafios, Qt::Key_Return);
    EXPECT_EQ(record.posts.value(0), "txtcod=7&act=aceitar&txtdesafio=31&");
    EXPECT_EQ(record.launches, QList<QStringList>({{"1", "80", "7", "12", "Ana", "Eu", "600+5"}}));
}

} // namespace
