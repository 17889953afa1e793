/*
 * Takes the player through a reviewed game's mistake puzzles in order: Begin keeps the list and
 * opens the first, Next steps m_index forward, and Open says which mistake it is before the
 * trainer opens its puzzle unrated.
 */
#include "mistakepractice.h"

#include "puzzletrainer.h"
#include "puzzlewords.h"

bool MistakePractice::Begin(std::vector<MistakePuzzle> puzzles) {
    m_puzzles = std::move(puzzles);
    m_active = !m_puzzles.empty();
    PuzzleSession &session = m_trainer.Session();
    if (!m_active) {
        session.Say(PuzzleText(PuzzleWord::NoBigMistake));
        return false;
    }
    session.Say(PuzzleText(PuzzleWord::MistakesStart)
                    .arg(BigMistakeCountWords(static_cast<int>(m_puzzles.size()))));
    Open(0);
    return true;
}

void MistakePractice::Next() {
    if (!m_active)
        return;
    // At the last puzzle (m_index 2 of 3, so 2 + 1 >= 3) the player only hears that there are no
    // more, and m_index stays where it is.
    if (m_index + 1 >= m_puzzles.size()) {
        m_trainer.Session().Say(PuzzleText(PuzzleWord::MistakesNoMore));
        return;
    }
    Open(m_index + 1);
}

void MistakePractice::Open(std::size_t index) {
    m_index = index;
    const MistakePuzzle &mistake = m_puzzles[index];
    m_trainer.Session().Say(PuzzleText(PuzzleWord::MistakeLead)
                                .arg(index + 1)
                                .arg(m_puzzles.size())
                                .arg(mistake.moveNumber));
    // The review made each puzzle from moves that play, so it opens.
    m_trainer.OpenUnrated(mistake.puzzle, [](bool) {});
}
