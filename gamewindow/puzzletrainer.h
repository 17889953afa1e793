#pragma once

#include "puzzlerating.h"
#include "puzzlesession.h"

#include <QString>
#include <functional>
#include <set>
#include <string>
#include <vector>

class PuzzleSet;

/// Practice that adapts, without widgets: the puzzles of the file, the player's record and
/// rating, the chosen theme, and the puzzle session that the next puzzle opens in. Each
/// finished puzzle's outcome goes to the record.
class PuzzleTrainer {
public:
    /// `pick(n)` draws a number below n (the programs draw at random, tests choose).
    PuzzleTrainer(GameSession &game, TChess &board, PuzzleSession::Later later,
                  PuzzleRecord &record, std::function<int(int n)> pick);

    /// The puzzles to practise with; the first line the file refused is said with its
    /// reason, and the others are practised all the same.
    void SetPuzzles(const PuzzleSet &set);
    /// Only puzzles carrying this theme word from now on; empty for any.
    void SetTheme(const std::string &theme) { m_theme = theme; }
    const std::string &Theme() const { return m_theme; }

    /// Opens the next puzzle near the player's rating; says so when none is left. True when
    /// one opened.
    bool Next();
    /// Opens a puzzle that moves neither the rating nor the record (one of a streak, one from
    /// the player's own game); its outcome goes to `outcome`, as PuzzleSession::OnOutcome
    /// tells it. The puzzles Next() opens are rated again.
    bool OpenUnrated(const Puzzle &puzzle, std::function<void(bool solved)> outcome);

    /// The puzzles to practise with.
    const std::vector<Puzzle> &Puzzles() const { return m_puzzles; }

    PuzzleSession &Session() { return m_session; }
    const PuzzleRecord &Record() const { return m_record; }

private:
    GameSession &m_game;
    PuzzleSession m_session;
    PuzzleRecord &m_record;
    std::function<int(int n)> m_pick;
    std::vector<Puzzle> m_puzzles;
    std::string m_theme;
    /// Whether the puzzle on the board counts for the rating and the record.
    bool m_rated = true;
};
