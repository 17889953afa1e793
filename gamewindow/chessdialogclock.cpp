// The clocks of a game with a time control as the window shows them: the label and F12, the
// warnings as the player's time runs low, and the choice of a clock against the computer.
// The clocks themselves and the time-out are the game session's.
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
    session.ChooseControl(ClockChoices::Read(*m_services.settings));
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
        mnurelogio[choice]->setChecked(offered[choice] == session.GameControl());
}

void Tfrmchessdialog::ResetClockWarnings() {
    m_warner.Reset(m_warningThresholds,
                   session.Clock().Figure(!session.PlayerBlack(), m_services.ticks->Now()));
}

void Tfrmchessdialog::ShowAndCheckClock() {
    const quint32 now = m_services.ticks->Now();
    session.ClockTick();
    const GameClock &clock = session.Clock();
    const QString text =
        ClockText(clock.Limited(), clock.Figure(true, now), clock.Figure(false, now));
    // The label changes once a second at most; an unchanged name sends the screen reader no
    // event.
    if (text != lbltempo->text()) {
        lbltempo->setText(text);
        lbltempo->setAccessibleName(QStringLiteral("Relógio: ") + text);
    }
    if (!clock.Limited() || session.GameMode() == StartParameters::NoGame || GameOver())
        return;
    if (const int passed = m_warner.Check(clock.Figure(!session.PlayerBlack(), now)))
        WarnOfTime(passed);
    session.CheckTimeOut();
}

void Tfrmchessdialog::SayClock() {
    const quint32 now = m_services.ticks->Now();
    const bool white = !session.PlayerBlack();
    const GameClock &clock = session.Clock();
    xad.Speech().SayText(SpokenClock(clock.Limited(), clock.Figure(white, now),
                                     clock.Figure(!white, now), session.OpponentInWords()));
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

void Tfrmchessdialog::mnurelogioClick(int choice) {
    if (IsOnline()) {
        ShowClockChoice();
        xad.Speech().SayText(
            QStringLiteral("O relógio de uma partida pela internet é o combinado no convite."));
        return;
    }
    const TimeControl chosen = TimeControlChoices()[choice];
    ClockChoices::Store(*m_services.settings, chosen);
    QString words = QStringLiteral("Relógio: ") + TimeControlWords(chosen);
    // The game's clocks run again from now: the keys go back to the game, not to a review.
    if (session.GameMode() == StartParameters::LocalGame && !GameOver() && m_review)
        LeaveReview();
    if (session.ChooseControl(chosen)) {
        ResetClockWarnings();
        if (session.Clock().Limited())
            words += QStringLiteral(". Os dois lados começam agora com o tempo inteiro.");
    }
    xad.Speech().SayText(words);
}

void Tfrmchessdialog::mnuavisoClick(int seconds, bool on) {
    m_warningThresholds.removeAll(seconds);
    if (on)
        m_warningThresholds.append(seconds);
    ClockWarnings::Store(*m_services.settings, m_warningThresholds);
    ResetClockWarnings();
    xad.Speech().SayText(QStringLiteral("Aviso %1: %2")
                             .arg(ClockWarnings::Caption(seconds).toLower(),
                                  on ? QStringLiteral("ligado") : QStringLiteral("desligado")));
}
