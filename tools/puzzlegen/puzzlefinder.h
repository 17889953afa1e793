#pragma once

#include "ucisession.h"

#include <optional>
#include <string>
#include <vector>

/// A puzzle as the finder keeps it: the position before the mistake and the moves from
/// there (the mistake, then the solution).
struct FoundPuzzle {
    std::string fen;
    std::vector<std::string> moves;
};

/// Finds puzzles in a game with an engine at full strength: positions right after a mistake
/// where exactly one move wins clearly or mates, and the line stays forced to its end.
class PuzzleFinder {
public:
    /// A score, in centipawns, that wins clearly.
    static constexpr int WinningScore = 300;
    /// The best score a second-best move may have beside a winning one.
    static constexpr int NotWinningScore = 150;
    /// A score below which the mover was already losing before its mistake: only a move
    /// that lets itself be mated still counts as one there.
    static constexpr int LostScore = -400;
    /// How much a mistake must lose, in centipawns, for the mover.
    static constexpr int MistakeLoss = 200;
    /// Values above this are mates (see AnalysedLine::Value).
    static constexpr int MateValue = 90000;
    /// The most solver moves of a line that mates, and of one that wins material.
    static constexpr int MaxMateMoves = 4;
    static constexpr int MaxWinningMoves = 3;

    /// `scanNodes` bounds the look at every position of a game, `checkNodes` the searches
    /// that decide and follow a puzzle.
    PuzzleFinder(UciSession &engine, int scanNodes, int checkNodes);

    /// The puzzles in a game played from `fen`: after its own mistakes, and after each of
    /// `alternatives[i]`, moves a weaker player would have made in the position after i
    /// moves, when that move is a mistake.
    std::vector<FoundPuzzle>
    FromGame(const std::string &fen, const std::vector<std::string> &moves,
             const std::vector<std::vector<std::string>> &alternatives = {});
    /// The solver's forced line after `mistake` is played from `fen`, searched from a fresh
    /// hash, or nothing when the position then has no unique winning move. A puzzle is
    /// decided by this alone, from its own position and not the game's history, so that the
    /// same search asked again gives the same answer.
    std::optional<std::vector<std::string>> Decide(const std::string &fen,
                                                   const std::string &mistake);
    /// Whether the finder, asked again from the position after the puzzle's first move,
    /// gives the same forced line: each solver move the only clear win and a mate still a
    /// mate. On failure *why says what it finds instead.
    bool Confirms(const FoundPuzzle &puzzle, std::string *why);

private:
    /// Adds the puzzle after `mistake`, played after `before`, when the move loses enough and
    /// leaves one forced win; `scoreBefore` and `scoreAfter` are the positions' scores for
    /// their sides to move.
    void Consider(const std::string &fen, const std::vector<std::string> &before,
                  const std::string &mistake, int scoreBefore, int scoreAfter,
                  std::vector<FoundPuzzle> &found);
    /// The forced line from the position `moves` reach from `fen` (the solver to move), or
    /// nothing when the position has no unique winning move.
    std::optional<std::vector<std::string>> ForcedLine(const std::string &fen,
                                                       std::vector<std::string> moves);

    UciSession &m_engine;
    int m_scanNodes;
    int m_checkNodes;
};

/// Whether the first of an engine's best lines wins clearly while the second does not.
bool HasUniqueWin(const std::vector<AnalysedLine> &lines);
