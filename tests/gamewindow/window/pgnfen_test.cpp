/*
 * Tests the game window's PGN export and import and its FEN copy and paste, all against a game
 * with the computer. File boxes are answered from `dialogs.fileNames` in order, and files live in
 * the fixture's home folder. Each import is checked against the position, move record and move
 * times taken before it, and each bad input against the board it must leave unchanged.
 */
#include "windowfixture.h"

#include "fen.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {

// An unopenable file reads as an empty array, so a missing export fails the checks that follow
// rather than stopping the test.
QByteArray ReadFile(const QString &name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(WindowTest, ExportedGameImportsBackWithItsMovesAndTimes) {
    Open({"0", "0"});
    // Moving the fixture's clock before each move gives the player's moves a think time, which the
    // export writes as `%emt` comments and the import must bring back.
    now += 4000;
    window->xad.PlayMoveText("E2E4"); // the computer answers from its book
    // Lets the computer's book reply come in before the player's second move.
    QTest::qWait(10);
    now += 2500;
    window->xad.PlayMoveText("G1F3");
    // The book may have no answer here: then the engine's takes as long as it takes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->xad.MoveTimes().size() == 4; }, 60000));
    // Taken after all four moves, the player's two and the computer's two, so the import can be
    // compared with them.
    const std::string position = window->xad.Position();
    const QStringList record = window->xad.PartidaTexto();
    const QList<qint64> times = window->xad.MoveTimes();

    const QString name = QDir(home.path()).filePath("partida.pgn");
    // The export's save box is answered with this path.
    dialogs.fileNames = {name};
    window->MenuItem("Exportar PGN...")->trigger();
    const QByteArray pgn = ReadFile(name);
    EXPECT_TRUE(pgn.contains("[White \"Voc\xc3\xaa\"]\n[Black \"Computador\"]\n[Result \"*\"]"))
        << pgn.toStdString();
    EXPECT_TRUE(pgn.contains("\n\n1. e4 {[%emt 0:00:")) << pgn.toStdString();
    EXPECT_EQ(speech.lines.last(), "text Partida exportada no arquivo partida.pgn, na pasta " +
                                       QDir(home.path()).absolutePath());

    // A fresh board, so a passing comparison can only come from the import.
    window->xad.StartNewGame();
    speech.lines.clear();
    dialogs.fileNames = {name};
    window->MenuItem("Importar PGN...")->trigger();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
    EXPECT_EQ(window->xad.Position(), position);
    EXPECT_EQ(window->xad.PartidaTexto(), record);
    EXPECT_EQ(window->xad.MoveTimes(), times);
    // Only the colour clip is heard; the replayed moves make no sound of their own.
    EXPECT_EQ(speech.Said(), QStringList({"vocebrancas.wav"})); // the replay is silent
    EXPECT_TRUE(WaitForSaid(speech, "text Partida importada, 4 lances"))
        << speech.lines.join('\n').toStdString();
}

TEST_F(WindowTest, ImportKeepsUnderpromotionsAndASetUpStart) {
    Open({"0", "0"});
    const QString name = QDir(home.path()).filePath("final.pgn");
    // A set-up start with black to move at move 30: `g1=N` underpromotes, `O-O-O` uses white's `Q`
    // right, and only the first move carries a time.
    WriteFile(name, "[White \"Ana\"]\n[Black \"Voc\xc3\xaa\"]\n[SetUp \"1\"]\n"
                    "[FEN \"4k3/8/8/8/8/8/6p1/R3K3 b Q - 0 30\"]\n\n"
                    "30... g1=N {[%emt 0:00:07]} 31. O-O-O Nh3 *\n");
    dialogs.fileNames = {name};
    window->MenuItem("Importar PGN...")->trigger();
    ASSERT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
    EXPECT_TRUE(window->xad.PlayBlack()); // the file names the player as Black
    EXPECT_EQ(window->xad.PieceAt(H3), 'n');
    EXPECT_EQ(window->xad.PieceAt(C1), 'K');
    EXPECT_EQ(window->xad.PieceAt(D1), 'R');
    // Seven seconds for the first move becomes 7000 ms; the two moves without `%emt` come in as 0.
    EXPECT_EQ(window->xad.MoveTimes(), QList<qint64>({7000, 0, 0}));
    EXPECT_EQ(window->xad.PromotionPiece(), 'q'); // the computer's own promotions are unchanged
}

TEST_F(WindowTest, AnUnreadablePgnIsReportedAndLeavesTheBoard) {
    Open({"0", "0"});
    window->xad.PlayMoveText("E2E4");
    QTest::qWait(10);
    const std::string position = window->xad.Position();
    const QStringList record = window->xad.PartidaTexto();
    const QString name = QDir(home.path()).filePath("ruim.pgn");
    WriteFile(name, "[Event \"x\"]\n\n1. e4 e5 2. Ke3 *\n");
    dialogs.fileNames = {name};
    window->MenuItem("Importar PGN...")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], "Erro de arquivo: Não foi possível importar " + name +
                                    ": lance 2 das brancas: lance ilegal \"Ke3\" (linha 3)");
    // Without a screen reader to read the box, the player hears it.
    EXPECT_TRUE(speech.lines.contains("text " + dialogs.shown[0].section(": ", 1)));
    // The failed import leaves both the board and the move record as they were.
    EXPECT_EQ(window->xad.Position(), position);
    EXPECT_EQ(window->xad.PartidaTexto(), record);
}

