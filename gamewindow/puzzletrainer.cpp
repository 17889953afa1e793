/*
 * Opens puzzles in the session and sends each finished outcome to the record only when the puzzle
 * on the board was opened rated. Next chooses near the record's rating and marks the puzzle rated;
 * OpenUnrated marks it unrated and passes the outcome to the caller instead. The OnFinished hook
 * reads m_rated only when a puzzle ends, so the flag and OnOutcome are set only after Open
 * succeeds.
 */
#include "puzzletrainer.h"

#include "gamesession.h"
#include "puzzleset.h"
#include "puzzlewords.h"

PuzzleTrainer::PuzzleTrainer(GameSession &game, TChess &board, PuzzleSession::Later later,
                             PuzzleRecord &record, std::function<int(int n)> pick)
    : m_game(game), m_session(game, board, std::move(later)), m_record(record),
      m_pick(std::move(pick)) {
    m_session.OnFinished = [this](const Puzzle &puzzle, bool solved) {
        if (m_rated)
            KeepPuzzleOutcome(m_record, puzzle, solved);
    };
}

void PuzzleTrainer::SetPuzzles(const PuzzleSet &set) {
    m_puzzles = set.Puzzles();
    if (!set.Errors().empty())
        m_game.Say(
            PuzzleText(PuzzleWord::Damaged).arg(QString::fromStdString(set.Errors().front())));
}

bool PuzzleTrainer::Next() {
    const auto chosen = ChooseNextPuzzle(m_puzzles, m_record, m_theme, m_pick);
    if (!chosen) {
        m_game.Say(PuzzleText(PuzzleWord::NoPuzzle));
        return false;
    }
    // The set kept only puzzles whose moves play, so the puzzle opens.
    if (!m_session.Open(m_puzzles[*chosen]))
        return false;
    m_rated = true;
    // Without this, the callback of an earlier unrated puzzle (a streak's) would also hear the
    // outcomes of rated ones.
    m_session.OnOutcome = nullptr;
    return true;
}

bool PuzzleTrainer::OpenUnrated(const Puzzle &puzzle, std::function<void(bool solved)> outcome) {
    if (!m_session.Open(puzzle))
        return false;
    // A puzzle that fails to open leaves the flag and callback of the puzzle before it unchanged.
    m_rated = false;
    m_session.OnOutcome = std::move(outcome);
    return true;
}
