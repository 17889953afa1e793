#include "puzzlestreak.h"

#include "puzzleid.h"
#include "puzzletrainer.h"
#include "puzzlewords.h"
#include "settingsstore.h"

#include <algorithm>

namespace {

const QString BestName = QStringLiteral("exercicios.sequencia");

/// The streak as ChooseNextPuzzle sees a record: its rating is the difficulty aimed at, and
/// the puzzles it gave count as solved, so that none comes twice. The player's own record
/// plays no part: a puzzle solved in practice may come in a streak.
class StreakRecord : public PuzzleRecord {
public:
    StreakRecord(int difficulty, const std::set<std::string> &given)
        : m_difficulty(difficulty), m_given(given) {}
    Glicko2::Rating Rating() const override {
        Glicko2::Rating rating;
        rating.rating = m_difficulty;
        return rating;
    }
    std::optional<bool> Outcome(const std::string &puzzleId) const override {
        return m_given.count(puzzleId) ? std::optional<bool>(true) : std::nullopt;
    }
    void Keep(const std::string &, bool, const Glicko2::Rating &) override {}

private:
    int m_difficulty;
    const std::set<std::string> &m_given;
};

} // namespace

PuzzleStreak::PuzzleStreak(PuzzleTrainer &trainer, SettingsStore &store, PuzzleSession::Later later,
                           std::function<int(int n)> pick)
    : m_trainer(trainer), m_store(store), m_later(std::move(later)), m_pick(std::move(pick)) {}

std::optional<std::size_t> PuzzleStreak::Choose(const std::vector<Puzzle> &puzzles, int solved,
                                                const std::string &theme,
                                                const std::set<std::string> &given,
                                                const std::function<int(int n)> &pick) {
    const StreakRecord record(FirstDifficulty + solved * DifficultyStep, given);
    return ChooseNextPuzzle(puzzles, record, theme, pick);
}

int PuzzleStreak::Best() const {
    return std::max(0, ParseStoredInteger(m_store.Value(BestName), 0));
}

void PuzzleStreak::Start() {
    Stop();
    ++m_serial;
    m_running = true;
    m_count = 0;
    m_bestBefore = Best();
    m_given.clear();
    m_trainer.Session().Say(PuzzleText(PuzzleWord::StreakStart));
    OpenNext();
}

void PuzzleStreak::Stop() {
    if (m_running)
        End();
}

void PuzzleStreak::OpenNext() {
    const auto chosen = Choose(m_trainer.Puzzles(), m_count, m_trainer.Theme(), m_given, m_pick);
    if (!chosen && m_count == 0) {
        // Nothing to play: no streak took place.
        m_trainer.Session().Say(PuzzleText(PuzzleWord::NoPuzzle));
        m_running = false;
        ++m_serial;
        return;
    }
    if (!chosen) {
        m_trainer.Session().Say(PuzzleText(PuzzleWord::StreakNoMore));
        End();
        return;
    }
    const Puzzle &puzzle = m_trainer.Puzzles()[*chosen];
    m_given.insert(PuzzleId(puzzle));
    const unsigned serial = m_serial;
    if (!m_trainer.OpenUnrated(puzzle, [this, serial](bool solved) {
            if (m_running && serial == m_serial)
                Outcome(solved);
        }))
        End();
}

void PuzzleStreak::Outcome(bool solved) {
    if (!solved) {
        End();
        return;
    }
    ++m_count;
    if (m_count > Best())
        StoreSetting(m_store, BestName, m_count);
    m_trainer.Session().Say(PuzzleText(PuzzleWord::StreakCount).arg(SolvedCountWords(m_count)));
    // The session is still finishing the solved puzzle: the next one opens after it.
    const unsigned serial = m_serial;
    m_later(0, [this, serial] {
        if (m_running && serial == m_serial)
            OpenNext();
    });
}

void PuzzleStreak::End() {
    m_running = false;
    ++m_serial;
    m_trainer.Session().Say(StreakEndWords(m_count, m_bestBefore));
}
