// Plays the computer's levels against each other (and, when given, against a UCI engine at a
// limited rating) from a fixed set of balanced openings, and prints for each pairing the
// score, an Elo difference with its 95% error bar, and each side's think time (median, 95th
// percentile, maximum) with how often our search finished its depth. Run it in a Release
// build:
//   engine-strength [--games N] [--budget MS] [--levels 0,1,2,3] [--uci PROGRAM --elo E]
//                   [--uci-budget MS] [--pairings adjacent|none]
// Level 0 is the beginner: one move deep, and a share of random moves. Levels 9 to 11 are
// the outside engine at the game's ratings for them, and need --uci; --uci-budget gives it a
// think time of its own (its ratings are measured near a second a move). "--pairings none"
// plays only the games against the UCI engine at --elo. Each pairing plays N games (half with
// each colour); a game is scored a draw past 300 plies, and won once both sides' scores agree
// for 8 plies that one side is 8 pawns ahead. Every game's result is printed as it ends, so a
// run cut short still tells what it played.
#include "chessbrd.h"
#include "computersettings.h"
#include "enginesearch.h"
#include "fen.h"
#include "san.h"
#include "strengthlevels.h"
#include "uciengine.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// The first moves of common openings, in coordinates, leaving neither side clearly better.
/// Each is played once with each colour, so a pairing of N games meets N / 2 of them.
const char *const Openings[] = {
    "e2e4 c7c5 g1f3",
    "c2c4 e7e5 b1c3 g8f6",
    "e2e4 e7e5 g1f3 b8c6",
    "d2d4 d7d5",
    "e2e4 e7e6",
    "e2e4 c7c6",
    "d2d4 g8f6",
    "e2e4 g7g6",
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6",
    "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6",
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3",
    "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5",
    "e2e4 e7e5 g1f3 g8f6",
    "c2c4 c7c5 b1c3 b8c6",
    "g1f3 d7d5 g2g3 g8f6 f1g2",
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",
    "e2e4 c7c5 b1c3 b8c6 g2g3",
    "d2d4 d7d5 g1f3 g8f6 c1f4",
    "e2e4 e7e6 d2d4 d7d5 b1c3 f8b4",
    "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5",
};

/// A game is scored as won once both sides' scores have agreed, for this many plies in a
/// row, that one side stands this many hundredths of a pawn ahead: the rest would only be
/// the winner converting, at the cost of minutes a game.
constexpr int AdjudicationPlies = 8;
constexpr int AdjudicationMargin = 800;

/// One player: a level of our engine, or the outside engine.
struct Player {
    std::string name;
    int depth = 0; ///< our engine's level; 0 for the outside engine
    std::shared_ptr<UciEngine> outside;
    std::vector<double> thinkMs;
    int illegal = 0;
    /// How often, in percent, a random legal move replaces the search's (the beginner).
    int mistakePercent = 0;
    /// How long it may think over a move.
    std::chrono::milliseconds budget{5000};
    /// Moves of our search, and how many of them finished their full depth in the budget.
    int searched = 0;
    int finished = 0;
};

/// The outside engine at a rating (0: full strength).
Player OutsidePlayer(const std::string &name, const QString &program, int elo) {
    auto engine = std::make_shared<UciEngine>(program);
    engine->SetElo(elo);
    Player player;
    player.name = name;
    player.outside = std::move(engine);
    return player;
}

/// A level as the game plays it: the beginner (0) searches one move deep and slips; 9 to 11
/// are the outside engine at their ratings.
Player LevelPlayer(int level, const QString &program) {
    if (level >= StrengthLevels::First)
        return OutsidePlayer("nível " + std::to_string(level) + " (" +
                                 StrengthLevels::Name(level).toStdString() + ")",
                             program, StrengthLevels::Elo(level));
    Player player;
    player.name = "nível " + std::to_string(level);
    player.depth = std::max(level, 1);
    if (level == ComputerSettings::BeginnerLevel)
        player.mistakePercent = ComputerSettings::BeginnerMistakePercent;
    return player;
}

/// A legal move of the board's side to move chosen at random, as the beginner's slip.
bool RandomMove(const TChessBrd &board, Square &from, Square &to) {
    static std::mt19937 random(12345);
    std::vector<std::pair<Square, Square>> legal;
    for (int f = 1; f <= 64; ++f)
        for (int t = 1; t <= 64; ++t)
            if (board.IsLegalMove(f, t))
                legal.emplace_back(static_cast<Square>(f), static_cast<Square>(t));
    if (legal.empty())
        return false;
    std::tie(from, to) = legal[random() % legal.size()];
    return true;
}

