// "Revisar a partida" in the game window: the analysis runs while the window goes on, then
// the player's mistakes are walked with keys on a board of the review's own, and Esc returns
// to the game as it was.
#include "chessboardview.h"
#include "onlinewindow.h"
#include "reviewgame.h"
#include "spokenwords.h"
#include "strengthlevels.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <functional>

namespace {

/// A program that starts the fake engine on the fixed game's script.
QString ScriptedEngine(const QTemporaryDir &dir) {
    QFile script(dir.filePath("script.txt"));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(BlackburneShillingScript().c_str());
    script.close();
    const QString program = dir.filePath("engine.sh");
    QFile wrapper(program);
    EXPECT_TRUE(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(QStringLiteral("#!/bin/sh\nexec '%1' script '%2'\n")
                      .arg(FAKE_UCI, script.fileName())
                      .toUtf8());
    wrapper.close();
    wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

/// How the drawn board shows one square now.
QImage DrawnSquare(ChessBoardView &view, Square sq) {
    const int side = view.SizeOfSquare();
    return view.grab(QRect(view.SquareOrigin(sq), QSize(side, side))).toImage();
}

/// Plays the fixed game on the window's board, both sides, with no computer answering.
void PlayFixedGame(Tfrmchessdialog &window) {
    window.xad.SetAutoPlay(false);
    for (const ReviewedMove &played : BlackburneShillingGame().moves)
        window.xad.PlayMoveText(SquareName(played.move.from) + SquareName(played.move.to));
}

} // namespace

TEST_F(WindowTest, TheReviewWalksThePlayersMistakesAndReturnsToTheGame) {
    QTemporaryDir dir;
    strongEngine = ScriptedEngine(dir);
    Open({"0", "0"});
    PlayFixedGame(*window);
    ASSERT_TRUE(window->GameOver());
    const BoardState game = window->xad.State();
    speech.lines.clear();

    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.value(0), "text Analisando a partida...");
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    EXPECT_TRUE(speech.lines.last().startsWith("text Análise pronta: dois erros seus. Control "))
        << speech.lines.last().toStdString();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *said; ///< the last line said
    } steps[] = {
        {Qt::Key_Up, Qt::ControlModifier,
         "text Ouça antes um erro com Control seta para a direita"},
        {Qt::Key_Right, Qt::ControlModifier,
         "text Lance 4: você jogou cavalo de F3 toma peão em E5; melhor era cavalo de F3 toma "
         "cavalo em D4; você perdeu cerca de um peão"},
        {Qt::Key_Right, Qt::ControlModifier,
         "text Lance 5: você jogou cavalo de E5 toma peão em F7; melhor era bispo de C4 toma "
         "peão em F7; você perdeu cerca de seis peões"},
        {Qt::Key_Right, Qt::ControlModifier, "text Não há mais erros"},
        {Qt::Key_Left, Qt::ControlModifier,
         "text Lance 4: você jogou cavalo de F3 toma peão em E5; melhor era cavalo de F3 toma "
         "cavalo em D4; você perdeu cerca de um peão"},
        {Qt::Key_Left, Qt::ControlModifier, "text Não há erro antes deste"},
        // The position before the mistake, on the spoken board: Black's queen is home again.
        {Qt::Key_Up, Qt::ControlModifier, "text Posição antes do lance 4, vez das brancas"},
        {Qt::Key_D, Qt::ShiftModifier, "say 1 dp.wav D8.wav "},
        // The better line, move by move.
        {Qt::Key_Down, Qt::ControlModifier, "text Melhor: cavalo de F3 toma cavalo em D4"},
        {Qt::Key_Down, Qt::ControlModifier, "text peão de E5 toma cavalo em D4"},
        {Qt::Key_Down, Qt::ControlModifier, "text roque pequeno"},
        {Qt::Key_Down, Qt::ControlModifier, "text Fim da melhor sequência"},
        {Qt::Key_C, Qt::NoModifier, "say 1 cb.wav B1.wav "},
        {Qt::Key_Space, Qt::NoModifier, "text Na revisão não se joga; Esc volta à partida"},
        {Qt::Key_Escape, Qt::NoModifier, "text De volta à partida"},
        // The game as it was: Black's queen gave the mate from E4.
        {Qt::Key_D, Qt::ShiftModifier, "say 1 dp.wav E4.wav "},
    };
    for (const auto &step : steps) {
        Press(step.key, step.modifiers);
        EXPECT_EQ(speech.lines.last(), step.said) << step.said;
    }
    EXPECT_EQ(window->xad.State().position, game.position);
    EXPECT_EQ(window->xad.PartidaTexto().size(), 7);
}

