// The coach: "Sugerir jogada" says the best move for the player in words, and "Por que essa
// jogada?" says in one line what it does. The outside engine answers when it is installed,
// else our own engine at its strongest.
#include "chessdialog.h"

#include "moveadvice.h"

#include <QAction>
#include <QMenu>

#include <chrono>

namespace {

/// How long the coach may think about one suggestion.
constexpr std::chrono::milliseconds CoachBudget{3000};

} // namespace

void Tfrmchessdialog::CreateCoachItems(QMenu *menu) {
    m_coach = std::make_unique<MoveCoach>(m_services.strongEngine);
    AddItem(menu, QStringLiteral("Sugerir jogada"), QKeySequence(Qt::CTRL | Qt::Key_J),
            &Tfrmchessdialog::mnusugerirClick);
    AddItem(menu, QStringLiteral("Por que essa jogada?"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), &Tfrmchessdialog::mnuporqueClick);
}

void Tfrmchessdialog::mnusugerirClick() {
    if (session.GameMode() == StartParameters::NoGame)
        return;
    if (GameOver() || !xad.SideToMoveHasMove()) {
        xad.Speech().SayText(QStringLiteral("A partida já terminou"));
        return;
    }
    if (!session.PlayerToMove()) {
        xad.Speech().SayText(QStringLiteral("Aguarde sua vez"));
        return;
    }
    const BoardState asked = xad.State();
    const bool started = m_coach->Suggest(
        asked, xad.EarlierPositions(), CoachBudget, this,
        [this, asked](std::optional<CoachMove> move) { SayCoachMove(asked, move); });
    xad.Speech().SayText(started ? QStringLiteral("Pensando na sugestão")
                                 : QStringLiteral("Ainda pensando na sugestão"));
}

void Tfrmchessdialog::SayCoachMove(const BoardState &asked, std::optional<CoachMove> move) {
    const BoardState now = xad.State();
    // A move made meanwhile makes the suggestion useless.
    if (now.position != asked.position || now.whiteToMove != asked.whiteToMove || !move)
        return;
    m_coachPosition = asked;
    m_coachMove = *move;
    xad.Speech().SayText(QStringLiteral("Sugestão: ") +
                         SuggestedMoveWords(asked, move->from, move->to));
}

void Tfrmchessdialog::mnuporqueClick() {
    const BoardState now = xad.State();
    if (!m_coachPosition || m_coachPosition->position != now.position ||
        m_coachPosition->whiteToMove != now.whiteToMove) {
        xad.Speech().SayText(QStringLiteral("Peça antes uma sugestão com Control J"));
        return;
    }
    xad.Speech().SayText(SuggestedMoveWords(now, m_coachMove.from, m_coachMove.to) +
                         QStringLiteral(": ") +
                         MoveReasonWords(now, m_coachMove.from, m_coachMove.to));
}
