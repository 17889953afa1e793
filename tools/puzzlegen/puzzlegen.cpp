// Makes tactics puzzles from games. Stockfish at limited ratings (UCI_LimitStrength and
// UCI_Elo, so that the mistakes look like people's) plays our own search levels and itself;
// Stockfish at full strength then looks at every position, by nodes rather than time, and
// keeps the positions right after a mistake where exactly one move wins clearly or mates and
// the line stays forced to its end (see PuzzleFinder), each decided from the puzzle's own
// position as the player meets it, without the game's history. The mistakes are the game's
// own and those our shallowest searches would have made in its positions instead of its
// moves.
//
//   puzzlegen [--stockfish PROGRAM] [--seed N] [--games N] [--part K/N] [--log FILE]
//             [--out FILE] [--scan-nodes N] [--check-nodes N]
//   puzzlegen --recheck [--part K/N] [--log FILE] [--out FILE] [--check-nodes N]
//   puzzlegen --export [--log FILE] [--out FILE]
//   puzzlegen --check FILE [--stockfish PROGRAM] [--check-nodes N]
//
// Game n is chosen from the seed and n alone (its opening, its two players and their
// ratings), and our search plays to a fixed depth; Stockfish's own weakened play picks its
// moves with a clock-seeded random, so a game replayed may differ from the first; the
// analysis of a given game is the same on every run. Each game is appended to the log (see
// gamelog.h) once it is done, and a run plays every game below --games the log lacks: a run
// stopped at any moment (Ctrl+C, kill) loses at most the game under way. The default paths
// are the repository's; run it from the repository's root, at the lowest priority:
//   nice -n 19 build/tools/puzzlegen/puzzlegen --games 5000
// With --part K/N a run plays only the games whose number leaves K when divided by N, so
// that N runs, one per core, share the work and the log: each appends a whole entry in one
// write to a file opened for appending, and a reader ignores an entry cut short.
//
// No puzzle ships on the strength of one search: --recheck asks the finder again for each
// logged puzzle's line, from its own position and a fresh hash, and appends the answer to
// the log (resumable, and shared by --part like the games). The puzzle file (--out), written
// again after each game and each re-check run, holds only re-checked puzzles, with the line
// the re-check found, their themes and difficulty; a puzzle left with no unique win is
// dropped. --check asks the same of every puzzle of a puzzle file and lists those that
// disagree.
#include "fen.h"
#include "gamelog.h"
#include "puzzlefinder.h"
#include "puzzleline.h"
#include "puzzleset.h"
#include "puzzlethemes.h"

#include "enginesearch.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char *const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

/// Opening moves the games start from, so that they do not all begin alike.
const char *const Openings[] = {
    "e2e4 e7e5 g1f3 b8c6 f1c4",
    "e2e4 c7c5 g1f3 d7d6",
    "e2e4 e7e6 d2d4 d7d5",
    "e2e4 c7c6 d2d4 d7d5",
    "d2d4 d7d5 c2c4 e7e6",
    "d2d4 g8f6 c2c4 g7g6",
    "c2c4 e7e5 b1c3",
    "g1f3 d7d5 d2d4 g8f6",
    "e2e4 d7d6 d2d4 g8f6",
    "e2e4 e7e5 f2f4",
    "d2d4 f7f5",
    "e2e4 g8f6",
    "e2e4 e7e5 g1f3 g8f6",
    "d2d4 g8f6 c2c4 e7e6 g1f3",
    "e2e4 b7b6",
    "b2b3 e7e5",
    "e2e4 c7c5 b1c3 b8c6 g2g3",
    "d2d4 d7d5 c1f4",
};

/// The ratings Stockfish plays at, the lowest (the one it accepts) most often: the weaker
/// the players, the more mistakes a game holds.
const int Ratings[] = {1350, 1350, 1500, 1700, 2000};

/// The most plies a game lasts; mistakes come early in games between players like these.
constexpr int MaxPlies = 160;
/// A game ends once one side is this many pawns ahead for this many plies in a row: the
/// rest would be mostly the winner collecting, with few mates left to find.
constexpr int LopsidedMaterial = 12;
constexpr int LopsidedPlies = 8;