TEST_F(WindowTest, TheReviewsCursorIsSaidOnceWhenTheScreenReaderSaysIt) {
    QTemporaryDir dir;
    strongEngine = ScriptedEngine(dir);
    Open({"0", "0"});
    PlayFixedGame(*window);
    window->MenuItem("Leitor de tela")->trigger();
    ASSERT_TRUE(window->xad.ScreenReaderSaysCursor());
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    Press(Qt::Key_Right, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    // The screen reader reads the square the cursor reaches; no clip says it again.
    speech.lines.clear();
    Press(Qt::Key_Down);
    EXPECT_TRUE(speech.lines.isEmpty()) << speech.lines.join(" / ").toStdString();
    // Without the screen reader, the clips say it.
    window->MenuItem("Leitor de tela")->trigger();
    Press(Qt::Key_Up);
    EXPECT_EQ(speech.lines.size(), 1);
    EXPECT_TRUE(speech.lines.value(0).startsWith("say 1 "))
        << speech.lines.join(" / ").toStdString();
}

TEST_F(WindowTest, TheDrawnBoardShowsTheReviewsPositionUntilEsc) {
    QTemporaryDir dir;
    strongEngine = ScriptedEngine(dir);
    Open({"0", "0"});
    PlayFixedGame(*window);
    ChessBoardView &view = *window->view;
    // At the end of the game Black's queen stands on E4 and D8 is empty.
    const QImage gameD8 = DrawnSquare(view, D8), gameE4 = DrawnSquare(view, E4);
    const Square lastFrom = view.LastMoveFrom(), lastTo = view.LastMoveTo();
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    Press(Qt::Key_Right, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    // Before the fourth move the queen is home and E4 holds White's pawn.
    EXPECT_NE(DrawnSquare(view, D8), gameD8);
    EXPECT_NE(DrawnSquare(view, E4), gameE4);
    EXPECT_EQ(view.LastMoveFrom(), None);
    // The better line's move is marked as it is played.
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(view.LastMoveFrom(), F3);
    EXPECT_EQ(view.LastMoveTo(), D4);
    // A piece pressed with the mouse is not moved on the review's board.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.SquareOrigin(E5) + QPoint(5, 5));
    EXPECT_EQ(speech.lines.last(), "text Na revisão não se joga; Esc volta à partida");

    Press(Qt::Key_Escape);
    EXPECT_EQ(DrawnSquare(view, D8), gameD8);
    EXPECT_EQ(DrawnSquare(view, E4), gameE4);
    EXPECT_EQ(view.LastMoveFrom(), lastFrom);
    EXPECT_EQ(view.LastMoveTo(), lastTo);
    EXPECT_EQ(view.CursorSquare(), static_cast<Square>(window->xad.RealPosition()));
}

TEST_F(WindowTest, AReviewWithAFailingEngineSaysSoOnceAndUsesOurOwn) {
    strongEngine = QStringLiteral("/nonexistent/stockfish");
    reviewBudget = std::chrono::milliseconds(1500);
    Open({"0", "0"});
    PlayFixedGame(*window);
    speech.lines.clear();
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The window answers while the analysis runs.
    Press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(speech.lines.last().startsWith("text Ainda analisando a partida: "))
        << speech.lines.last().toStdString();
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    EXPECT_EQ(speech.lines.count("text o motor externo não pôde ser iniciado; a revisão "
                                 "continua com o próprio motor"),
              1)
        << speech.lines.join('|').toStdString();
}

// Debian's Stockfish itself, when installed, judges the fixed game: it finds the knight that
// took on f7 and says nothing of a failure.
TEST_F(WindowTest, TheInstalledStockfishReviewsTheFixedGame) {
    strongEngine = StrengthLevels::InstalledEngine();
    if (strongEngine.isEmpty())
        GTEST_SKIP() << "Debian's stockfish is not installed";
    reviewBudget = std::chrono::milliseconds(3000);
    Open({"0", "0"});
    PlayFixedGame(*window);
    speech.lines.clear();
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    for (int said = 0; said < 10 && speech.lines.last() != "text Não há mais erros"; ++said)
        Press(Qt::Key_Right, Qt::ControlModifier);
    const QString all = speech.lines.join('|');
    EXPECT_TRUE(all.contains("text Lance 5: você jogou cavalo de E5 toma peão em F7; melhor era "))
        << all.toStdString();
    EXPECT_FALSE(all.contains("motor externo")) << all.toStdString();
    Press(Qt::Key_Escape);
    EXPECT_EQ(speech.lines.last(), "text De volta à partida");
}

// Whatever starts a game, or puts the game's clocks on, ends a review first: the keys and
// the spoken board are the game's again, and the new game is on the game's board.
TEST_F(WindowTest, StartingAGameOrItsClockEndsTheReview) {
    const std::string loaded =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    QFile file(QDir(home.path()).filePath("chess.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(loaded) + "\r\n");
    file.close();
    const struct {
        const char *name;
        std::function<void(Tfrmchessdialog &)> start;
        std::string position; ///< the game's board afterwards; empty: the game played
    } cases[] = {
        {"clock", [](Tfrmchessdialog &w) { w.MenuItem("5 minutos")->trigger(); }, {}},
        {"test position", [this](Tfrmchessdialog &) { Press(Qt::Key_L, Qt::ControlModifier); },
         loaded},
        {"pasted position",
         [](Tfrmchessdialog &w) {
             QGuiApplication::clipboard()->setText("6k1/5ppp/8/8/8/8/8/R6K w - - 0 1");
             w.MenuItem("Colar posição (FEN)")->trigger();
         },
         loaded},
    };
    // A game without a clock, both sides played by hand, under review.
    const auto reviewGameUnderWay = [this] {
        settings["relogio"] = "";
        Open({"0", "0"});
        window->xad.SetAutoPlay(false);
        window->xad.PlayMoveText("E2E4");
        window->xad.PlayMoveText("E7E5");
        Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    };
    for (const auto &c : cases) {
        reviewGameUnderWay();
        ASSERT_EQ(speech.lines.last(), "text Analisando a partida...") << c.name;
        const std::string played = window->xad.Position();

        c.start(*window);
        EXPECT_EQ(window->xad.Position(), c.position.empty() ? played : c.position) << c.name;
        // No review's key answers any more.
        speech.lines.clear();
        Press(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_TRUE(speech.lines.isEmpty()) << c.name << speech.lines.join('|').toStdString();
    }
    // The game now runs under its clock: it is reviewed once it ends.
    reviewGameUnderWay();
    window->MenuItem("5 minutos")->trigger();
    EXPECT_TRUE(speech.lines.contains("text Análise cancelada; de volta à partida"));
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text A partida com relógio pode ser revisada quando terminar");
}

TEST_F(WindowTest, NoReviewBeforeTheFirstOwnMove) {
    Open({"0", "0"});
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text Ainda não há lances seus para revisar");
    // The review's keys are nothing without a review.
    Press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(speech.lines.last(), "text Ainda não há lances seus para revisar");
}

TEST_F(OnlineWindow, AnOnlineGameIsReviewedOnlyOnceItHasEnded) {
    OpenOnline(0);
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(),
              "text A partida pela internet pode ser revisada quando terminar");
}

// After the review, the game's one big mistake (5.Nxf7, six pawns) comes back as a puzzle:
// Black's move before it, then the bishop's capture is the answer. The small one at move 4
// does not.
TEST_F(WindowTest, TheGamesBigMistakeIsTriedAgainAsAPuzzle) {
    QTemporaryDir dir;
    strongEngine = ScriptedEngine(dir);
    Open({"0", "0"});
    PlayFixedGame(*window);
    speech.lines.clear();
    Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(speech.lines.last().startsWith("text Revise antes a partida com Ctrl+Shift+R"))
        << speech.lines.last().toStdString();
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
    EXPECT_TRUE(speech.lines.last().endsWith(
        "Ctrl+Shift+A: tentar de novo os erros graves, como exercícios."))
        << speech.lines.last().toStdString();
    speech.lines.clear();
    Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Erro 1 de 1, do lance 5 da partida."));
    ASSERT_TRUE(WaitForSaid(speech, "text Vez das brancas."));
    const QString all = speech.lines.join('|');
    EXPECT_TRUE(all.contains("text Aprender com os erros: um erro grave.")) << all.toStdString();
    EXPECT_TRUE(all.contains("Último lance das pretas: dama preta de D8 até G5."))
        << all.toStdString();
    window->xad.PlayMoveText("C4F7");
    ASSERT_TRUE(WaitForSaid(speech, "text Certo! Exercício resolvido."));
    // The player's own mistakes leave the puzzle rating alone.
    EXPECT_TRUE(settings.value("exercicios.registro").isEmpty());
    Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Esse foi o último erro grave da partida."));
}

// The mistakes of a game still being played become puzzles only when the player agrees to
// leave the game, in the question that interrupting it asks; "Não" leaves the review open.
TEST_F(WindowTest, AGameStillPlayedGivesUpTheBoardToItsMistakesOnlyWhenThePlayerAgrees) {
    QTemporaryDir dir;
    strongEngine = ScriptedEngine(dir);
    for (const bool agreed : {false, true}) {
        Open({"0", "0"});
        // The fixed game without Black's mating move: the game goes on.
        window->xad.SetAutoPlay(false);
        const std::vector<ReviewedMove> &moves = BlackburneShillingGame().moves;
        for (std::size_t i = 0; i + 1 < moves.size(); ++i)
            window->xad.PlayMoveText(SquareName(moves[i].move.from) + SquareName(moves[i].move.to));
        ASSERT_FALSE(window->GameOver());
        const QStringList game = window->xad.PartidaTexto();
        speech.lines.clear();
        Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(WaitForSaid(speech, "text Análise pronta: "));
        dialogs.shown.clear();
        dialogs.confirmations = {agreed};
        speech.lines.clear();
        Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(dialogs.shown,
                  QStringList({"Interromper a partida: Tem certeza de que deseja interromper a "
                               "partida?"}))
            << agreed;
        if (agreed) {
            EXPECT_TRUE(WaitForSaid(speech, "text Erro 1 de 1, do lance 5 da partida."));
        } else {
            EXPECT_TRUE(speech.lines.filter("Erro 1 de 1").isEmpty())
                << speech.lines.join('|').toStdString();
            // Still in the review, whose Esc goes back to the game as it was.
            Press(Qt::Key_Escape);
            EXPECT_EQ(window->xad.PartidaTexto(), game);
            EXPECT_FALSE(window->GameOver());
        }
    }
}
