// Puzzles in the game window: the "Exercícios" menu and its keys, which only turn into calls
// on the puzzle trainer, the streak and the practice of a reviewed game's mistakes; they and
// the puzzle session decide and say everything.
#include "chessdialog.h"

#include "localpuzzlerecord.h"
#include "pagefetch.h"
#include "puzzleset.h"
#include "puzzletrainer.h"
#include "puzzlewords.h"
#include "serverpuzzlerecord.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>

// Builds the Exercícios menu: each item's key runs one handler below, and the Tema submenu holds
// one checkable entry per theme, with the any-theme entry (an empty theme string) added first and
// the only one whose theme is empty to start checked.
void Tfrmchessdialog::CreatePuzzleMenu() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("E&xercícios"));
    AddItem(menu, QStringLiteral("Próximo exercício"), QKeySequence(Qt::CTRL | Qt::Key_N),
            &Tfrmchessdialog::mnuproximoexercicioClick);
    AddItem(menu, QStringLiteral("Dica"), QKeySequence(Qt::CTRL | Qt::Key_D),
            &Tfrmchessdialog::mnudicaClick);
    AddItem(menu, QStringLiteral("Solução"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
            &Tfrmchessdialog::mnusolucaoClick);
    AddItem(menu, QStringLiteral("Recomeçar o exercício"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &Tfrmchessdialog::mnurecomecarClick);
    AddItem(menu, QStringLiteral("Repetir a posição do exercício"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
            &Tfrmchessdialog::mnuposicaoexercicioClick);
    AddItem(menu, QStringLiteral("Aprender com os erros"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
            &Tfrmchessdialog::mnuaprendererrosClick);
    AddItem(menu, QStringLiteral("Sequência"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            &Tfrmchessdialog::mnusequenciaClick);
    QMenu *themes = menu->addMenu(QStringLiteral("Tema"));
    // A QActionGroup is exclusive by default, so checking one theme unchecks the one before; the
    // group belongs to the submenu and goes with it.
    auto *group = new QActionGroup(themes);
    const auto addTheme = [&](const QString &caption, const std::string &theme) {
        QAction *action = themes->addAction(caption);
        action->setCheckable(true);
        action->setChecked(theme.empty());
        group->addAction(action);
        // The theme is captured by value, so each action keeps its own string after the loop has
        // moved on.
        connect(action, &QAction::triggered, this, [this, theme] { ChoosePuzzleTheme(theme); });
    };
    addTheme(PuzzleText(PuzzleWord::AnyTheme), {});
    for (const std::string &theme : PuzzleThemeNames())
        addTheme(ThemeWord(theme), theme);
}

// Builds the trainer on first use and caches it; m_streak and m_mistakePractice exist only once
// this has succeeded, so callers that use them call this first and stop when it returns null.
PuzzleTrainer *Tfrmchessdialog::Puzzles() {
    if (m_puzzles)
        return m_puzzles.get();
    // Refused while a game on line goes on: its moves are the player's own to the relay.
    if (IsOnline()) {
        // Nothing is built here, so a later call once the game on line is over tries again.
        xad.Speech().SayText(PuzzleText(PuzzleWord::NotOnline));
        return nullptr;
    }
    // The centre hands the session only to a logged-in player's window.
    if (m_puzzlePlayer > 0 && !PageSession().isEmpty()) {
        auto record = std::make_unique<ServerPuzzleRecord>(
            m_services.postPage, m_services.siteUrl, m_puzzlePlayer, *m_services.settings,
            [this](int delayMs, std::function<void()> task) {
                // With the window as the timer's context, Qt drops a pending task if the window is
                // destroyed before the delay ends.
                QTimer::singleShot(delayMs, this, std::move(task));
            });
        record->OnSay = [this](const QString &text) { SayTextAfterClips(text); };
        record->Start();
        // Kept in a member because the trainer below is handed a reference to it, not ownership.
        m_puzzleRecord = std::move(record);
    } else {
        m_puzzleRecord = std::make_unique<LocalPuzzleRecord>(*m_services.settings);
    }
    m_puzzles = std::make_unique<PuzzleTrainer>(
        session, xad,
        [this](int delayMs, std::function<void()> task) {
            QTimer::singleShot(delayMs, this, std::move(task));
        },
        *m_puzzleRecord,
        [](int n) { return static_cast<int>(QRandomGenerator::global()->bounded(n)); });
    // Shown as well as said, so that a screen reader can read a long position again.
    m_puzzles->Session().OnSay = [this](const QString &text) {
        ShowStatus(text, StatusKind::News);
        SayTextAfterClips(text);
    };
    // The puzzle collection comes from the application's resources, not from a file on disk.
    m_puzzles->SetPuzzles(PuzzleSet::FromFile(QStringLiteral(":/puzzles/puzzles.txt")));
    m_streak = std::make_unique<PuzzleStreak>(
        *m_puzzles, *m_services.settings,
        [this](int delayMs, std::function<void()> task) {
            QTimer::singleShot(delayMs, this, std::move(task));
        },
        [](int n) { return static_cast<int>(QRandomGenerator::global()->bounded(n)); });
    m_mistakePractice = std::make_unique<MistakePractice>(*m_puzzles);
    return m_puzzles.get();
}

// The player number is set first because the first call to Puzzles() reads it to choose the
// record; once the trainer exists, a new number no longer changes the record.
void Tfrmchessdialog::StartPuzzles(const QString &theme, int player) {
    m_puzzlePlayer = player;
    if (PuzzleTrainer *trainer = Puzzles()) {
        trainer->SetTheme(theme.toStdString());
        trainer->Next();
    }
}

// Each of the hint, solution, retry and position handlers goes through here: the open session, or
// null after telling the player that no puzzle is open.
PuzzleSession *Tfrmchessdialog::OpenPuzzle() {
    if (m_puzzles && m_puzzles->Session().IsOpen())
        return &m_puzzles->Session();
    xad.Speech().SayText(PuzzleText(PuzzleWord::NotOpen));
    return nullptr;
}

bool Tfrmchessdialog::MayReplaceGameWithPuzzle() {
    // A key pressed by mistake must not cost the player the game they are playing.
    return !session.HoldsUnfinishedGame() || ConfirmInterruption();
}

// Confirms first, so a refusal leaves both game and review untouched; the streak and the practice
// stop before the next single puzzle.
void Tfrmchessdialog::mnuproximoexercicioClick() {
    if (!MayReplaceGameWithPuzzle())
        return;
    if (m_review)
        LeaveReview();
    if (PuzzleTrainer *trainer = Puzzles()) {
        LeavePuzzleModes();
        trainer->Next();
    }
}

// Called only after Puzzles() has succeeded, when both pointers are set.
void Tfrmchessdialog::LeavePuzzleModes() {
    m_streak->Stop();
    m_mistakePractice->Stop();
}

// Outside a review the key only continues a practice that is already running; inside one it waits
// until the analysis ends.
void Tfrmchessdialog::mnuaprendererrosClick() {
    if (!m_review) {
        if (m_mistakePractice && m_mistakePractice->Active())
            m_mistakePractice->Next();
        else
            xad.Speech().SayText(PuzzleText(PuzzleWord::MistakesNeedReview));
        return;
    }
    if (!m_review->analysed) {
        SayReviewProgress();
        return;
    }
    if (!Puzzles())
        return;
    // The puzzles are taken from the review before CloseReview destroys it.
    std::vector<MistakePuzzle> puzzles = MistakePuzzles(m_review->game, m_review->mistakes);
    // With none the review stays open, where the player was.
    if (!puzzles.empty()) {
        // Confirmation is asked only when there are puzzles to replace the game with.
        if (!MayReplaceGameWithPuzzle())
            return;
        m_streak->Stop();
        CloseReview();
    }
    // Begin runs even with an empty list; what it says then is the practice's own.
    m_mistakePractice->Begin(std::move(puzzles));
}

void Tfrmchessdialog::mnusequenciaClick() {
    if (!MayReplaceGameWithPuzzle())
        return;
    if (m_review)
        LeaveReview();
    // Practice and streak are exclusive: the practice stops before the streak starts.
    if (Puzzles()) {
        m_mistakePractice->Stop();
        m_streak->Start();
    }
}

void Tfrmchessdialog::mnudicaClick() {
    if (PuzzleSession *puzzle = OpenPuzzle())
        puzzle->Hint();
}

void Tfrmchessdialog::mnusolucaoClick() {
    if (PuzzleSession *puzzle = OpenPuzzle())
        puzzle->ShowSolution();
}

void Tfrmchessdialog::mnurecomecarClick() {
    if (PuzzleSession *puzzle = OpenPuzzle())
        puzzle->Retry();
}

void Tfrmchessdialog::mnuposicaoexercicioClick() {
    if (PuzzleSession *puzzle = OpenPuzzle())
        puzzle->RepeatPosition();
}

// Building the trainer here keeps the chosen theme for the first puzzle; an empty theme is said as
// "any theme".
void Tfrmchessdialog::ChoosePuzzleTheme(const std::string &theme) {
    if (PuzzleTrainer *trainer = Puzzles()) {
        trainer->SetTheme(theme);
        xad.Speech().SayText(
            PuzzleText(PuzzleWord::ThemeChosen)
                .arg(theme.empty() ? PuzzleText(PuzzleWord::AnyTheme) : ThemeWord(theme)));
    }
}
