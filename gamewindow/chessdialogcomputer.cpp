// The computer's strength: its level and thinking time, and asking whether it is thinking.
#include "chessdialog.h"

#include "chessthread.h"
#include "computersettings.h"
#include "speechsettings.h"
#include "strengthlevels.h"
#include "timecontrolwords.h"
#include "uciengine.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

void Tfrmchessdialog::CreateComputerMenu(QMenu *menu) {
    const ComputerSettings settings = ReadComputerSettings(*m_services.settings);
    m_levelBudgetMs = settings.thinkingSeconds * 1000;
    xad.SetThinkingBudget(m_levelBudgetMs);

    QMenu *levels = menu->addMenu(QStringLiteral("Nível do computador"));
    auto *group = new QActionGroup(levels);
    // The strong levels are there only when the outside engine is.
    const int last =
        m_services.strongEngine.isEmpty() ? ComputerSettings::MaxLevel : StrengthLevels::Last;
    for (int level = ComputerSettings::BeginnerLevel; level <= last; ++level) {
        const QString word =
            level <= ComputerSettings::MaxLevel ? LevelWord(level) : StrengthLevels::Name(level);
        mnunivel[level] = levels->addAction(QStringLiteral("%1: %2").arg(level).arg(word));
        mnunivel[level]->setCheckable(true);
        group->addAction(mnunivel[level]);
        connect(mnunivel[level], &QAction::triggered, this,
                [this, level] { mnunivelClick(level); });
    }
    xad.OnEngineFailure = [this](TChessBrd *, const std::string &why) { xadEngineFailure(why); };
    ApplyComputerLevel(settings.level);
    AddItem(menu, QStringLiteral("O computador está pensando?"), QKeySequence(Qt::CTRL | Qt::Key_T),
            &Tfrmchessdialog::mnupensandoClick);
}

void Tfrmchessdialog::ApplyComputerLevel(int level) {
    const bool strong = level >= StrengthLevels::First && level <= StrengthLevels::Last &&
                        !m_services.strongEngine.isEmpty();
    if (strong) {
        // Our engine at its strongest stands in should the outside one fail.
        xad.SetSearchDepth(ComputerSettings::MaxLevel);
        auto engine = std::make_shared<UciEngine>(m_services.strongEngine);
        engine->SetElo(StrengthLevels::Elo(level));
        xad.SetExternalEngine(std::move(engine));
        xad.EngineThread().SetMistakeRate(0);
        mnunivel[level]->setChecked(true);
        return;
    }
    xad.SetExternalEngine(nullptr);
    xad.SetSearchDepth(level);
    // The beginner searches one move deep and often plays any move at all.
    const bool beginner = level == ComputerSettings::BeginnerLevel;
    xad.EngineThread().SetMistakeRate(beginner ? ComputerSettings::BeginnerMistakePercent : 0);
    mnunivel[beginner ? level : xad.SearchDepth()]->setChecked(true);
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
    const qint64 ms = m_services.ticks->Now() - lastMoveTick;
    xad.Speech().SayText(ms >= 1000
                             ? QStringLiteral("O computador está pensando há ") + SpokenDuration(ms)
                             : QStringLiteral("O computador está pensando"));
}