struct Settings {
    QString stockfish = "/usr/games/stockfish";
    unsigned seed = 1;
    int games = 1000;
    int part = 0;
    int parts = 1;
    std::string log = "tools/puzzlegen/games.log";
    std::string out = "resources/puzzles/puzzles.txt";
    // The look at every position only has to notice a swing of two pawns or more, which a
    // shallow search sees; what is kept is decided by the deeper searches of checkNodes.
    int scanNodes = 20000;
    int checkNodes = 600000;
    int playNodes = 30000;
    bool exportOnly = false;
    bool recheck = false;
    std::string check;
};

/// One player of a game: Stockfish at a rating, or our search at a depth.
struct Player {
    int elo = 0;
    int depth = 0;

    std::string Name() const {
        return elo ? "stockfish" + std::to_string(elo) : "nivel" + std::to_string(depth);
    }
};

GameLog ReadLog(const std::string &path) {
    std::ifstream in(path);
    return ReadGameLog(in);
}

/// Ends the log's last line when a run stopped in the middle of writing it, so that the
/// next game's lines start lines of their own (the cut line is then read as no game).
void EndLastLine(const std::string &path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return;
    in.seekg(-1, std::ios::end);
    if (in.get() != '\n')
        std::ofstream(path, std::ios::app) << '\n';
}

/// Appends a game's entry to the log in one write, so that runs sharing the log never
/// interleave their entries.
bool AppendEntry(const std::string &path, const std::string &entry) {
    QFile log(QString::fromStdString(path));
    if (log.open(QIODevice::Append | QIODevice::Unbuffered) &&
        log.write(entry.data(), static_cast<qint64>(entry.size())) ==
            static_cast<qint64>(entry.size()))
        return true;
    std::fprintf(stderr, "%s cannot be written: %s\n", path.c_str(),
                 log.errorString().toUtf8().constData());
    return false;
}

/// Writes the puzzle file from the log: each re-checked position once, with the line its
/// re-check found, its themes and its difficulty.
bool ExportPuzzles(const Settings &settings) {
    const GameLog log = ReadLog(settings.log);
    std::string text = "# Tactics puzzles made by tools/puzzlegen from its games; the format is "
                       "described in engine/puzzles/puzzleset.h.\n";
    std::set<std::string> seen;
    int count = 0, unchecked = 0, dropped = 0;
    for (const auto &[game, found] : log.puzzles) {
        const std::string key = PuzzleKey(found);
        if (found.moves.empty() || !seen.insert(key).second)
            continue;
        const auto checked = log.checked.find(key);
        if (checked == log.checked.end()) {
            ++unchecked;
            continue;
        }
        if (checked->second.size() < 2) {
            ++dropped; // no unique win was left when asked again
            continue;
        }
        // The reader judges the line first: the themes need a whole, legal line.
        Puzzle puzzle{found.fen, checked->second, {}, PuzzleSet::MinDifficulty};
        std::string error;
        const std::optional<PuzzleLine> line = ParsePuzzleLine(FormatPuzzleLine(puzzle), &error)
                                                   ? PlayPuzzleLine(found.fen, puzzle.moves, &error)
                                                   : std::nullopt;
        if (!line) {
            std::fprintf(stderr, "game %d: a puzzle is refused: %s\n", game, error.c_str());
            continue;
        }
        puzzle.themes = PuzzleThemes(*line);
        puzzle.difficulty = PuzzleDifficulty(*line, puzzle.themes);
        text += FormatPuzzleLine(puzzle) + '\n';
        ++count;
    }
    QSaveFile file(QString::fromStdString(settings.out));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        std::fprintf(stderr, "%s cannot be written: %s\n", settings.out.c_str(),
                     file.errorString().toUtf8().constData());
        return false;
    }
    std::printf("%d puzzles from %zu games in %s (%d dropped by their re-check, %d awaiting it)\n",
                count, log.games.size(), settings.out.c_str(), dropped, unchecked);
    return true;
}

/// A small random number below `count` from the game's own generator.
int Pick(std::mt19937 &random, int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
}

Player PickPlayer(std::mt19937 &random) {
    Player player;
    if (Pick(random, 2) == 0)
        player.elo = Ratings[Pick(random, static_cast<int>(std::size(Ratings)))];
    else
        player.depth = 1 + Pick(random, 4);
    return player;
}

