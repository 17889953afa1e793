#pragma once

#include "mistakepuzzles.h"

#include <cstddef>
#include <vector>

class PuzzleTrainer;

/// "Aprender com os erros", without widgets: the big mistakes of the player's reviewed game
/// tried again one by one as puzzles, in the trainer's session. They move neither the
/// rating nor the record: they are the player's own positions, not the file's puzzles.
class MistakePractice {
public:
    explicit MistakePractice(PuzzleTrainer &trainer) : m_trainer(trainer) {}

    /// Starts with the reviewed game's mistake puzzles (MistakePuzzles), opening the first;
    /// when there is none, says that the game had no big mistake. True when one opened.
    bool Begin(std::vector<MistakePuzzle> puzzles);
    /// Opens the next mistake's puzzle; says so when the last one was reached.
    void Next();
    /// Whether the player is going through a game's mistakes.
    bool Active() const { return m_active; }
    /// The player went to other puzzles.
    void Stop() { m_active = false; }

private:
    /// Says which mistake it is and opens its puzzle.
    void Open(std::size_t index);

    PuzzleTrainer &m_trainer;
    std::vector<MistakePuzzle> m_puzzles;
    std::size_t m_index = 0;
    bool m_active = false;
};