/// The player's move in the board's position, as squares 1..64; false when it has none.
/// `score` is the chosen move's score for the side to move, when the player gave one.
bool ChooseMove(Player &player, const TChessBrd &board, EngineSearch &search, Square &from,
                Square &to, std::optional<int> &score) {
    const auto start = Clock::now();
    bool found = false;
    score.reset();
    if (player.outside) {
        static const std::atomic<bool> never{false};
        if (const auto answer = player.outside->BestMove(board.State(), board.EarlierPositions(),
                                                         player.budget, never)) {
            const std::optional<BoardMove> move = ParseCoordinateMove(answer->move);
            from = move ? move->from : None;
            to = move ? move->to : None;
            found = move && board.IsLegalMove(from, to);
            if (!found)
                ++player.illegal;
            else if (answer->mateIn)
                score = *answer->mateIn > 0 ? EngineSearch::MateScore : -EngineSearch::MateScore;
            else
                score = answer->centipawns;
        }
    }
    if (!found) {
        search.LoadPosition(board.State());
        search.SetEarlierPositions(board.EarlierPositions());
        const int depth = player.depth > 0 ? player.depth : ComputerSettings::MaxLevel;
        search.Think(depth, player.budget);
        ++player.searched;
        player.finished += search.FinishedDepth() >= depth;
        score = search.Score();
        const EngineMove move = search.BestMove();
        from = static_cast<Square>(move.from + 1);
        to = static_cast<Square>(move.to + 1);
        found = board.IsLegalMove(from, to);
    }
    static std::mt19937 slips(54321);
    if (found && player.mistakePercent > 0 &&
        static_cast<int>(slips() % 100) < player.mistakePercent)
        found = RandomMove(board, from, to);
    player.thinkMs.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return found;
}

/// Plays one game; returns white's score (1, 0.5 or 0) and counts its plies in *plies.
double PlayGame(Player &white, Player &black, const char *opening, EngineSearch &search,
                int *plies) {
    TChessBrd board;
    LoadFen(board, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr);
    std::istringstream moves(opening);
    for (std::string word; moves >> word;) {
        const std::optional<BoardMove> move = ParseCoordinateMove(word);
        if (!move || !PlayBoardMove(board, *move)) {
            std::fprintf(stderr, "opening \"%s\": %s is no legal move\n", opening, word.c_str());
            std::exit(1);
        }
    }
    int &ply = *plies;
    int agreedPlies = 0; // plies in a row whose search saw white (> 0) or black (< 0) winning
    for (ply = 0; ply < 300; ++ply) {
        if (board.GameDrawReason() != DrawReason::None)
            return 0.5;
        if (!board.SideToMoveHasMove()) {
            const bool inCheck = board.WhiteToMove() ? board.WhiteInCheckAfter(None, None)
                                                     : board.BlackInCheckAfter(None, None);
            if (!inCheck)
                return 0.5;
            return board.WhiteToMove() ? 0.0 : 1.0;
        }
        // A claimable draw is taken: neither engine plays on for a win there.
        if (board.ClaimableDraw() != DrawReason::None)
            return 0.5;
        Player &mover = board.WhiteToMove() ? white : black;
        Square from = None, to = None;
        std::optional<int> score;
        const bool whiteMoves = board.WhiteToMove();
        if (!ChooseMove(mover, board, search, from, to, score) || !board.PerformMove(from, to))
            return whiteMoves ? 0.0 : 1.0; // a player with no move it can make loses
        const int forWhite = !score ? 0 : whiteMoves ? *score : -*score;
        if (std::abs(forWhite) < AdjudicationMargin)
            agreedPlies = 0;
        else if ((forWhite > 0) == (agreedPlies > 0))
            agreedPlies += forWhite > 0 ? 1 : -1;
        else
            agreedPlies = forWhite > 0 ? 1 : -1;
        if (std::abs(agreedPlies) >= AdjudicationPlies)
            return agreedPlies > 0 ? 1.0 : 0.0;
    }
    return 0.5;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()));
    return values[index];
}

double EloOf(double score) {
    score = std::clamp(score, 0.001, 0.999);
    return -400.0 * std::log10(1.0 / score - 1.0);
}

