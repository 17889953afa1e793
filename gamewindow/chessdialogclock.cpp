// The clocks of a game with a time control: the label and F12, the warnings as the player's
// time runs low, the time-out, the choice of a clock against the computer and the
// computer's thinking time under it.
#include "chessdialog.h"

#include "clockchoices.h"
#include "clocktext.h"
#include "computersettings.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>

void Tfrmchessdialog::CreateClockWarningsMenu(QMenu *menu) {
    m_warningThresholds = ClockWarnings::Read(*m_services.settings);
    QMenu *warnings = menu->addMenu(QStringLiteral("Avisos do relógio"));
    for (const int seconds : ClockWarnings::Offered()) {
        QAction *item = warnings->addAction(ClockWarnings::Caption(seconds));
        item->setCheckable(true);
        item->setChecked(m_warningThresholds.contains(seconds));
        connect(item, &QAction::triggered, this,
                [this, seconds](bool on) { mnuavisoClick(seconds, on); });
    }
}

void Tfrmchessdialog::CreateClockMenu(QMenu *menu) {
    m_timeControl = ClockChoices::Read(*m_services.settings);
    QMenu *choices = menu->addMenu(QStringLiteral("Relógio"));
    auto *group = new QActionGroup(choices);
    const QList<TimeControl> offered = TimeControlChoices();
    for (int choice = 0; choice < offered.size(); ++choice) {
        QAction *item = choices->addAction(TimeControlWords(offered[choice]));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { mnurelogioClick(choice); });
        mnurelogio.append(item);
    }
    ShowClockChoice();
}

void Tfrmchessdialog::ShowClockChoice() {
    // An online game's control may be none of the list's: then no item is marked.
    const QList<TimeControl> offered = TimeControlChoices();
    for (int choice = 0; choice < offered.size(); ++choice)
        mnurelogio[choice]->setChecked(offered[choice] == m_timeControl);
}

void Tfrmchessdialog::StartClocks() {
    const quint32 now = m_services.ticks->Now();
    clock.Start(m_timeControl, xad.WhiteToMove(), now);
    m_warner.Reset(m_warningThresholds, clock.Figure(!xad.PlayBlack(), now));
    ApplyComputerBudget();
}

void Tfrmchessdialog::ShowAndCheckClock() {
    const quint32 now = m_services.ticks->Now();
    // The clocks stand still once the game is over.
    if (GameOver())
        clock.Stop(now);
    const QString text =
        ClockText(clock.Limited(), clock.Figure(true, now), clock.Figure(false, now));
    // The label changes once a second at most; an unchanged name sends the screen reader no
    // event.
    if (text != lbltempo->text()) {
        lbltempo->setText(text);
        lbltempo->setAccessibleName(QStringLiteral("Relógio: ") + text);
    }
    if (!clock.Limited() || gameMode == StartParameters::NoGame || GameOver())
        return;
    if (const int passed = m_warner.Check(clock.Figure(!xad.PlayBlack(), now)))
        WarnOfTime(passed);
    CheckTimeOut();
}

void Tfrmchessdialog::SayClock() {
    const quint32 now = m_services.ticks->Now();
    const bool white = !xad.PlayBlack();
    const QString opponent =
        gameMode == StartParameters::OnlineGame ? opponentName : QStringLiteral("o computador");
    xad.Speech().SayText(SpokenClock(clock.Limited(), clock.Figure(white, now),
                                     clock.Figure(!white, now), opponent));
}

void Tfrmchessdialog::WarnOfTime(int seconds) {
    if (TChess::SpeechMuted())
        return;
    // Queued to be heard whole after a move being announced, never cutting it.
    xad.Speech().Say(QStringLiteral("relogio.wav"), false);
    SayTextAfterClips(ClockWarnings::Words(seconds));
}

void Tfrmchessdialog::SayTextAfterClips(const QString &text) {
    AfterClips([this, text] { xad.Speech().SayText(text); });
}

void Tfrmchessdialog::CheckTimeOut() {
    const quint32 now = m_services.ticks->Now();
    const bool playerWhite = !xad.PlayBlack();
    for (const bool white : {playerWhite, !playerWhite}) {
        if (!clock.RanOut(white, now))
            continue;
        // On line the server's clock decides, whoever claims; the answer comes with the game
        // pages' next reply.
        if (IsOnline())
            online.ClaimTimeOut(white);
        else
            EndLocalGameOnTime(white == playerWhite);
        return;
    }
}

void Tfrmchessdialog::EndLocalGameOnTime(bool playerLost) {
    EndLocalGame(playerLost ? GameEnd::OwnTimeOut : GameEnd::OpponentTimeOut);
}

void Tfrmchessdialog::ApplyComputerBudget() {
    if (gameMode != StartParameters::LocalGame)
        return;
    if (!clock.Limited()) {
        xad.SetThinkingBudget(m_levelBudgetMs);
        return;
    }
    const bool computerWhite = xad.PlayBlack();
    xad.SetThinkingBudget(
        ClockedThinkingBudget(m_levelBudgetMs, clock.Figure(computerWhite, m_services.ticks->Now()),
                              clock.Control().incrementMs));
}

void Tfrmchessdialog::mnurelogioClick(int choice) {
    if (IsOnline()) {
        ShowClockChoice();
        xad.Speech().SayText(
            QStringLiteral("O relógio de uma partida pela internet é o combinado no convite."));
        return;
    }
    m_timeControl = TimeControlChoices()[choice];
    ClockChoices::Store(*m_services.settings, m_timeControl);
    QString words = QStringLiteral("Relógio: ") + TimeControlWords(m_timeControl);
    // A game being played starts its clocks again, both sides with the whole time.
    if (gameMode == StartParameters::LocalGame && !GameOver()) {
        // The game's clocks run from now: the keys go back to the game, not to a review.
        if (m_review)
            LeaveReview();
        StartClocks();
        if (clock.Limited())
            words += QStringLiteral(". Os dois lados começam agora com o tempo inteiro.");
    }
    xad.Speech().SayText(words);
}

void Tfrmchessdialog::mnuavisoClick(int seconds, bool on) {
    m_warningThresholds.removeAll(seconds);
    if (on)
        m_warningThresholds.append(seconds);
    ClockWarnings::Store(*m_services.settings, m_warningThresholds);
    m_warner.Reset(m_warningThresholds, clock.Figure(!xad.PlayBlack(), m_services.ticks->Now()));
    xad.Speech().SayText(QStringLiteral("Aviso %1: %2")
                             .arg(ClockWarnings::Caption(seconds).toLower(),
                                  on ? QStringLiteral("ligado") : QStringLiteral("desligado")));
}
