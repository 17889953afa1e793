#pragma once

#include "puzzlesession.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class PuzzleTrainer;
class SettingsStore;

/// Streak mode ("Sequência"), without widgets: puzzles one after another, each a little
/// harder than the last, until the first one not solved at once (a wrong move, a hint or
/// the solution ends the streak). The count is said after each solved puzzle and at the end.
/// A streak is a game of its own: it moves neither the rating nor the record, and only the
/// best streak is kept, under "exercicios.sequencia" in the settings store.
class PuzzleStreak {
public:
    /// The difficulty the first puzzle is chosen near, and how much harder each next one is.
    static constexpr int FirstDifficulty = 400;
    static constexpr int DifficultyStep = 100;

    /// The puzzles come from the trainer's file and open in its session, on its theme;
    /// `later` runs the next opening once the last puzzle's words are done; `pick(n)` draws a
    /// number below n.
    PuzzleStreak(PuzzleTrainer &trainer, SettingsStore &store, PuzzleSession::Later later,
                 std::function<int(int n)> pick);

    /// The streak's next puzzle after `solved` puzzles solved: ChooseNextPuzzle's choice for a
    /// player rated FirstDifficulty + solved × DifficultyStep, among the puzzles carrying
    /// `theme` that are not in `given` (the ids of those given in this streak, never given
    /// twice). Nothing when none is left.
    static std::optional<std::size_t> Choose(const std::vector<Puzzle> &puzzles, int solved,
                                             const std::string &theme,
                                             const std::set<std::string> &given,
                                             const std::function<int(int n)> &pick);

    /// Starts a new streak with an easy puzzle; a streak going on is ended first.
    void Start();
    /// Ends the streak going on (the player went to other puzzles), saying its count;
    /// nothing when none is going on.
    void Stop();
    bool Running() const { return m_running; }
    /// The puzzles solved in the streak going on, or in the last one.
    int Count() const { return m_count; }
    /// The best streak kept.
    int Best() const;

private:
    void OpenNext();
    void Outcome(bool solved);
    /// Says the streak's end (StreakEndWords).
    void End();

    PuzzleTrainer &m_trainer;
    SettingsStore &m_store;
    PuzzleSession::Later m_later;
    std::function<int(int n)> m_pick;
    bool m_running = false;
    int m_count = 0;
    int m_bestBefore = 0;          ///< the best kept when the streak began
    std::set<std::string> m_given; ///< the ids of the puzzles given in this streak
    /// An opening left waiting from a streak since ended does nothing.
    unsigned m_serial = 0;
};
