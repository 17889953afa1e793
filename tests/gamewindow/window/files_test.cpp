/*
 * Tests the game window's file commands: saving a game, saving only the board, and opening game
 * files, including files that cannot be written or read. Each test opens a window with Open, fires
 * menu actions by their captions, and scripts the file dialog by filling dialogs.fileNames before
 * each trigger; when no name is queued the dialog counts as cancelled and nothing is saved. Every
 * message box the window shows is collected in dialogs.shown, so the tests count reported errors
 * through it. Files are written under the fixture's home directory, and each test checks both the
 * window's state (gameFileName, position, record, side to move) and the bytes left on disk.
 */
#include "windowfixture.h"

#include "gametextfile.h"
#include "promotionlist.h"

#include <QAction>
#include <QFile>
#include <QTimer>

// Only the first save asks for a name. Once gameFileName is set, later saves reuse it without a
// dialog, and opening that file gives back the saved position, record and side to move.
TEST_F(WindowTest, SaveAsksOnceThenWritesAndReopens) {
    Open({"0", "0"});
    const QString name = QDir(home.path()).filePath("partida.xad");
    window->MenuItem("Salvar...")->trigger();
    EXPECT_TRUE(window->gameFileName.isEmpty()); // cancelled: nothing chosen, nothing saved

    window->xad.PlayMoveText("E2E4"); // the computer answers from its book
    // The short wait lets the book reply be played, so the saved record holds both moves.
    QTest::qWait(10);
    dialogs.fileNames = {name};
    window->MenuItem("Salvar...")->trigger();
    EXPECT_EQ(window->gameFileName, name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // heading, one record line, position, and the final line end
    // The heading is written in a single-byte encoding, not UTF-8, and every line ends in CR LF,
    // so split('\n') leaves a '\r' at the end of each piece.
    EXPECT_EQ(lines[0], "Voc\xea\tComputador\r");
    // The record line starts with the first PartidaTexto line, followed by a tab and further
    // fields.
    EXPECT_TRUE(lines[1].startsWith(QByteArray(window->xad.PartidaTexto()[0].toLatin1() + "\t")));
    EXPECT_EQ(lines[2], QByteArray::fromStdString(window->xad.Position()) + "\r");

    window->MenuItem("Salvar...")->trigger(); // no dialog this time
    EXPECT_TRUE(dialogs.shown.isEmpty());

    const std::string saved = window->xad.Position();
    const QStringList record = window->xad.PartidaTexto();
    // The board is reset first, so matching values after opening can only come from the file and
    // not from leftover state.
    window->xad.StartNewGame();
    // Speech is cleared so that only what the open says is checked, which is a single clip.
    speech.lines.clear();
    dialogs.fileNames = {name};
    window->MenuItem("Abrir...")->trigger();
    EXPECT_EQ(window->xad.Position(), saved);
    EXPECT_EQ(window->xad.PartidaTexto(), record);
    EXPECT_TRUE(window->xad.WhiteToMove());
    EXPECT_EQ(speech.Said(), QStringList({"vocebrancas.wav"}));
}

// A save that fails is reported in a dialog, and afterwards the board still accepts moves for both
// sides. Both failures are checked: a missing folder and a path that is already a directory.
TEST_F(WindowTest, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    Open({"0", "0"});
    // Both sides are played here, so the computer's reply cannot land between them.
    window->xad.SetAutoPlay(false);
    // Nothing creates the missing folders, so writing this path fails.
    dialogs.fileNames = {QDir(home.path()).filePath("no/such/folder/x.xad")};
    window->MenuItem("Salvar como...")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith("Erro de arquivo: Não foi possível salvar o jogo"));
    window->xad.PlayMoveText("E2E4");
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');

    // A folder where the file should be refuses the save even to root, and stays as it was.
    const QString taken = QDir(home.path()).filePath("antigo.xad");
    // A directory stands where the file would go; the save must fail and leave the directory's
    // contents untouched.
    ASSERT_TRUE(QDir().mkpath(taken));
    WriteFile(taken + "/dentro.txt", "old game");
    dialogs.fileNames = {taken};
    window->MenuItem("Salvar como...")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].startsWith("Erro de arquivo: Não foi possível salvar o jogo"));
    EXPECT_EQ(QDir(taken).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"dentro.txt"}));
    QFile file(taken + "/dentro.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old game");
    EXPECT_EQ(QDir(home.path()).entryList({"antigo.xad*"}), QStringList({"antigo.xad"}))
        << "no temporary file is left behind";
    window->xad.PlayMoveText("E7E5");
    EXPECT_EQ(window->xad.PieceAt(E5), 'p');
}

// Three inputs are refused: four raw bytes, a heading with one record line and no position, and
// 4000 bytes of 'x'. Each open leaves the position as it was and shows exactly one dialog, so
// three dialogs appear in all.
TEST_F(WindowTest, HostileFilesAreRefusedAndLeaveTheBoard) {
    Open({"0", "0"});
    const std::string position = window->xad.Position();
    const QByteArray contents[] = {
        QByteArray("\xff\xff\xff\x7f", 4),
        QByteArray("Voc\xea\tComputador\r\nE2E4\t1\r\n"),
        QByteArray(4000, 'x'),
    };
    int index = 0;
    for (const QByteArray &bytes : contents) {
        // index++ gives each input its own file name, mau0.xad to mau2.xad.
        const QString name = QDir(home.path()).filePath(QString("mau%1.xad").arg(index++));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        dialogs.fileNames = {name};
        window->MenuItem("Abrir...")->trigger();
        EXPECT_EQ(window->xad.Position(), position);
    }
    EXPECT_EQ(dialogs.shown.size(), 3);
}

