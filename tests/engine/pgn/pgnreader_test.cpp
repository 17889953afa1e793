/*
 * Tests the PGN reader. ParsePgn turns text into its first game (tags, moves with optional
 * thinking times, and result) or returns a Portuguese message naming the line, move and fault;
 * ReadPgnFile does the same for a file on disk. FinalFen replays the read moves on a board, so a
 * test can check that the moves were decoded into the right position.
 */
#include "fen.h"
#include "pgnreader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string FinalFen(const PgnGame &game) {
    TChessBrd board;
    // A game read with a FEN tag starts from that position; otherwise the board's own initial
    // position is used.
    if (game.start)
        board.SetState(*game.start);
    board.ClearHistory();
    for (const PgnMove &played : game.moves)
        EXPECT_TRUE(PlayBoardMove(board, played.move));
    return FormatFen(board.State());
}

TEST(PgnReader, SkipsCommentsVariationsAndNags) {
    // The text mixes a % line, escaped quotes in a tag, a UTF-8 name, brace and semicolon
    // comments, a NAG, nested variations and a !? suffix. Only the main line of the first game
    // must survive, and the second game after it is not read.
    const QByteArray text = "% a line for other programs\n"
                            "[Event \"Clube \\\"Xeque\\\"\"]\n[White \"Jo\xc3\xa3o\"]\n\n"
                            "1.e4 {abertura do rei} e5 $1 2. Nf3 (2. f4 exf4 (2...d5) 3. Nf3) "
                            "2... Nc6!? ; linha comentada\n3. Bb5 a6 1-0\n\n[Event \"segunda\"]\n"
                            "1. d4 *\n";
    std::string error;
    const std::optional<PgnGame> game = ParsePgn(text, &error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->Tag("Event"), "Clube \"Xeque\"");
    EXPECT_EQ(game->Tag("White"), "João");
    // 1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 is six half-moves; the variation moves and the second game's d4
    // are not counted.
    EXPECT_EQ(game->moves.size(), 6u);
    EXPECT_EQ(game->result, "1-0");
    EXPECT_EQ(FinalFen(*game),
              "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4");
}

TEST(PgnReader, ReadsTimesSetUpAndLatin1) {
    const QByteArray text = "[White \"Jos\xe9\"]\n[SetUp \"1\"]\n"
                            "[FEN \"4k3/8/8/8/8/8/6p1/4K3 b - - 0 30\"]\n\n"
                            "30... g1=N {[%emt 0:01:02.5]} 31. Kd2 {[%emt 0:00:03]} Nh3 *";
    std::string error;
    const std::optional<PgnGame> game = ParsePgn(text, &error);
    ASSERT_TRUE(game) << error;
    // The tag's 0xE9 byte is not valid UTF-8 and is read as Latin-1, giving é.
    EXPECT_EQ(game->Tag("White"), "José");
    ASSERT_TRUE(game->start);
    // The move number comes from the FEN tag's last field, 30, with Black to move.
    EXPECT_EQ(game->start->currentMove, 30);
    ASSERT_EQ(game->moves.size(), 3u);
    EXPECT_EQ(game->moves[0].move, (BoardMove{G2, G1, 'n'}));
    // [%emt 0:01:02.5] is 62 s plus 500 ms, that is 62500 ms. Nh3 has no emt comment, so its time
    // is left empty rather than zero.
    EXPECT_EQ(game->moves[0].millis, 62500);
    EXPECT_EQ(game->moves[1].millis, 3000);
    EXPECT_FALSE(game->moves[2].millis);
}

TEST(PgnReader, RefusesHostileTextNamingWhatIsWrong) {
    // The binary case is built with an explicit length of 16, the 12 bytes of the tag line and 4
    // more, so the NUL byte and what follows it stay in the text.
    const struct {
        QByteArray text;
        const char *error;
    } cases[] = {
        {"", "o arquivo não contém nenhuma partida"},
        {QByteArray("[Event \"x\"]\n\x00\x01\x02\xff", 16),
         "o arquivo não é um PGN: contém dados binários"},
        {"[Event \"x\"]\n[White \"cut sho", "etiqueta inválida na linha 2"},
        {"[Event x]\n1. e4", "etiqueta inválida na linha 1"},
        {"1. e4 e5 2. Nf3 {sem fim", "comentário sem fim aberto na linha 1"},
        {"1. e4 (1. d4 d5\n2. c4", "variação sem fim aberta na linha 1"},
        {"1. e4 e5\n2. Ke3", "lance 2 das brancas: lance ilegal \"Ke3\" (linha 2)"},
        {"1. e4 e5 2. N", "lance 2 das brancas: lance não reconhecido \"N\" (linha 1)"},
        {"1. e4 Bb4", "lance 1 das pretas: lance ilegal \"Bb4\" (linha 1)"},
        {"[FEN \"8/8/9/8 w - - 0 1\"]\n1. e4",
         "etiqueta FEN inválida (FEN inválida: caractere \"9\" na disposição das peças)"},
        {"1. e4 ) e5", "\")\" fora de lugar na linha 1"},
    };
    // Each hostile text must be refused, and the message must match in full, line number included.
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePgn(c.text, &error)) << c.text.toStdString();
        EXPECT_EQ(error, c.error);
    }
}

TEST(PgnReader, StopsAtTheFirstMoveAfterAFivefoldRepetition) {
    // The position after 1.Nf3 Nf6 comes back every fourth move; the fifth time the game is
    // drawn, so an endless file of knight moves is refused at the move after it.
    QByteArray moves;
    const char *cycle[] = {"Nf3", "Nf6", "Nc3", "Nc6", "Nb1", "Nb8", "Ng1", "Ng8"};
    // The file repeats the knight shuffle 100000 times. The reader must refuse it early, at
    // White's tenth move, rather than play on through every move.
    for (int i = 0; i < 100000; ++i)
        moves += QByteArray(cycle[i % 8]) + ' ';
    std::string error;
    EXPECT_FALSE(ParsePgn(moves, &error));
    EXPECT_EQ(error, "lance 10 das brancas: a partida já terminou empatada (linha 1)");
}

TEST(PgnReader, RefusesAHugeFileWhoseFirstGameDoesNotEnd) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.pgn"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Event \"x\"]\n1. e4 {");
    file.write(QByteArray(MaxPgnFileSize, 'a'));
    file.write("} e5 *\n");
    file.close();
    std::string error;
    EXPECT_FALSE(ReadPgnFile(path, &error));
    EXPECT_EQ(error, "comentário sem fim aberto na linha 2");

    // Reopening with WriteOnly truncates the file. A file far larger than the limit whose first
    // game ends early still reads, and only that game's two moves are returned.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Event \"x\"]\n1. e4 e5 *\n");
    for (int i = 0; i < 300000; ++i)
        file.write("[Event \"y\"]\n1. d4 *\n");
    file.close();
    const std::optional<PgnGame> first = ReadPgnFile(path, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->moves.size(), 2u);
}

} // namespace
