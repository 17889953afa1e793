#include "mistakepuzzles.h"

#include "fen.h"
#include "puzzleline.h"
#include "puzzlethemes.h"
#include "san.h"

namespace {

/// The engine's line where it is a forced mate to its end, else its first move alone: the
/// review judged only that first move, so only a mate shows its replies to be forced.
std::vector<BoardMove> Solution(const Mistake &mistake) {
    const std::size_t matePlies = 2 * static_cast<std::size_t>(mistake.mateMoves) - 1;
    const bool wholeMate = mistake.kind == MistakeKind::MissedMate && mistake.mateMoves > 0 &&
                           mistake.betterLine.size() == matePlies;
    if (wholeMate)
        return mistake.betterLine;
    return {mistake.betterLine.front()};
}

} // namespace

bool IsBigMistake(const Mistake &mistake) {
    return mistake.kind != MistakeKind::LostValue ||
           mistake.lossCentipawns >= ReviewRules::BigMistakeCentipawns;
}

std::vector<MistakePuzzle> MistakePuzzles(const ReviewedGame &game,
                                          const std::vector<Mistake> &mistakes) {
    std::vector<MistakePuzzle> puzzles;
    for (const Mistake &mistake : mistakes) {
        if (!IsBigMistake(mistake) || mistake.betterLine.empty() || mistake.ply == 0 ||
            mistake.ply >= game.moves.size())
            continue;
        const ReviewedMove &led = game.moves[mistake.ply - 1];
        MistakePuzzle made;
        made.moveNumber = mistake.moveNumber;
        made.puzzle.fen = FormatFen(led.before);
        made.puzzle.moves.push_back(FormatCoordinateMove(led.move));
        std::vector<BoardMove> solution = Solution(mistake);
        for (const BoardMove &move : solution)
            made.puzzle.moves.push_back(FormatCoordinateMove(move));
        std::string error;
        std::optional<PuzzleLine> line = PlayPuzzleLine(made.puzzle.fen, made.puzzle.moves, &error);
        // A mate line that does not mate on our board is cut back to its first move.
        if (line && solution.size() > 1 && !line->endsInMate) {
            made.puzzle.moves.resize(2);
            line = PlayPuzzleLine(made.puzzle.fen, made.puzzle.moves, &error);
        }
        if (!line)
            continue;
        made.puzzle.themes = PuzzleThemes(*line);
        made.puzzle.difficulty = PuzzleDifficulty(*line, made.puzzle.themes);
        puzzles.push_back(std::move(made));
    }
    return puzzles;
}
