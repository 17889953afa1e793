/*
 * Tests the life of a game. StartNewGame and StartFromPosition must reset the records, the move
 * log, castling and the greeting. LoadGameFile reads a move log file written with
 * FormatMoveLogFile. The quick test position is saved and loaded in the home folder, and a board
 * can be set up by hand through the piece menu. GameFileTest keeps its game file in a temporary
 * folder, and TestPositionTest points HOME at a TemporaryHome, so TestPositionPath resolves inside
 * it. The failure cases check that the board, the log and the speech stay as they were.
 */
#include "boardfixture.h"
#include "movelogfile.h"
#include "testpositionfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

using GamesTest = BoardTest;

TEST_F(GamesTest, ANewGameGreetsThePlayerAndWritesTheHeader) {
    for (bool black : {false, true}) {
        // Speech is muted and a move is played first, to show that StartNewGame unmutes speech and
        // clears the previous game.
        TChess::SetSpeechMuted(true);
        board->SetPlayBlack(black);
        board->PlayMoveText(QStringLiteral("E2E4"));
        speaker->Clear();
        board->StartNewGame();
        EXPECT_FALSE(TChess::SpeechMuted());
        EXPECT_EQ(board->Position(), Placement(StartFen));
        EXPECT_TRUE(board->WhiteToMove());
        EXPECT_EQ(board->CurrentMove(), 1);
        EXPECT_TRUE(board->PartidaTexto().isEmpty());
        EXPECT_TRUE(board->MoveTimes().isEmpty());
        // After a new game the log holds exactly two header entries: a non-empty first one, then
        // the player's colour as "1" for White or "0" for Black.
        ASSERT_EQ(board->MoveLog().size(), 2);
        EXPECT_EQ(board->MoveLog()[0].tag, HeaderTag);
        EXPECT_FALSE(board->MoveLog()[0].text.isEmpty());
        EXPECT_EQ(board->MoveLog()[1], (MoveLogEntry{HeaderTag, black ? "0" : "1"}));
        // The cursor goes to the player's king pawn, E2 for White or E7 for Black, and that square
        // is said after the greeting.
        EXPECT_EQ(board->RealPosition(), black ? E7 : E2);
        EXPECT_EQ(speaker->Clips(),
                  QStringList({black ? "inicio.wav vocepretas.wav" : "inicio.wav vocebrancas.wav",
                               black ? "pp.wav E7.wav " : "pb.wav E2.wav "}));
        EXPECT_FALSE(board->BookAllowed()) << "the computer does not answer in these games";
    }
}

TEST_F(GamesTest, ANewGameCanCastleAgainAfterAGameThatCouldNot) {
    // Only the king and the H1 rook are on the board, so one king move drops the castling rights
    // to 0; a new game restores AllCastlingRights.
    Start("4k3/8/8/8/8/8/8/4K2R");
    board->PlayMoveText(QStringLiteral("E1F1"));
    EXPECT_EQ(board->CastlingAllowed(), 0);
    board->StartNewGame();
    EXPECT_EQ(board->CastlingAllowed(), AllCastlingRights);
}

TEST_F(GamesTest, StartsFromAPositionAsMoveOne) {
    board->PlayMoveText(QStringLiteral("E2E4"));
    board->SetRealPosition(E1);
    speaker->Clear();
    ticks->now = 777;
    int starts = 0;
    // The handler runs once, after the records have been reset, so it sees an empty move record.
    board->OnGameStart = [&](TChessBrd *) {
        ++starts;
        EXPECT_TRUE(board->PartidaTexto().isEmpty()) << "the records are in place";
    };
    // Only the placement is passed in, so the castling rights come from the pieces on their home
    // squares. The A8 rook with the E8 king gives BlackQueenSide, and the E1 king with the H1 rook
    // gives WhiteKingSide.
    board->StartFromPosition(Placement("r3k3/8/8/8/8/8/8/4K2R"), false);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(board->WhiteToMove());
    EXPECT_EQ(board->CurrentMove(), 1);
    EXPECT_EQ(board->EnPassant(), None);
    EXPECT_EQ(board->CastlingAllowed(), WhiteKingSide | BlackQueenSide);
    EXPECT_EQ(board->PrevPosition(), board->Position());
    // MoveStartTick takes the fake tick at the moment of the start, 777.
    EXPECT_EQ(board->MoveStartTick(), 777u);
    EXPECT_TRUE(board->PartidaTexto().isEmpty());
    EXPECT_TRUE(board->MoveTimes().isEmpty());
    // The old game's moves are gone from the log, which the book counts; a header of its own.
    ASSERT_EQ(board->MoveLog().size(), 2);
    EXPECT_EQ(board->MoveLog()[0].tag, HeaderTag);
    EXPECT_EQ(board->MoveLog()[1], (MoveLogEntry{HeaderTag, "1"}));
    // No greeting is said; only the cursor, left on E1, is described.
    EXPECT_EQ(speaker->Clips(), QStringList({"rb.wav E1.wav "}));

    // "init" is accepted in place of a placement and gives the opening position.
    board->StartFromPosition("init", true);
    EXPECT_EQ(board->Position(), Placement(StartFen));
    EXPECT_EQ(board->PrevPosition(), board->Position());
}

