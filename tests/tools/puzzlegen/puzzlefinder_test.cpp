/*
 * Tests the puzzle tools from four sides: HasUniqueWin and AnalysedLine::Value on hand-built
 * engine lines, PuzzleFinder on short games searched by a real Stockfish, and the game log's
 * writer and reader. The log tests write entries and re-check lines with FormatGameEntry and
 * FormatCheckedLine, then read them back with ReadGameLog. Each of those tests checks what
 * survives when an entry is cut off at any point. Only the PuzzleFinder test needs the engine; it
 * skips itself when the engine is absent.
 */
#include "gamelog.h"
#include "puzzlefinder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// The engine test is skipped, not failed, when this program is not executable.
const char *const Stockfish = "/usr/games/stockfish";

// A line scored in hundredths of a pawn, with one move so that it is not an empty line.
AnalysedLine Centipawns(int value) {
    AnalysedLine line;
    line.centipawns = value;
    line.moves = {"e2e4"};
    return line;
}

// A line ending in mate; a negative count means the side to move is mated.
AnalysedLine MateIn(int moves) {
    AnalysedLine line;
    line.mateIn = moves;
    line.moves = {"e2e4"};
    return line;
}

struct WinCase {
    const char *name;
    std::vector<AnalysedLine> lines;
    bool unique;
};

// Going by these cases, 300 counts as a win and 250 or 150 does not; a second winning line or mate
// makes the win not unique.
TEST(HasUniqueWin, OneClearWinOrNone) {
    const WinCase cases[] = {
        {"no lines", {}, false},
        {"a lone winning move", {Centipawns(400)}, true},
        {"a win and a level game", {Centipawns(400), Centipawns(20)}, true},
        {"a win and a small edge", {Centipawns(400), Centipawns(150)}, true},
        {"two wins", {Centipawns(900), Centipawns(300)}, false},
        {"an edge that is no clear win", {Centipawns(250), Centipawns(-300)}, false},
        {"a mate and a won game", {MateIn(2), Centipawns(800)}, true},
        {"two mates", {MateIn(1), MateIn(3)}, false},
        {"a mate and being mated", {MateIn(2), MateIn(-3)}, true},
        {"being mated", {MateIn(-1), MateIn(-1)}, false},
    };
    for (const WinCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(HasUniqueWin(test.lines), test.unique);
    }
}

// Any mate outweighs 5000 centipawns, and a sooner mate is worth more to the side that mates and
// less to the side mated.
TEST(AnalysedLine, MatesOutweighMaterialTheSoonerTheMore) {
    EXPECT_GT(MateIn(1).Value(), MateIn(2).Value());
    EXPECT_GT(MateIn(5).Value(), Centipawns(5000).Value());
    EXPECT_LT(MateIn(-1).Value(), MateIn(-2).Value());
    EXPECT_LT(MateIn(-5).Value(), Centipawns(-5000).Value());
}

} // namespace

