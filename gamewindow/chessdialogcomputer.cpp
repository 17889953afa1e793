// The computer's strength: its level and thinking time, and asking whether it is thinking.
#include "chessdialog.h"

#include "computersettings.h"
#include "speechsettings.h"
#include "strengthlevels.h"
#include "timecontrolwords.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// Adds the computer-strength menu, which lists the levels as exclusive checkable items and ends
// with a question about whether the computer is thinking. The stored level and thinking time are
// read once when the menu is built, and later level choices are stored and spoken.
// ApplyComputerLevel checks the item for whichever level the computer accepts. Engine failures are
// spoken, followed by the note that the computer continues with its own engine.
void Tfrmchessdialog::CreateComputerMenu(QMenu *menu) {
    const ComputerSettings settings = ReadComputerSettings(*m_services.settings);
    // The thinking time is stored in seconds, and the session takes milliseconds.
    session.SetLevelBudget(settings.thinkingSeconds * 1000);

    QMenu *levels = menu->addMenu(QStringLiteral("Nível do computador"));
    auto *group = new QActionGroup(levels);
    // The strong levels are there only when the outside engine is.
    const int last =
        m_services.strongEngine.isEmpty() ? ComputerSettings::MaxLevel : StrengthLevels::Last;
    // mnunivel is indexed by the level number itself, from BeginnerLevel up to the last level
    // offered.
    for (int level = ComputerSettings::BeginnerLevel; level <= last; ++level) {
        const QString word =
            level <= ComputerSettings::MaxLevel ? LevelWord(level) : StrengthLevels::Name(level);
        mnunivel[level] = levels->addAction(QStringLiteral("%1: %2").arg(level).arg(word));
        mnunivel[level]->setCheckable(true);
        group->addAction(mnunivel[level]);
        connect(mnunivel[level], &QAction::triggered, this,
                [this, level] { mnunivelClick(level); });
    }
    // Installed here so that a failure of the outside engine is spoken rather than silent.
    xad.OnEngineFailure = [this](TChessBrd *, const std::string &why) { xadEngineFailure(why); };
    ApplyComputerLevel(settings.level);
    AddItem(menu, QStringLiteral("O computador está pensando?"), QKeySequence(Qt::CTRL | Qt::Key_T),
            &Tfrmchessdialog::mnupensandoClick);
}

void Tfrmchessdialog::ApplyComputerLevel(int level) {
    // The item checked is the one for the level that SetLevel returns, not necessarily the level
    // requested.
    mnunivel[session.Computer().SetLevel(level)]->setChecked(true);
}

void Tfrmchessdialog::xadEngineFailure(const std::string &why) {
    xad.Speech().SayText(QString::fromStdString(why) +
                         QStringLiteral("; o computador continua com o próprio motor"));
}

void Tfrmchessdialog::mnunivelClick(int level) {
    ApplyComputerLevel(level);
    StoreSetting(*m_services.settings, QStringLiteral("nivel"), level);
    const QString word =
        level <= ComputerSettings::MaxLevel ? LevelWord(level) : StrengthLevels::Name(level);
    xad.Speech().SayText(QStringLiteral("Nível %1, %2").arg(level).arg(word));
}

void Tfrmchessdialog::mnupensandoClick() {
    if (!xad.Thinking()) {
        xad.Speech().SayText(QStringLiteral("O computador não está pensando"));
        return;
    }
    // The difference is taken modulo 2^32, so if the tick count is 32-bit and wraps, the elapsed
    // time stays right: a start of 4294967000 and a now of 704 give 1000.
    const qint64 ms = static_cast<quint32>(m_services.ticks->Now() - session.MoveStartTick());
    // Under one second, no duration is spoken.
    xad.Speech().SayText(ms >= 1000
                             ? QStringLiteral("O computador está pensando há ") + SpokenDuration(ms)
                             : QStringLiteral("O computador está pensando"));
}