/// The moves of game n, played to its end, a draw, MaxPlies or the point where one side is
/// far ahead in material for good.
std::vector<std::string> PlayGame(const Settings &settings, int number, UciSession &stockfish,
                                  EngineSearch &search, Player *white, Player *black) {
    std::seed_seq seeds{settings.seed, static_cast<unsigned>(number)};
    std::mt19937 random(seeds);
    const char *opening = Openings[Pick(random, static_cast<int>(std::size(Openings)))];
    *white = PickPlayer(random);
    *black = PickPlayer(random);
    TChessBrd board(TChessBrd::Engine::Without);
    LoadFen(board, StartFen, nullptr);
    std::vector<std::string> moves;
    std::istringstream openingMoves(opening);
    for (std::string move; openingMoves >> move;) {
        PlayBoardMove(board, *ParseCoordinateMove(move));
        moves.push_back(move);
    }
    stockfish.NewGame();
    int lopsided = 0;
    while (static_cast<int>(moves.size()) < MaxPlies && board.SideToMoveHasMove() &&
           board.GameDrawReason() == DrawReason::None &&
           board.ClaimableDraw() == DrawReason::None && lopsided < LopsidedPlies) {
        const Player &mover = board.WhiteToMove() ? *white : *black;
        std::string move;
        if (mover.elo) {
            stockfish.SetElo(mover.elo);
            move = stockfish.Play(StartFen, moves, settings.playNodes);
        } else {
            search.LoadPosition(board.State());
            search.SetEarlierPositions(board.EarlierPositions());
            search.Think(mover.depth);
            const std::string line = search.PrincipalLine();
            move = line.substr(0, line.find(' '));
        }
        const std::optional<BoardMove> parsed = ParseCoordinateMove(move);
        if (!parsed || !PlayBoardMove(board, *parsed))
            break;
        moves.push_back(move);
        lopsided = std::abs(MaterialBalance(board.State())) >= LopsidedMaterial ? lopsided + 1 : 0;
    }
    return moves;
}

/// The search depths whose moves stand for a weaker player's in every position of a game.
const int WeakerDepths[] = {1, 2};

/// What weaker players would have played in each position of a game instead of its move:
/// a game between strong players holds few mistakes, but nearly every position of it is
/// one where a weaker player could go wrong.
std::vector<std::vector<std::string>> WeakerMoves(EngineSearch &search,
                                                  const std::vector<std::string> &moves) {
    TChessBrd board(TChessBrd::Engine::Without);
    LoadFen(board, StartFen, nullptr);
    std::vector<std::vector<std::string>> weaker;
    for (const std::string &played : moves) {
        std::vector<std::string> here;
        for (const int depth : WeakerDepths) {
            search.LoadPosition(board.State());
            search.SetEarlierPositions(board.EarlierPositions());
            search.Think(depth);
            const std::string line = search.PrincipalLine();
            const std::string move = line.substr(0, line.find(' '));
            if (!move.empty() && move != played &&
                std::find(here.begin(), here.end(), move) == here.end())
                here.push_back(move);
        }
        weaker.push_back(std::move(here));
        const std::optional<BoardMove> parsed = ParseCoordinateMove(played);
        if (!parsed || !PlayBoardMove(board, *parsed))
            break;
    }
    return weaker;
}

/// Whether an engine started from the settings answers; says so when it does not.
bool Answers(UciSession &engine, const Settings &settings) {
    if (engine.Usable())
        return true;
    std::fprintf(stderr, "Stockfish (%s) does not answer\n",
                 settings.stockfish.toUtf8().constData());
    return false;
}

bool Generate(const Settings &settings) {
    UciSession player(settings.stockfish);
    UciSession analyser(settings.stockfish);
    if (!Answers(player, settings) || !Answers(analyser, settings))
        return false;
    PuzzleFinder finder(analyser, settings.scanNodes, settings.checkNodes);
    EngineSearch search;
    const GameLog done = ReadLog(settings.log);
    EndLastLine(settings.log);
    std::size_t puzzles = done.puzzles.size();
    for (int number = 0; number < settings.games; ++number) {
        if (number % settings.parts != settings.part || done.games.count(number))
            continue;
        const auto start = std::chrono::steady_clock::now();
        Player white, black;
        const std::vector<std::string> moves =
            PlayGame(settings, number, player, search, &white, &black);
        const std::vector<FoundPuzzle> found =
            finder.FromGame(StartFen, moves, WeakerMoves(search, moves));
        if (!player.Usable() || !analyser.Usable()) {
            std::fprintf(stderr, "Stockfish stopped answering in game %d\n", number);
            return false;
        }
        const std::string entry = FormatGameEntry(number, white.Name(), black.Name(), moves, found);
        if (!AppendEntry(settings.log, entry))
            return false;
        puzzles += found.size();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("game %d: %s - %s, %zu plies, %zu puzzles in %.0f s (%zu in all)\n", number,
                    white.Name().c_str(), black.Name().c_str(), moves.size(), found.size(), seconds,
                    puzzles);
        std::fflush(stdout);
        if (!ExportPuzzles(settings))
            return false;
    }
    return true;
}