namespace {

// alternatives[i] lists the weaker player's moves after i moves of the game; an empty list means
// there is none there.
struct GameCase {
    const char *name;
    const char *moves;
    std::vector<std::string> puzzles; ///< "fen;moves" of each puzzle found
    /// A weaker player's moves beside the game's, by the number of moves before them.
    std::vector<std::vector<std::string>> alternatives = {};
};

// Small searches keep this quick; the positions are simple enough for them.
TEST(PuzzleFinder, KeepsOnlyASingleForcedWin) {
    if (!QFileInfo(Stockfish).isExecutable())
        GTEST_SKIP() << Stockfish << " is not installed";
    const GameCase cases[] = {
        {"a blunder allowing mate on f7",
         "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6",
         {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3;g8f6 h5f7"}},
        {"a queen two pieces can take", "d2d4 e7e5 g1f3 d8g5", {}},
        {"a weaker player's blunder where the game defended",
         "e2e4 e7e5 f1c4 b8c6 d1h5 g7g6",
         {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3;g8f6 h5f7"},
         {{}, {}, {}, {}, {}, {"g8f6", "g7g6"}}},
    };
    // nice -n 19 runs the engine at the lowest scheduling priority.
    UciSession engine("nice", {"-n", "19", Stockfish});
    ASSERT_TRUE(engine.Usable());
    // The third case's alternatives at index 5 put g8f6 beside the game's g7g6, so the puzzle
    // there must come from the alternative rather than from the game.
    PuzzleFinder finder(engine, 20000, 50000);
    for (const GameCase &test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> moves;
        std::istringstream words(test.moves);
        for (std::string move; words >> move;)
            moves.push_back(move);
        std::vector<std::string> found;
        for (const FoundPuzzle &puzzle :
             finder.FromGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", moves,
                             test.alternatives)) {
            // Rebuilds the "fen;moves" form of GameCase::puzzles, with the moves separated by
            // spaces.
            std::string line = puzzle.fen + ';';
            for (std::size_t i = 0; i < puzzle.moves.size(); ++i)
                line += (i ? " " : "") + puzzle.moves[i];
            found.push_back(line);
            std::string why;
            // Each puzzle found must also pass the finder's own confirmation; `why` says why when
            // it does not.
            EXPECT_TRUE(finder.Confirms(puzzle, &why)) << why;
        }
        EXPECT_EQ(found, test.puzzles);
    }
}

} // namespace

namespace {

// The puzzle the first game case finds, reused as log content.
const FoundPuzzle Mate{"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3",
                       {"g8f6", "h5f7"}};

TEST(GameLog, ReadsBackTheEntriesItWrote) {
    std::istringstream in(FormatGameEntry(3, "nivel1", "stockfish1350", {"e2e4", "e7e5"}, {Mate}) +
                          FormatGameEntry(4, "nivel2", "nivel3", {"d2d4"}, {}));
    const GameLog log = ReadGameLog(in);
    EXPECT_EQ(log.games, (std::set<int>{3, 4}));
    ASSERT_EQ(log.puzzles.size(), 1u);
    EXPECT_EQ(log.puzzles[0].first, 3);
    EXPECT_EQ(log.puzzles[0].second.fen, Mate.fen);
    EXPECT_EQ(log.puzzles[0].second.moves, Mate.moves);
}

// Only game 6 may be read back, so a cut entry must give neither game 5 nor its puzzle.
TEST(GameLog, AnEntryCutShortIsNoGame) {
    const std::string whole = FormatGameEntry(5, "nivel1", "nivel2", {"e2e4", "e7e5"}, {Mate});
    // Cut anywhere before its last line ends, the entry gives neither the game nor a puzzle;
    // the next run ends the cut line before writing the game again.
    for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
        // The prefix keeps at most all but the last two characters; the newline after it stands
        // for the next run ending the cut line.
        SCOPED_TRACE(whole.substr(0, length));
        std::istringstream in(whole.substr(0, length) + "\n" +
                              FormatGameEntry(6, "nivel1", "nivel2", {"d2d4"}, {}));
        const GameLog log = ReadGameLog(in);
        EXPECT_EQ(log.games, std::set<int>{6});
        EXPECT_TRUE(log.puzzles.empty());
    }
}

// Each re-check line is keyed by PuzzleKey of its puzzle and holds the moves it stored, three for
// one puzzle and one for the other.
TEST(GameLog, AReCheckStandsForItsPuzzleOnlyWhenWhole) {
    const FoundPuzzle other{Mate.fen, {"d8f6", "h5f7"}};
    const std::string entry = FormatGameEntry(7, "nivel1", "nivel2", {"e2e4"}, {Mate, other});
    const std::string kept = FormatCheckedLine(7, Mate.fen, {"g8f6", "h5f7", "e8e7"});
    const std::string none = FormatCheckedLine(7, other.fen, {"d8f6"});
    std::istringstream in(entry + kept + none);
    const GameLog log = ReadGameLog(in);
    EXPECT_EQ(log.checked.at(PuzzleKey(Mate)), (std::vector<std::string>{"g8f6", "h5f7", "e8e7"}));
    EXPECT_EQ(log.checked.at(PuzzleKey(other)), std::vector<std::string>{"d8f6"});
    // A re-check cut short anywhere is no re-check: the puzzle waits for the next run.
    for (std::size_t length = 0; length + 1 < kept.size(); ++length) {
        SCOPED_TRACE(kept.substr(0, length));
        // Only the first re-check line is cut here, so nothing may appear in `checked`.
        std::istringstream cut(entry + kept.substr(0, length) + "\n");
        EXPECT_TRUE(ReadGameLog(cut).checked.empty());
    }
}

} // namespace