TEST_F(GamesTest, AComputerToMoveAtTheStartIsAskedToAnswer) {
    // This fixture loads no book, so with auto-play on and the player as Black, the engine is
    // asked to play White at once.
    board->SetAutoPlay(true);
    board->SetPlayBlack(true);
    board->StartNewGame();
    EXPECT_TRUE(board->ComputerPlaysWhite()) << "no book loaded: the engine plays White";
    board->SetComputerPlaysWhite(false);
    // With Black to move, it is the player's turn, so the flag stays off.
    board->StartFromPosition(Placement(StartFen), false);
    EXPECT_FALSE(board->ComputerPlaysWhite()) << "the player is to move";
}

class GameFileTest : public BoardTest {
protected:
    GameFileTest() {
        EXPECT_TRUE(dir.isValid());
        // Each test writes this file and then reads it back through LoadGameFile.
        path = dir.filePath(QStringLiteral("jogo.xad"));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(GameFileTest, OpensAGameFile) {
    // The white move entry holds, separated by tabs, the placement after the move, two numbers and
    // the move. LoadGameFile puts that placement on the board.
    const std::string after = Placement("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    const QList<MoveLogEntry> entries = {
        {HeaderTag, QStringLiteral("12/12/2026 10:00:00")},
        {HeaderTag, QStringLiteral("0")},
        {WhiteMoveTag, QString::fromStdString(after) + QStringLiteral("\t53\t37\tE2E4")},
    };
    WriteFile(path, FormatMoveLogFile(entries));
    int starts = 0;
    board->OnGameStart = [&](TChessBrd *) {
        ++starts;
        // PlayBlack is already set from the "0" header when OnGameStart runs.
        EXPECT_TRUE(board->PlayBlack()) << "the window sees the opened game's colour";
    };
    // The error text starts non-empty to show that a successful load clears it.
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(board->LoadGameFile(path, &error));
    EXPECT_EQ(starts, 1);
    board->OnGameStart = nullptr;
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(board->MoveLog(), entries);
    EXPECT_EQ(board->Position(), after);
    EXPECT_TRUE(board->PlayBlack());
    // Only the colour clip is said after opening the game.
    EXPECT_EQ(speaker->Clips(), QStringList({"vocepretas.wav"}));

    // Saved before the first move: the game starts from the beginning, the player is white.
    WriteFile(path, FormatMoveLogFile({{HeaderTag, QStringLiteral("x")}}));
    EXPECT_TRUE(board->LoadGameFile(path));
    EXPECT_EQ(board->Position(), Placement(StartFen));
    EXPECT_FALSE(board->PlayBlack());
    EXPECT_EQ(speaker->Last(), QStringLiteral("vocebrancas.wav"));
}

TEST_F(GameFileTest, AMissingOrBrokenFileChangesNothing) {
    Start("4k3/8/8/8/8/8/8/4K2R");
    board->PlayMoveText(QStringLiteral("H1H8"));
    const QList<MoveLogEntry> log = board->MoveLog();
    const std::string position = board->Position();
    speaker->Clear();

    QString error;
    // A missing file fails with no error text, unlike the broken files below.
    EXPECT_FALSE(board->LoadGameFile(dir.filePath(QStringLiteral("nada.xad")), &error));
    EXPECT_TRUE(error.isEmpty());
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("\x05\x00\x00\x00", 4), QByteArray("\xff\xff\xff\x7f", 4)}) {
        // Each of these byte strings is one that ParseMoveLogFile refuses; the load fails and
        // fills in the error.
        WriteFile(path, bytes);
        EXPECT_FALSE(board->LoadGameFile(path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // A folder path fails as well.
    EXPECT_FALSE(board->LoadGameFile(dir.path(), &error)) << "a folder is no game file";
    // After every failed load, the log, the position and the speech are unchanged.
    EXPECT_EQ(board->MoveLog(), log);
    EXPECT_EQ(board->Position(), position);
    EXPECT_TRUE(speaker->Clips().isEmpty());
}

class TestPositionTest : public BoardTest {
protected:
    // The const member is built before the test body and restores HOME when the test ends.
    const TemporaryHome home;
};

TEST_F(TestPositionTest, SavesAndLoadsThePositionInTheHomeFolder) {
    // TestPositionPath resolves to chess.txt inside the temporary home.
    EXPECT_EQ(TestPositionPath(), home.FilePath(QStringLiteral("chess.txt")));
    const std::string saved = Placement("4k3/8/8/8/8/8/8/R3K3");
    Start("4k3/8/8/8/8/8/8/R3K3", false);
    // Control+S saves the quick position and Control+L loads it.
    EXPECT_TRUE(board->KeyDown(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(speaker->Texts(), QStringList({"Jogo salvo"}));

    // The board is reset to the opening position before loading, so the check below shows the load
    // brought back the saved placement.
    board->StartFromPosition("init", true);
    CursorTo(A1);
    speaker->Clear();
    EXPECT_TRUE(board->KeyDown(Qt::Key_L, Qt::ControlModifier));
    EXPECT_EQ(board->Position(), saved);
    // The saved position had Black to move, but after loading White is to move.
    EXPECT_TRUE(board->WhiteToMove());
    EXPECT_EQ(speaker->Texts(), QStringList({"jogo carregado"}));
    // The cursor's square is said after the loaded message.
    EXPECT_EQ(speaker->Clips(), QStringList({"tb.wav A1.wav "}));
}

TEST_F(TestPositionTest, LoadingWithoutAFileOrFromABrokenOneLeavesTheBoard) {
    Start(StartFen);
    // With no file yet, loading says nothing.
    board->LoadTestPosition();
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_TRUE(speaker->Texts().empty());

    for (const QByteArray &bytes : {QByteArray(), QByteArray("\x00\x01\x02", 3),
                                    QByteArray(100000, 'K'), QByteArray("4k3/8/8/8")}) {
        WriteFile(TestPositionPath(), bytes);
        speaker->Clear();
        board->LoadTestPosition();
        EXPECT_EQ(board->Position(), Placement(StartFen));
        ASSERT_EQ(speaker->Texts().size(), 1);
        EXPECT_NE(speaker->Texts()[0], QStringLiteral("jogo carregado"));
    }
}

TEST_F(TestPositionTest, SayingThatTheFileCouldNotBeWritten) {
    // A folder with the file's name makes the save fail, and the failure text is said.
    QDir(home.Path()).mkdir(QStringLiteral("chess.txt"));
    board->SaveTestPosition();
    EXPECT_EQ(speaker->Texts(), QStringList({"Não foi possível salvar o jogo"}));
}

TEST_F(GamesTest, SetsUpABoardByHand) {
    Start(StartFen);
    CursorTo(E2);
    // ClearCursorSquare empties the square under the cursor.
    board->ClearCursorSquare();
    EXPECT_EQ(board->PieceAt(E2), ' ');

    int popups = 0;
    board->OnPieceMenuPopup = [&](TChessBrd *) { ++popups; };
    // BuildPieceMenu fills PieceMenu and raises OnPieceMenuPopup once.
    board->BuildPieceMenu();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(board->PieceMenu(),
              QStringList({"Peão Branco", "Peão Preto", "Torre Branca", "Torre Preta",
                           "Cavalo Branco", "Cavalo Preto", "Bispo Branco", "Bispo Preto",
                           "Dama Branca", "Dama Preta", "Rei Branco", "Rei Preto"}));
    // The letters match the menu captions one by one, in order, White then Black for each piece.
    const char letters[] = "PpRrNnBbQqKk";
    for (qsizetype i = 0; i < board->PieceMenu().size(); ++i) {
        board->PieceMenuClick(board->PieceMenu()[i]);
        EXPECT_EQ(board->PieceAt(E2), letters[i]) << board->PieceMenu()[i].toStdString();
    }
    // An ampersand, as Qt puts in menu captions for accelerators, is ignored when matching.
    board->PieceMenuClick(QStringLiteral("&Dama Branca"));
    EXPECT_EQ(board->PieceAt(E2), 'Q');
    // Captions that name no piece leave the square as it was.
    for (const char *caption : {"", "Nada", "x Branco", " Rei"})
        board->PieceMenuClick(QString::fromUtf8(caption));
    EXPECT_EQ(board->PieceAt(E2), 'Q');

    board->ClearBoard();
    // ClearBoard leaves all 64 squares blank.
    EXPECT_EQ(board->Position(), std::string(64, ' '));
}
