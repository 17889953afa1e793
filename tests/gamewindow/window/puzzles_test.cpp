// Puzzles in the game window, opened from the command line and worked by their keys.
#include "pagefetch.h"
#include "spokenwords.h"
#include "windowfixture.h"

#include <QAction>
#include <functional>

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

// A puzzle takes the board: an unfinished game against the computer is lost only when the
// player says so, in the question that interrupting the game asks; Enter answers "Não".
TEST_F(WindowTest, APuzzleReplacesAnUnfinishedGameOnlyWhenThePlayerAgrees) {
    const QString question = QString::fromUtf8(
        "Interromper a partida: Tem certeza de que deseja interromper a partida?");
    const struct {
        const char *item;
        bool answer;
    } cases[] = {
        {"Próximo exercício", false},
        {"Próximo exercício", true},
        {"Sequência", false},
        {"Sequência", true},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.item) + (c.answer ? " Sim" : " Não");
        Open({"0", "0"});
        window->xad.PlayMoveText("E2E4"); // the book answers at once
        const QStringList game = window->xad.PartidaTexto();
        ASSERT_EQ(game.size(), 1) << what;
        dialogs.shown.clear();
        dialogs.startedOn.clear();
        dialogs.confirmations = {c.answer};
        speech.lines.clear();
        window->MenuItem(QString::fromUtf8(c.item))->trigger();
        EXPECT_EQ(dialogs.shown, QStringList({question})) << what;
        EXPECT_EQ(dialogs.startedOn, QList<StartsOn>({StartsOn::No})) << what;
        if (c.answer) {
            EXPECT_TRUE(WaitForSaid(speech, "text Vez das ")) << what;
        } else {
            QTest::qWait(10);
            EXPECT_EQ(window->xad.PartidaTexto(), game) << what;
            EXPECT_FALSE(window->GameOver()) << what;
            EXPECT_TRUE(speech.lines.filter("Vez das").isEmpty()) << what;
        }
    }
}

// Nothing is lost, and nothing asked, when the game has no move yet, has ended, or is itself a
// puzzle.
TEST_F(WindowTest, APuzzleTakesTheBoardWithoutAQuestionWhenNoGameIsLost) {
    const struct {
        const char *state;
        std::function<void(Tfrmchessdialog &)> make;
    } cases[] = {
        {"no move yet", [](Tfrmchessdialog &) {}},
        {"a game ended",
         [this](Tfrmchessdialog &w) {
             w.xad.PlayMoveText("E2E4");
             dialogs.confirmations = {true};
             w.MenuItem("Interromper a partida...")->trigger();
             ASSERT_TRUE(w.GameOver());
         }},
        {"a puzzle",
         [](Tfrmchessdialog &w) {
             w.MenuItem(QString::fromUtf8("Próximo exercício"))->trigger();
             // A move of the player's in the puzzle, right or wrong, is no game to keep.
             const QStringList before = w.xad.PartidaTexto();
             for (int from = A8; from <= H1 && w.xad.PartidaTexto() == before; ++from)
                 for (int to = A8; to <= H1; ++to)
                     if (w.xad.IsLegalMove(from, to)) {
                         w.xad.PlayMoveText(SquareName(from) + SquareName(to));
                         break;
                     }
             ASSERT_NE(w.xad.PartidaTexto(), before);
         }},
    };
    for (const auto &c : cases) {
        Open({"0", "0"});
        c.make(*window);
        dialogs.shown.clear();
        speech.lines.clear();
        window->MenuItem(QString::fromUtf8("Próximo exercício"))->trigger();
        EXPECT_TRUE(WaitForSaid(speech, "text Vez das ")) << c.state;
        EXPECT_TRUE(dialogs.shown.isEmpty())
            << c.state << ": " << dialogs.shown.join('|').toStdString();
    }
}
