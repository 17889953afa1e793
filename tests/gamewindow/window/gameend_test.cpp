/*
 * Tests how the game window ends games: mate, draws by insufficient material, stalemate and
 * repetition, resigning and interrupting, and the words spoken when a draw or end command cannot
 * act. Tests read the outcome through GameOver, the lines in speech.lines (spoken words carry the
 * "text " prefix), the status bar message and the window title. Most tests turn autoplay off so
 * the computer cannot move between scripted moves. Others leave it on to check that the computer
 * stops once the game has ended. Confirmation dialogs are scripted through dialogs.confirmations;
 * when no answer is queued, the dialog counts as answered no.
 */
#include "windowfixture.h"

#include "chessboardview.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <functional>

// The rook goes from a1 to a8, and the king on g8 is shut in by its own pawns on f7, g7 and h7, so
// this is mate.
TEST_F(WindowTest, MateFromATestPositionEndsTheGame) {
    // White to move mates on the back rank.
    QFile file(QDir(home.path()).filePath("chess.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string position =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    file.write(QByteArray::fromStdString(position) + "\r\n");
    file.close();

    Open({"0", "0"});
    // Control+L loads the position written to chess.txt in the home directory, which the next
    // assertion confirms.
    Press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(window->xad.Position(), position);
    speech.lines.clear();
    window->xad.PlayMoveText("A1A8");
    EXPECT_EQ(speech.Said().last(), "mate.wav deitou.wav");
    // The wait gives the status bar time to show the message before it is read.
    QTest::qWait(10);
    EXPECT_TRUE(window->st->currentMessage().endsWith(" Mate!"));
    EXPECT_TRUE(window->GameOver());
    EXPECT_TRUE(window->windowTitle().contains("xeque-mate"));
    // Closing a window whose game is over says only the single clip checked below.
    speech.lines.clear();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(speech.lines, QStringList({"now cair.wav"}));
}

TEST_F(WindowTest, DrawOfferOutOfTurnWaits) {
    Open({"1", "0"});
    ASSERT_FALSE(window->xad.WhiteToMove() == window->xad.PlayBlack());
    // With White set to move, the draw offer comes out of turn. The window answers with a dialog
    // and does not act on the offer.
    window->xad.SetWhiteToMove(true);
    window->MenuItem("Sugerir empate...")->trigger();
    EXPECT_EQ(dialogs.shown, QStringList({"Aguarde: Aguarde sua vez para sugerir o empate!"}));
}

// Each case names the window's parameters, the menu item and the exact words spoken. Empty
// parameters stand for a window with no game. In every case the words are spoken once and no
// dialog appears.
TEST_F(WindowTest, DrawCommandsThatCannotActSayWhy) {
    const struct {
        QStringList parameters;
        const char *item;
        const char *words;
    } cases[] = {
        {{"0", "0"},
         "Sugerir empate...",
         "O computador não aceita propostas de empate: use Pedir empate, Control E, numa "
         "posição repetida três vezes ou após 50 lances sem captura nem movimento de peão"},
        {{}, "Sugerir empate...", "Não há partida em andamento para sugerir empate"},
        {{}, "Pedir empate", "Não há partida em andamento: não há empate a pedir"},
    };
    for (const auto &c : cases) {
        Open(c.parameters);
        // Autoplay is off so that no computer move is spoken between clearing speech and the
        // trigger.
        window->xad.SetAutoPlay(false);
        speech.lines.clear();
        dialogs.shown.clear();
        window->MenuItem(c.item)->trigger();
        EXPECT_EQ(speech.lines, QStringList({QStringLiteral("text ") + c.words}))
            << c.item << " " << c.parameters.join(' ').toStdString();
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

TEST_F(WindowTest, ResigningOrInterruptingAgainstTheComputerAsksThenEndsTheGameOnTheBoard) {
    const struct {
        const char *item;
        const char *question;
        const char *words;
        const char *state;
    } cases[] = {
        {"Abandonar a partida...", "Abandonar: Tem certeza de que deseja abandonar o jogo?",
         "Você abandonou a partida. As pretas venceram o jogo.", "você abandonou"},
        {"Interromper a partida...",
         "Interromper a partida: Tem certeza de que deseja interromper a partida?",
         "Você interrompeu a partida. Ninguém venceu.", "interrompida"},
    };
    for (const auto &c : cases) {
        // Each case opens a new window, since the previous one is closed at the end of the loop.
        Open({"0", "0"});
        // The position and record taken after the book reply are the ones that must still stand
        // once the game has ended.
        window->xad.PlayMoveText("E2E4"); // the book answers
        const std::string position = window->xad.Position();
        const QStringList record = window->xad.PartidaTexto();
        dialogs.shown.clear();
        dialogs.startedOn.clear();
        // "Não" keeps the game going.
        window->MenuItem(c.item)->trigger();
        EXPECT_FALSE(window->GameOver()) << c.item;
        dialogs.confirmations = {true};
        speech.lines.clear();
        window->MenuItem(c.item)->trigger();
        EXPECT_EQ(dialogs.shown, QStringList({c.question, c.question})) << c.item;
        // Both dialogs start on No, so Enter alone never ends the game.
        EXPECT_EQ(dialogs.startedOn, QList<StartsOn>({StartsOn::No, StartsOn::No})) << c.item;
        // The game ends in words and stays on the board, to be reviewed and saved.
        EXPECT_TRUE(window->GameOver()) << c.item;
        EXPECT_TRUE(window->isVisible()) << c.item;
        EXPECT_TRUE(speech.lines.contains(QStringLiteral("text ") + c.words))
            << speech.lines.join(" / ").toStdString();
        EXPECT_TRUE(window->windowTitle().contains(c.state)) << c.item;
        EXPECT_EQ(window->xad.Position(), position) << c.item;
        EXPECT_EQ(window->xad.PartidaTexto(), record) << c.item;
        EXPECT_TRUE(window->MenuItem("Revisar a partida")->isEnabled()) << c.item;
        // Asked again, nothing more is lost and nothing new starts.
        speech.lines.clear();
        // A third trigger only says the game is over: it shows no third dialog and leaves the
        // board unchanged.
        window->MenuItem(c.item)->trigger();
        EXPECT_EQ(speech.lines, QStringList({"text A partida já terminou"})) << c.item;
        EXPECT_EQ(dialogs.shown.size(), 2) << c.item;
        EXPECT_EQ(window->xad.Position(), position) << c.item;
        window->close();
    }
}

// Without a screen reader, the question and its keys are spoken through the speech output. With
// one, nothing is spoken, because the reader reads the box. The question goes unanswered, so the
// game continues in both passes.
TEST_F(WindowTest, AQuestionIsSaidWithItsKeysUnlessAScreenReaderReadsItsBox) {
    for (const bool screenReader : {false, true}) {
        SCOPED_TRACE(screenReader ? "with Orca" : "without a screen reader");
        screenReaderRunning = screenReader;
        Open({"0", "0"});
        window->xad.PlayMoveText("E2E4");
        speech.lines.clear();
        window->MenuItem("Abandonar a partida...")->trigger();
        const QStringList heard =
            screenReader ? QStringList()
                         : QStringList({"text Tem certeza de que deseja abandonar o jogo? Enter "
                                        "ou Escape: não. Alt+S: sim."});
        EXPECT_EQ(speech.lines, heard);
        EXPECT_FALSE(window->GameOver());
        window->close();
    }
}

TEST_F(WindowTest, WithoutAGameResigningAndInterruptingSayThatThereIsNone) {
    Open({});
    for (const char *item : {"Abandonar a partida...", "Interromper a partida..."}) {
        speech.lines.clear();
        window->MenuItem(item)->trigger();
        EXPECT_EQ(speech.lines.size(), 1) << item;
        EXPECT_TRUE(speech.lines.value(0).startsWith("text Não há partida em andamento")) << item;
        EXPECT_TRUE(window->isVisible()) << item;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// There are three cases. A null words entry marks a move that must not end the game. In the second
// case the knight takes the last rook, leaving king and knight against king. The third is a
// stalemate: a queen on g6 with the king on f6 against a king on h8.
TEST_F(WindowTest, EveryDrawThatEndsAGameIsSaidAndMarksItOver) {
    // Each position with the move that draws; then the words the player hears.
    const struct {
        const char *name;
        std::string position;
        const char *move;
        const char *words;
    } cases[] = {
        {"the last black piece taken", PositionWith({{A8, 'k'}, {B6, 'n'}, {C4, 'B'}, {H1, 'K'}}),
         "C4B5", nullptr},
        {"a knight takes the last rook", PositionWith({{A8, 'k'}, {D5, 'r'}, {C3, 'N'}, {H1, 'K'}}),
         "C3D5", "empate: nenhum lado pode dar mate"},
        {"stalemate", PositionWith({{H8, 'k'}, {F6, 'K'}, {G1, 'Q'}}), "G1G6",
         "empate por afogamento"},
    };
    for (const auto &c : cases) {
        Open({"0", "0"});
        window->xad.SetAutoPlay(false);
        window->xad.StartFromPosition(c.position, true);
        speech.lines.clear();
        window->xad.PlayMoveText(c.move);
        if (!c.words) {
            // Bishop to b5 takes nothing: the game goes on.
            EXPECT_FALSE(window->GameOver()) << c.name;
            continue;
        }
        EXPECT_TRUE(window->GameOver()) << c.name;
        EXPECT_TRUE(speech.lines.contains(QStringLiteral("text ") + c.words)) << c.name;
        EXPECT_FALSE(speech.lines.contains("say 0 cair.wav semopo.wav")) << c.name;
        QTest::qWait(10);
        // The same words must end the status bar message and also appear in the window title.
        EXPECT_TRUE(window->st->currentMessage().endsWith(c.words)) << c.name;
        EXPECT_TRUE(window->windowTitle().contains(c.words)) << c.name;
        window->close();
    }
}

// Once the bishop takes the knight on b5, only king and bishop remain against a lone king. The
// game ends, and after 300 ms the position is unchanged and the engine is not searching.
TEST_F(WindowTest, KingAndBishopAgainstKingStopsTheComputer) {
    Open({"0", "0"});
    ASSERT_FALSE(window->xad.PlayBlack());
    // The computer plays black; once the bishop takes the last knight nothing can mate, and
    // the computer moves no more.
    window->xad.StartFromPosition(PositionWith({{A8, 'k'}, {B5, 'n'}, {C4, 'B'}, {H1, 'K'}}), true);
    speech.lines.clear();
    window->xad.PlayMoveText("C4B5");
    EXPECT_TRUE(window->GameOver());
    EXPECT_TRUE(speech.lines.contains("text empate: nenhum lado pode dar mate"));
    const std::string after = window->xad.Position();
    QTest::qWait(300);
    EXPECT_EQ(window->xad.Position(), after);
    EXPECT_FALSE(window->xad.Thinking());
}

// Control+E is refused before any repetition. Each knight round trip returns to the starting
// position, so after eight moves it has occurred three times (start, after move 4, after move 8).
// The window then says a claim is possible but goes on until Control+E ends the game as
// ThreefoldRepetition.
TEST_F(WindowTest, ARepeatedPositionIsClaimedWithControlE) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(TChessBrd::InitialPosition, true);
    speech.lines.clear();
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(window->GameOver());
    EXPECT_TRUE(speech.lines.constLast().startsWith("text Ainda não há empate a pedir"))
        << speech.lines.join('|').toStdString();
    for (const char *move : {"G1F3", "G8F6", "F3G1", "F6G8", "G1F3", "G8F6", "F3G1", "F6G8"})
        window->xad.PlayMoveText(move);
    EXPECT_TRUE(speech.lines.contains(
        "text posição repetida três vezes: você pode pedir o empate com Control E"));
    EXPECT_FALSE(window->GameOver());
    speech.lines.clear();
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(window->GameOver());
    EXPECT_EQ(speech.lines, QStringList({"text empate por repetição"}));
    EXPECT_EQ(window->xad.GameDrawReason(), DrawReason::ThreefoldRepetition);
    // The board is not frozen: a move can still be made on it.
    EXPECT_TRUE(window->xad.IsLegalMove(E2, E4));
}

// For each way of starting again (reloading with Control+L, or opening salvo.xad, saved before any
// move), the test first plays a mate. It then moves the fixture's clock on 5000 and starts again.
// Title, status bar, Memo1 and the last-move marks must all be cleared, and the move timer must
// restart at the new now.
TEST_F(WindowTest, ANewPositionOrAFileClearsWhatTheWindowShowedOfTheLastGame) {
    const std::string mate =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    WriteFile(QDir(home.path()).filePath("chess.txt"), QByteArray::fromStdString(mate) + "\r\n");
    const QString saved = QDir(home.path()).filePath("salvo.xad");

    Open({"0", "0"});
    dialogs.fileNames = {saved};
    // Saved before any move, so opening this file gives a fresh game in the starting position.
    window->MenuItem("Salvar...")->trigger(); // a game before its first move
    const std::function<void()> starts[] = {
        [&] { Press(Qt::Key_L, Qt::ControlModifier); },
        [&] {
            dialogs.fileNames = {saved};
            window->MenuItem("Abrir...")->trigger();
        },
    };
    for (const auto &start : starts) {
        // Each round first reloads the mate position from chess.txt, so that A1A8 mates again.
        Press(Qt::Key_L, Qt::ControlModifier);
        window->xad.PlayMoveText("A1A8");
        QTest::qWait(10);
        ASSERT_TRUE(window->windowTitle().contains("xeque-mate"));
        ASSERT_FALSE(window->st->currentMessage().isEmpty());
        ASSERT_FALSE(window->Memo1->toPlainText().isEmpty());
        ASSERT_EQ(window->view->LastMoveFrom(), A1);
        ASSERT_EQ(window->view->LastMoveTo(), A8);

        now += 5000;
        start();
        QTest::qWait(10);
        EXPECT_EQ(window->windowTitle(), "Zidodi - você joga com as brancas, vez das brancas");
        EXPECT_TRUE(window->st->currentMessage().isEmpty());
        EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(window->view->LastMoveFrom(), None);
        EXPECT_EQ(window->view->LastMoveTo(), None);
        EXPECT_EQ(window->session.MoveStartTick(), now);
    }
}

// After E2E4 the position P has occurred once. Each full knight cycle returns to P: cycles 0 to 2
// bring it to four occurrences. Cycle 3 leaves out F3G1, so the move at the end is the fifth
// occurrence. Autoplay is switched on just before that move, so a computer that ignored the draw
// would answer for Black.
TEST_F(WindowTest, AFifthRepetitionEndsTheGameAndStopsTheComputer) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    // After 1.e4 each cycle of knight moves brings that position back.
    window->xad.PlayMoveText("E2E4");
    for (int cycle = 0; cycle < 4; ++cycle)
        for (const char *move : {"G8F6", "G1F3", "F6G8", "F3G1"})
            if (cycle < 3 || std::string(move) != "F3G1")
                window->xad.PlayMoveText(move);
    EXPECT_FALSE(window->GameOver());
    window->xad.SetAutoPlay(true);
    speech.lines.clear();
    window->xad.PlayMoveText("F3G1"); // the position after 1.e4 for the fifth time
    EXPECT_TRUE(speech.lines.contains("text empate por repetição"));
    EXPECT_TRUE(window->GameOver());
    QTest::qWait(300);
    // The computer, which plays black, does not answer.
    EXPECT_FALSE(window->xad.WhiteToMove());
    EXPECT_FALSE(window->xad.Thinking());
    EXPECT_TRUE(window->windowTitle().endsWith(", empate por repetição"));
    // Nor is the board frozen.
    EXPECT_TRUE(window->xad.IsLegalMove(E7, E5));
}