/// Asks the finder again, from each logged puzzle's own position and a fresh hash, for its
/// forced line, and appends the answer to the log; puzzles already re-checked are left, so a
/// stopped run resumes where it was.
bool Recheck(const Settings &settings) {
    UciSession analyser(settings.stockfish);
    if (!Answers(analyser, settings))
        return false;
    PuzzleFinder finder(analyser, settings.scanNodes, settings.checkNodes);
    const GameLog log = ReadLog(settings.log);
    EndLastLine(settings.log);
    std::set<std::string> asked;
    int same = 0, other = 0, none = 0;
    for (const auto &[game, found] : log.puzzles) {
        const std::string key = PuzzleKey(found);
        if (found.moves.empty() || game % settings.parts != settings.part ||
            log.checked.count(key) || !asked.insert(key).second)
            continue;
        std::vector<std::string> moves{found.moves.front()};
        if (const auto line = finder.Decide(found.fen, found.moves.front()))
            moves.insert(moves.end(), line->begin(), line->end());
        if (!analyser.Usable()) {
            std::fprintf(stderr, "Stockfish stopped answering in game %d\n", game);
            return false;
        }
        if (!AppendEntry(settings.log, FormatCheckedLine(game, found.fen, moves)))
            return false;
        ++(moves.size() < 2 ? none : moves == found.moves ? same : other);
        std::printf("game %d: %s (%d the same, %d another line, %d no unique win)\n", game,
                    key.c_str(), same, other, none);
        std::fflush(stdout);
    }
    return ExportPuzzles(settings);
}

bool Check(const Settings &settings) {
    const PuzzleSet set = PuzzleSet::FromFile(QString::fromStdString(settings.check));
    for (const std::string &error : set.Errors())
        std::fprintf(stderr, "%s\n", error.c_str());
    UciSession analyser(settings.stockfish);
    if (!Answers(analyser, settings))
        return false;
    PuzzleFinder finder(analyser, settings.scanNodes, settings.checkNodes);
    int failed = 0;
    for (const Puzzle &puzzle : set.Puzzles()) {
        std::string why;
        if (!finder.Confirms(FoundPuzzle{puzzle.fen, puzzle.moves}, &why)) {
            std::printf("%s: %s\n", FormatPuzzleLine(puzzle).c_str(), why.c_str());
            ++failed;
        }
    }
    std::printf("%zu puzzles, %d not confirmed, %zu lines refused\n", set.Puzzles().size(), failed,
                set.Errors().size());
    return failed == 0 && set.Errors().empty();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--export")
            settings.exportOnly = true;
        else if (option == "--recheck")
            settings.recheck = true;
        else if (option == "--stockfish" && hasValue)
            settings.stockfish = argv[++i];
        else if (option == "--seed" && hasValue)
            settings.seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (option == "--games" && hasValue)
            settings.games = std::atoi(argv[++i]);
        else if (option == "--part" && hasValue &&
                 std::sscanf(argv[i + 1], "%d/%d", &settings.part, &settings.parts) == 2 &&
                 settings.parts > 0 && settings.part >= 0 && settings.part < settings.parts)
            ++i;
        else if (option == "--log" && hasValue)
            settings.log = argv[++i];
        else if (option == "--out" && hasValue)
            settings.out = argv[++i];
        else if (option == "--scan-nodes" && hasValue)
            settings.scanNodes = std::atoi(argv[++i]);
        else if (option == "--check-nodes" && hasValue)
            settings.checkNodes = std::atoi(argv[++i]);
        else if (option == "--check" && hasValue)
            settings.check = argv[++i];
        else {
            std::fprintf(stderr, "usage: see the head of tools/puzzlegen/puzzlegen.cpp\n");
            return 2;
        }
    }
    if (!settings.check.empty())
        return Check(settings) ? 0 : 1;
    if (settings.recheck)
        return Recheck(settings) ? 0 : 1;
    if (settings.exportOnly)
        return ExportPuzzles(settings) ? 0 : 1;
    return Generate(settings) ? 0 : 1;
}
