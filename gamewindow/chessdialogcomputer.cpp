// The computer's strength: its level and thinking time, and asking whether it is thinking.
#include "chessdialog.h"

#include "computersettings.h"
#include "speechsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

void Tfrmchessdialog::CreateComputerMenu(QMenu *menu) {
    const ComputerSettings settings = ReadComputerSettings(*m_services.settings);
    xad.SetThinkingBudget(settings.thinkingSeconds * 1000);

    QMenu *levels = menu->addMenu(QStringLiteral("Nível do computador"));
    auto *group = new QActionGroup(levels);
    for (int level = ComputerSettings::MinLevel; level <= ComputerSettings::MaxLevel; ++level) {
        mnunivel[level - 1] =
            levels->addAction(QStringLiteral("%1: %2").arg(level).arg(LevelWord(level)));
        mnunivel[level - 1]->setCheckable(true);
        group->addAction(mnunivel[level - 1]);
        connect(mnunivel[level - 1], &QAction::triggered, this,
                [this, level] { mnunivelClick(level); });
    }
    ApplyComputerLevel(settings.level);
    AddItem(menu, QStringLiteral("O computador está pensando?"), QKeySequence(Qt::CTRL | Qt::Key_T),
            &Tfrmchessdialog::mnupensandoClick);
}

void Tfrmchessdialog::ApplyComputerLevel(int level) {
    xad.SetSearchDepth(level);
    mnunivel[xad.SearchDepth() - 1]->setChecked(true);
}

void Tfrmchessdialog::mnunivelClick(int level) {
    ApplyComputerLevel(level);
    StoreSetting(*m_services.settings, QStringLiteral("nivel"), level);
    xad.Speech().SayText(QStringLiteral("Nível %1, %2").arg(level).arg(LevelWord(level)));
}

void Tfrmchessdialog::mnupensandoClick() {
    if (!xad.Thinking()) {
        xad.Speech().SayText(QStringLiteral("O computador não está pensando"));
        return;
    }
    const qint64 seconds = (m_services.ticks->Now() - lastMoveTick) / 1000;
    xad.Speech().SayText(
        seconds >= 1 ? QStringLiteral("O computador está pensando há %1 segundos").arg(seconds)
                     : QStringLiteral("O computador está pensando"));
}