void Report(const Player &a, const Player &b, const std::vector<double> &scores) {
    const double n = static_cast<double>(scores.size());
    double sum = 0, squares = 0;
    int wins = 0, draws = 0;
    for (double s : scores) {
        sum += s;
        squares += s * s;
        wins += s == 1.0;
        draws += s == 0.5;
    }
    const double mean = sum / n;
    const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean) / n);
    const double low = EloOf(mean - 1.96 * deviation), high = EloOf(mean + 1.96 * deviation);
    std::printf("%s against %s: +%d =%d -%d, score %.1f%%, Elo %+.0f (95%%: %+.0f .. %+.0f)\n",
                b.name.c_str(), a.name.c_str(), wins, draws, static_cast<int>(n) - wins - draws,
                100 * mean, EloOf(mean), low, high);
    for (const Player *p : {&a, &b}) {
        std::string notes;
        if (p->searched > 0)
            notes += ", depth finished on " + std::to_string(100 * p->finished / p->searched) + "%";
        if (p->illegal)
            notes += ", " + std::to_string(p->illegal) + " illegal";
        std::printf("  %s think ms: median %.0f, p95 %.0f, max %.0f over %zu moves%s\n",
                    p->name.c_str(), Percentile(p->thinkMs, 0.5), Percentile(p->thinkMs, 0.95),
                    Percentile(p->thinkMs, 1.0), p->thinkMs.size(), notes.c_str());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int games = 8;
    int budgetMs = 5000;
    int uciBudgetMs = 0; // 0: the same as --budget
    std::vector<int> levels = {1, 2, 3, 4, 5, 6, 7, 8};
    QString uci;
    int elo = 0;
    bool pairings = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--games")
            games = std::max(2, std::atoi(argv[i + 1]));
        else if (option == "--budget")
            budgetMs = std::max(10, std::atoi(argv[i + 1]));
        else if (option == "--uci-budget")
            uciBudgetMs = std::max(10, std::atoi(argv[i + 1]));
        else if (option == "--uci")
            uci = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--pairings")
            pairings = std::string(argv[i + 1]) != "none";
        else if (option == "--elo")
            elo = std::atoi(argv[i + 1]);
        else if (option == "--levels") {
            levels.clear();
            for (const QString &part : QString(argv[i + 1]).split(','))
                levels.push_back(std::clamp(part.toInt(), 0, StrengthLevels::Last));
        }
    }
    if (uci.isEmpty() && std::any_of(levels.begin(), levels.end(),
                                     [](int l) { return l >= StrengthLevels::First; })) {
        std::fprintf(stderr, "levels %d to %d need --uci PROGRAM\n", StrengthLevels::First,
                     StrengthLevels::Last);
        return 2;
    }
    // Each player thinks within its own budget: the outside engine may be given another.
    const auto budgeted = [&](Player player) {
        player.budget =
            std::chrono::milliseconds(player.outside && uciBudgetMs > 0 ? uciBudgetMs : budgetMs);
        return player;
    };
    auto search = std::make_unique<EngineSearch>();

    auto play = [&](Player &a, Player &b) {
        // b is the one measured against a: its score is printed.
        std::vector<double> scores;
        for (int g = 0; g < games; ++g) {
            const char *opening = Openings[(g / 2) % std::size(Openings)];
            const bool bWhite = g % 2 == 0;
            int plies = 0;
            const double white = bWhite ? PlayGame(b, a, opening, *search, &plies)
                                        : PlayGame(a, b, opening, *search, &plies);
            scores.push_back(bWhite ? white : 1.0 - white);
            std::printf("  game %d: %s (%s) scores %.1f against %s in %d plies\n", g + 1,
                        b.name.c_str(), bWhite ? "white" : "black", scores.back(), a.name.c_str(),
                        plies);
            std::fflush(stdout);
        }
        Report(a, b, scores);
    };

    for (std::size_t i = 0; pairings && i + 1 < levels.size(); ++i) {
        Player a = budgeted(LevelPlayer(levels[i], uci));
        Player b = budgeted(LevelPlayer(levels[i + 1], uci));
        play(a, b);
    }
    if (!uci.isEmpty()) {
        for (int level : levels) {
            Player outside = budgeted(OutsidePlayer("UCI Elo " + std::to_string(elo), uci, elo));
            Player own = budgeted(LevelPlayer(level, uci));
            play(outside, own);
        }
    }
    return 0;
}