TEST_F(WindowTest, PositionsGoThroughTheClipboardAsFen) {
    Open({"0", "0"});
    QClipboard *clipboard = QGuiApplication::clipboard();
    window->MenuItem("Copiar posição (FEN)")->trigger();
    EXPECT_EQ(clipboard->text(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(speech.lines.last(), "text Posição copiada");

    const std::string before = window->xad.Position();
    // Two space-separated words give the FEN reader 2 fields, outside the 4 to 6 it accepts.
    clipboard->setText("olá, mundo");
    window->MenuItem("Colar posição (FEN)")->trigger();
    EXPECT_EQ(speech.lines.last().toStdString(),
              "text A área de transferência não tem uma posição: FEN "
              "inválida: esperava de 4 a 6 campos, há 2");
    EXPECT_EQ(window->xad.Position(), before);

    // Leading spaces and the trailing newline are trimmed, and the partial castling rights `Kq`
    // survive the paste.
    clipboard->setText("  r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 12\n");
    window->MenuItem("Colar posição (FEN)")->trigger();
    EXPECT_TRUE(speech.lines.contains("text Posição colada"));
    EXPECT_EQ(FormatFen(window->xad.State()), "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 12");
    EXPECT_TRUE(window->xad.PartidaTexto().isEmpty());
}

TEST_F(WindowTest, AnImportedGameNeverOverwritesTheGameFileSavedBefore) {
    Open({"0", "0"});
    window->xad.PlayMoveText("E2E4");
    QTest::qWait(10);
    const QString saved = QDir(home.path()).filePath("partida.xad");
    dialogs.fileNames = {saved};
    // The game is saved under a name, then autosave is turned on, so a later save would go to this
    // same file.
    window->MenuItem("Salvar...")->trigger();
    window->MenuItem("Salvar automaticamente o jogo.")->trigger();
    const QByteArray before = ReadFile(saved);
    ASSERT_FALSE(before.isEmpty());

    // Every replayed move once saved the imported game: over the file of the game left, or
    // under any name a save box was given.
    const QString pgn = QDir(home.path()).filePath("outra.pgn");
    const QString offered = QDir(home.path()).filePath("oferecido.xad");
    WriteFile(pgn, "1. d4 d5 2. c4 e6 3. Nc3 Nf6 *\n");
    // The second name would answer any save box the replay opened; the file must not appear.
    dialogs.fileNames = {pgn, offered};
    window->MenuItem("Importar PGN...")->trigger();
    QTest::qWait(10);
    EXPECT_EQ(window->xad.PartidaTexto().size(), 3);
    EXPECT_EQ(ReadFile(saved), before);
    EXPECT_FALSE(QFile::exists(offered));
    EXPECT_TRUE(window->gameFileName.isEmpty()); // the next save asks for a name
}
