#include "puzzletrainer.h"

#include "gamesession.h"
#include "puzzleset.h"
#include "puzzlewords.h"

PuzzleTrainer::PuzzleTrainer(GameSession &game, TChess &board, PuzzleSession::Later later,
                             PuzzleRecord &record, std::function<int(int n)> pick)
    : m_game(game), m_session(game, board, std::move(later)), m_record(record),
      m_pick(std::move(pick)) {
    m_session.OnFinished = [this](const Puzzle &puzzle, bool solved) {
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
    return m_session.Open(m_puzzles[*chosen]);
}