// Saving the board writes the initial position plus CR LF to the chosen file and creates a
// Tabuleiro folder beside the program. The chosen name does not become gameFileName.
TEST_F(WindowTest, SavingTheBoardWritesThePositionBesideTheProgram) {
    Open({"0", "0"});
    const QString name = QDir(home.path()).filePath("posicao.TAB");
    dialogs.fileNames = {name};
    window->MenuItem("Salvar tabuleiro...")->trigger();
    EXPECT_TRUE(QDir(QCoreApplication::applicationDirPath() + "/Tabuleiro").exists());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(TChessBrd::InitialPosition) + "\r\n");
    EXPECT_TRUE(window->gameFileName.isEmpty());
}

TEST_F(WindowTest, AReopenedPromotionAsksNothingAndKeepsTheChosenPiece) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    const std::string position = PositionWith({{A8, 'k'}, {D4, 'K'}, {B7, 'P'}});
    window->xad.StartFromPosition(position, true);
    // PlayMoveText does not return until a piece is chosen, so the keys are queued on a zero-delay
    // timer that fires during that wait. Down then Return picks the second entry, the rook.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(window->lstpro, Qt::Key_Down);
        QTest::keyClick(window->lstpro, Qt::Key_Return);
    });
    window->xad.PlayMoveText("B7B8");
    ASSERT_EQ(window->xad.PieceAt(B8), 'R');

    const QString name = QDir(home.path()).filePath("promocao.xad");
    dialogs.fileNames = {name};
    window->MenuItem("Salvar...")->trigger();
    window->xad.StartNewGame();
    dialogs.fileNames = {name};
    // The stored record already says which piece was chosen, so replaying it opens no list. After
    // the promotion it is Black's move.
    window->MenuItem("Abrir...")->trigger(); // no list may wait for a key here
    EXPECT_FALSE(window->lstpro->isVisible());
    EXPECT_EQ(window->xad.PieceAt(B8), 'R');
    EXPECT_FALSE(window->xad.WhiteToMove());
}

TEST_F(WindowTest, ReopeningWithTheOtherColourLeavesThePlayersMoveToThePlayer) {
    Open({"0", "0"});
    window->xad.SetBookAllowed(false);
    window->xad.PlayMoveText("E2E4"); // the engine answers for Black
    // The book is disabled, so the engine searches; the test waits up to 10 s for its reply before
    // building the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.WhiteToMove(); }, 10000));
    ASSERT_TRUE(window->xad.ComputerPlaysBlack());

    // The player has Black; the computer has answered with White: Black, the player, is to move.
    GameText game;
    game.playerBlack = true;
    game.opponentName = "Computador";
    game.recordLines = {"E2E4 E7E5", "G1F3"};
    // There is one time for each of the three half-moves in recordLines.
    game.moveTimes = {10, 20, 30};
    // There are eight rows of eight characters, from rank 8 down to rank 1. A space is an empty
    // square, upper case is White and lower case is Black; the row "     N  " puts the knight on
    // f3.
    game.position = "rnbqkbnr"
                    "pppp ppp"
                    "        "
                    "    p   "
                    "    P   "
                    "     N  "
                    "PPPP PPP"
                    "RNBQKB R";
    const QString name = QDir(home.path()).filePath("pretas.xad");
    WriteFile(name, FormatGameText(game));
    dialogs.fileNames = {name};
    window->MenuItem("Abrir...")->trigger();
    ASSERT_EQ(window->xad.Position(), game.position.toStdString());
    EXPECT_FALSE(window->xad.ComputerPlaysBlack());
    EXPECT_FALSE(window->xad.ComputerPlaysWhite());
    QTest::qWait(300); // time for an engine that wrongly thinks for Black to answer
    EXPECT_EQ(window->xad.Position(), game.position.toStdString());
    EXPECT_FALSE(window->xad.WhiteToMove());
}

// A file that Open refuses never becomes gameFileName, and neither does a name that does not
// exist. So the cancelled save and the autosave that follow must write to neither path.
TEST_F(WindowTest, AFileRefusedByOpenIsNeverSavedOver) {
    Open({"0", "0"});
    const QString refused = QDir(home.path()).filePath("carta.xad");
    WriteFile(refused, "Querida avó,\r\n");
    dialogs.fileNames = {refused};
    window->MenuItem("Abrir...")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1); // refused as no game
    EXPECT_TRUE(window->gameFileName.isEmpty());
    dialogs.fileNames = {QDir(home.path()).filePath("nada.xad")};
    window->MenuItem("Abrir...")->trigger(); // a file that is not there opens nothing either
    EXPECT_TRUE(window->gameFileName.isEmpty());

    window->MenuItem("Salvar...")->trigger(); // asks for a name; cancelled
    // With autosave on but no file name, the move at E2E4 must not write anywhere.
    window->MenuItem("Salvar automaticamente o jogo.")->trigger();
    window->xad.PlayMoveText("E2E4");
    QTest::qWait(10);
    QFile file(refused);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Querida avó,\r\n");
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("nada.xad")));
}
