// Puzzles in the game window, opened from the command line and worked by their keys.
#include "pagefetch.h"
#include "windowfixture.h"

#include <QAction>

TEST_F(WindowTest, APuzzleOpensFromTheCommandLineAndAnswersItsKeys) {
    Open({"0", "0", "--exercicios"});
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das "));
    const auto said = [this](const QString &start) {
        for (const QString &line : speech.lines)
            if (line.startsWith(start))
                return true;
        return false;
    };
    EXPECT_TRUE(said("text Vez das ")) << speech.lines.join('|').toStdString();
    speech.lines.clear();
    Press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Dica: a peça a jogar é ")));
    Press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Dica: ela vai para ")));
    Press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Vez das ")));
    Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Solução: ")));
    // The puzzle counts as failed in the record kept in the settings.
    EXPECT_TRUE(settings.value("exercicios.registro").endsWith(":0"));
    speech.lines.clear();
    Press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Recomeçando o exercício. Vez das ")));
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Vez das ")));
}

TEST_F(WindowTest, PuzzleKeysWithoutAPuzzleSayHowToOpenOne) {
    Open({"0", "0"});
    speech.lines.clear();
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(speech.lines.value(0),
              QString::fromUtf8("text Nenhum exercício aberto. Tecle Ctrl+N para o próximo "
                                "exercício."));
    ASSERT_TRUE(window->MenuItem(QString::fromUtf8("Próximo exercício")));
    ASSERT_TRUE(window->MenuItem(QString::fromUtf8("ataque duplo")));
    window->MenuItem(QString::fromUtf8("ataque duplo"))->trigger();
    EXPECT_EQ(speech.lines.last(), QString::fromUtf8("text Exercícios de ataque duplo."));
}

// A streak opens from its key and ends at the first hint, leaving the record alone.
TEST_F(WindowTest, AStreakStartsFromItsKey) {
    Open({"0", "0"});
    speech.lines.clear();
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Sequência: exercícios um atrás")));
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das "));
    Press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Sequência encerrada: nenhum "
                                                      "exercício resolvido.")));
    EXPECT_TRUE(settings.value("exercicios.registro").isEmpty());
}

// A logged-in player's puzzles, started by the centre with the player's code and session:
// the record is the server's, and an outcome it could not take is said and kept to send again.
TEST_F(WindowTest, ALoggedInPlayersPuzzleOutcomesGoToTheServerAndWaitWhenItIsAway) {
    SetPageSession(QStringLiteral("ficha"));
    struct ForgetSession {
        ~ForgetSession() { SetPageSession({}); }
    } forget;
    Open({"0", "0", "--exercicios", "--jogador=7"});
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das "));
    EXPECT_EQ(server.PostsTo("xadrez/exercicios.asp"), QStringList({"txtcod=7&act=ler&"}));
    // The solution asked for: the puzzle counts as failed, on the server.
    Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, QString::fromUtf8("text Solução: ")));
    const QStringList posts = server.PostsTo("xadrez/exercicios.asp");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_TRUE(posts[1].startsWith("txtcod=7&act=guardar&txtexercicio="));
    EXPECT_TRUE(posts[1].endsWith("&txtresolvido=0&"));
    EXPECT_TRUE(settings.value("exercicios.registro").isEmpty()) << "not this machine's record";

    // The next puzzle's outcome while the server is away.
    server.down = true;
    speech.lines.clear();
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das "));
    speech.lines.clear();
    Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(
        speech, QString::fromUtf8("text Não foi possível guardar o resultado do exercício no "
                                  "servidor. Ele fica guardado neste computador e será enviado "
                                  "de novo.")))
        << speech.lines.join(" / ").toStdString();
    EXPECT_TRUE(settings.value("exercicios.pendentes.7").endsWith(":0"));
}
