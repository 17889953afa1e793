/*
 * Finds puzzles in a game by engine search. FromGame scores every position with a shallow one-line
 * search and passes each move whose score swing marks a mistake to Consider. Consider rebuilds the
 * position before that move and asks Decide for the solver's line. Decide clears the hash and runs
 * ForcedLine, which walks the line with deeper two-line searches, one solver move and one reply at
 * a time.
 */
#include "puzzlefinder.h"

#include "fen.h"
#include "puzzleline.h"

#include <algorithm>

// Value() puts mates on the same scale above any centipawn score, for example mate in 2 as 99998.
// A single returned line means only one legal move. Beside a mate, a second line that wins
// material is still allowed; only a second mate spoils it.
bool HasUniqueWin(const std::vector<AnalysedLine> &lines) {
    if (lines.empty() || lines[0].Value() < PuzzleFinder::WinningScore)
        return false;
    if (lines.size() < 2)
        return true;
    const AnalysedLine &second = lines[1];
    if (lines[0].mateIn)
        return !(second.mateIn && *second.mateIn > 0);
    return second.Value() <= PuzzleFinder::NotWinningScore;
}

PuzzleFinder::PuzzleFinder(UciSession &engine, int scanNodes, int checkNodes)
    : m_engine(engine), m_scanNodes(scanNodes), m_checkNodes(checkNodes) {}

std::vector<FoundPuzzle>
PuzzleFinder::FromGame(const std::string &fen, const std::vector<std::string> &moves,
                       const std::vector<std::vector<std::string>> &alternatives) {
    std::vector<FoundPuzzle> found;
    m_engine.NewGame();
    // scores[i]: the score of the position after i moves for its side to move.
    std::vector<std::optional<int>> scores;
    // The loop runs moves.size()+1 times, so the final position is scored too. A finished game
    // there returns no line, and its score stays nullopt.
    for (std::size_t i = 0; i <= moves.size(); ++i) {
        const std::vector<std::string> played(moves.begin(), moves.begin() + i);
        const std::vector<AnalysedLine> lines = m_engine.Analyse(fen, played, m_scanNodes, 1);
        scores.push_back(lines.empty() ? std::nullopt : std::optional(lines[0].Value()));
    }
    // Move i-1 leads from position i-1 to position i. Its mover's score is scores[i-1], and the
    // score after it, scores[i], is from the opponent's side.
    for (std::size_t i = 1; i < scores.size(); ++i)
        if (scores[i] && scores[i - 1])
            Consider(fen, {moves.begin(), moves.begin() + i - 1}, moves[i - 1], *scores[i - 1],
                     *scores[i], found);
    for (std::size_t i = 0; i < alternatives.size() && i < scores.size(); ++i) {
        const std::vector<std::string> before(moves.begin(), moves.begin() + i);
        for (const std::string &move : alternatives[i]) {
            // An alternative that equals the game's own move was already judged in the loop above.
            if (!scores[i] || (i < moves.size() && move == moves[i]))
                continue;
            std::vector<std::string> after = before;
            after.push_back(move);
            const std::vector<AnalysedLine> lines = m_engine.Analyse(fen, after, m_scanNodes, 1);
            if (!lines.empty())
                Consider(fen, before, move, *scores[i], lines[0].Value(), found);
        }
    }
    return found;
}

void PuzzleFinder::Consider(const std::string &fen, const std::vector<std::string> &before,
                            const std::string &mistake, int scoreBefore, int scoreAfter,
                            std::vector<FoundPuzzle> &found) {
    // The mover was already being mated, so no move from here is a mistake of its own.
    if (scoreBefore <= -MateValue)
        return;
    // scoreBefore + scoreAfter is what the move cost the mover. For example, +50 before and +300
    // for the opponent after costs 350, which passes. A move that lets the opponent mate counts
    // even below LostScore.
    const bool lost = scoreAfter >= WinningScore && scoreBefore >= LostScore &&
                      scoreBefore + scoreAfter >= MistakeLoss;
    if (!lost && scoreAfter < MateValue)
        return;
    std::string error;
    const std::optional<PuzzleLine> replay = PlayPuzzleLine(fen, before, &error);
    if (!replay)
        return;
    FoundPuzzle puzzle;
    puzzle.fen = FormatFen(replay->positions.back());
    const std::optional<std::vector<std::string>> line = Decide(puzzle.fen, mistake);
    if (!line)
        return;
    puzzle.moves.push_back(mistake);
    puzzle.moves.insert(puzzle.moves.end(), line->begin(), line->end());
    found.push_back(std::move(puzzle));
}

std::optional<std::vector<std::string>> PuzzleFinder::Decide(const std::string &fen,
                                                             const std::string &mistake) {
    m_engine.NewGame();
    return ForcedLine(fen, {mistake});
}

std::optional<std::vector<std::string>> PuzzleFinder::ForcedLine(const std::string &fen,
                                                                 std::vector<std::string> moves) {
    std::vector<std::string> line;
    std::optional<bool> mates;
    for (int solverMoves = 0;; ++solverMoves) {
        const std::vector<AnalysedLine> lines = m_engine.Analyse(fen, moves, m_checkNodes, 2);
        const bool unique = HasUniqueWin(lines);
        if (solverMoves == 0) {
            if (!unique || lines.size() < 2)
                return std::nullopt; // no win, two wins, or a move forced by the rules
            mates = lines[0].mateIn.has_value();
            if (*mates && *lines[0].mateIn > MaxMateMoves)
                return std::nullopt;
        } else if (!unique || (*mates && !lines[0].mateIn)) {
            if (*mates)
                return std::nullopt; // a mate must stay forced to the end
            line.pop_back();         // the line ends with the solver's last forced move
            return line;
        }
        const std::string best = lines[0].moves.front();
        line.push_back(best);
        moves.push_back(best);
        const std::vector<AnalysedLine> replies = m_engine.Analyse(fen, moves, m_checkNodes, 1);
        if (replies.empty())
            return line; // the solver's move ended the game

        // A material line stops after MaxWinningMoves solver moves, ending on the solver's move. A
        // mate line that has not mated within MaxMateMoves solver moves is refused.
        if (!*mates && solverMoves + 1 >= MaxWinningMoves)
            return line;
        if (*mates && solverMoves + 1 >= MaxMateMoves)
            return std::nullopt;
        line.push_back(replies[0].moves.front());
        moves.push_back(replies[0].moves.front());
    }
}

// `why` is written without a null check, so callers must pass a pointer.
bool PuzzleFinder::Confirms(const FoundPuzzle &puzzle, std::string *why) {
    if (puzzle.moves.empty()) {
        *why = "sem lances";
        return false;
    }
    const std::optional<std::vector<std::string>> line = Decide(puzzle.fen, puzzle.moves.front());
    if (!line) {
        *why = "não há mais uma só vitória";
        return false;
    }
    // The four-iterator std::equal also compares lengths, so a line that grew or shrank fails too.
    if (!std::equal(line->begin(), line->end(), puzzle.moves.begin() + 1, puzzle.moves.end())) {
        *why = "a linha forçada agora é outra:";
        for (const std::string &move : *line)
            *why += " " + move;
        return false;
    }
    return true;
}
