// Games exported from the board are read by another program, pgn-extract, and its output is
// read back: every special move must survive the trip.
#include "boardgame.h"
#include "fen.h"
#include "pgnreader.h"
#include "pgnwriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One game per case. name becomes the test's suffix, and result is checked both on the board
// before export and in the game read back.
struct RoundTripCase {
    const char *name;
    const char *startFen; ///< nullptr: the initial position
    const char *moves;    ///< "e2e4 e7e5 b7a8r"
    const char *result;
};

/// Plays the moves on a board and returns it ready to be exported.
void PlayGame(TChessBrd &board, const RoundTripCase &c) {
    std::string error;
    if (c.startFen) {
        ASSERT_TRUE(LoadFen(board, c.startFen, &error)) << error;
    }
    const QStringList moves = QString::fromLatin1(c.moves).split(QLatin1Char(' '));
    for (const QString &text : moves) {
        const std::string m = text.toStdString();
        // Each move reads as file letter (a gives 1), rank digit, and an optional fifth character
        // for the promotion piece, with '\0' when there is none.
        const BoardMove move{SquareAt(m[0] - 'a' + 1, m[1] - '0'),
                             SquareAt(m[2] - 'a' + 1, m[3] - '0'), m.size() > 4 ? m[4] : '\0'};
        // A fatal assertion here returns only from PlayGame. The test continues with whatever was
        // played, so its later checks report the damage too.
        ASSERT_TRUE(PlayBoardMove(board, move)) << m;
    }
}

// The executable is looked up on the PATH first, then in /usr/games. An empty string means it was
// found in neither place.
QString PgnExtract() {
    QString path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"), {"/usr/games"});
    return path;
}

class PgnRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PgnRoundTrip, PgnExtractReadsTheGameAndItComesBackTheSame) {
    const RoundTripCase &c = GetParam();
    const QString pgnExtract = PgnExtract();
    // A missing pgn-extract fails the test instead of skipping it.
    ASSERT_FALSE(pgnExtract.isEmpty()) << "pgn-extract is not installed";

    TChessBrd board;
    PlayGame(board, c);
    PgnGame game = GameOnBoard(board);
    game.tags = {{"White", "Você"}, {"Black", "Computador"}, {"Date", "2026.12.13"}};
    // Thinking times on every move, clocks on every other one too; pgn-extract wraps the
    // longer comments inside.
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        // Every move gets 1500 ms times its index, so move 0 has 0 ms. Even moves also get a clock
        // falling 61 s per index from 3723000 ms; for example, index 2 gives 3000 ms and a clock
        // of 3601000 ms.
        game.moves[i].millis = 1500 * static_cast<long long>(i);
        if (i % 2 == 0)
            game.moves[i].clockMs = 3'723'000 - 61'000 * static_cast<long long>(i);
    }
    // The result comes from the board through GameOnBoard and must already match the case before
    // anything is written.
    EXPECT_EQ(game.result, c.result);
    std::string error;
    const std::optional<std::string> written = FormatPgn(game, &error);
    ASSERT_TRUE(written) << error;

    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("game.pgn"));
    const QString output = folder.filePath(QStringLiteral("out.pgn"));
    const QString log = folder.filePath(QStringLiteral("log.txt"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(*written));
    file.close();
    QProcess process;
    // -s keeps pgn-extract quiet, -l writes its complaints to the log file and -o writes the
    // rewritten game to the output file.
    process.start(pgnExtract, {QStringLiteral("-s"), QStringLiteral("-l") + log,
                               QStringLiteral("-o") + output, input});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    // An empty log means pgn-extract found nothing wrong with the exported game. On failure the
    // exported text is printed for inspection.
    EXPECT_EQ(logFile.readAll(), QByteArray()) << *written;

    QFile extracted(output);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    const std::optional<PgnGame> read = ParsePgn(extracted.readAll(), &error);
    ASSERT_TRUE(read) << error;
    // Moves, times and clocks are compared one by one, so the time comments must survive
    // pgn-extract rewrapping them.
    ASSERT_EQ(read->moves.size(), game.moves.size());
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        EXPECT_EQ(read->moves[i].move, game.moves[i].move) << "move " << i;
        EXPECT_EQ(read->moves[i].millis, game.moves[i].millis) << "move " << i;
        EXPECT_EQ(read->moves[i].clockMs, game.moves[i].clockMs) << "move " << i;
    }
    EXPECT_EQ(read->result, c.result);
    EXPECT_EQ(read->Tag("White"), "Você");

    TChessBrd replayed;
    if (read->start)
        replayed.SetState(*read->start);
    for (const PgnMove &played : read->moves)
        ASSERT_TRUE(PlayBoardMove(replayed, played.move));
    // Replaying the read game must reach the same FEN as the original board. That covers castling
    // rights, the en passant square and the move counters, not just the pieces.
    EXPECT_EQ(FormatFen(replayed.State()), FormatFen(board.State()));
}

// The cases cover castling on both sides, en passant (e5f6 and d4c3), mate, underpromotions with
// checks from a set-up position, and a stalemate with Black moving first.
const RoundTripCase roundTrips[] = {
    {"CastlingBothWaysAndEnPassant", nullptr,
     "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 g1f3 c8g4 f1e2 d8d6 e1g1 b8c6 d2d3 e8c8 b2b3 d5d4 c2c4 d4c3",
     "*"},
    {"ScholarsMate", nullptr, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", "1-0"},
    {"UnderpromotionsWithChecksFromASetUpPosition", "r3k3/1P6/8/8/8/8/6p1/4K3 w q - 0 40",
     "b7a8r e8e7 a8a7 e7f6 e1e2 g2g1n e2f1 g1h3 f1g2", "*"},
    {"BlackStartsAndStalemates", "7k/8/8/6Q1/8/8/8/K7 b - - 0 1", "h8h7 a1b2 h7h8 g5g6", "1/2-1/2"},
};
INSTANTIATE_TEST_SUITE_P(Games, PgnRoundTrip, testing::ValuesIn(roundTrips),
                         [](const testing::TestParamInfo<RoundTripCase> &info) {
                             // Each case's name becomes its test name, so the names must stay
                             // distinct and free of spaces.
                             return std::string(info.param.name);
                         });

} // namespace
