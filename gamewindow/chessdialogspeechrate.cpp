// The speech rate: "Fala > Velocidade", from the clips as recorded to twice as fast.
#include "chessdialog.h"

#include "speechrate.h"
#include "speechsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// Builds the "Velocidade" submenu with one checkable item per step, in one action group so that
// one is checked at a time. Each item is appended in step order, so an item's index in
// mnuvelocidade equals its step, and ApplySpeechRate relies on that.
void Tfrmchessdialog::CreateSpeechRateMenu(QMenu *menu) {
    QMenu *rates = menu->addMenu(QStringLiteral("Velocidade"));
    auto *group = new QActionGroup(rates);
    for (int step = 0; step < SpeechRate::StepCount; ++step) {
        QAction *item = rates->addAction(SpeechRate::Name(step));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, step] { mnuvelocidadeClick(step); });
        mnuvelocidade.append(item);
    }
    // A stored step outside 0..StepCount-1 falls back to step 0, as does a missing or junk value
    // through the parse default, so ApplySpeechRate never indexes past mnuvelocidade.
    const int stored =
        ParseStoredInteger(m_services.settings->Value(QStringLiteral("velocidade")), 0);
    ApplySpeechRate(stored >= 0 && stored < SpeechRate::StepCount ? stored : 0);
}

// step must already be a valid index into mnuvelocidade; the tempo is passed on only when a setter
// is connected.
void Tfrmchessdialog::ApplySpeechRate(int step) {
    mnuvelocidade[step]->setChecked(true);
    if (m_services.setSpeechTempo)
        m_services.setSpeechTempo(SpeechRate::Tempo(step));
}

void Tfrmchessdialog::mnuvelocidadeClick(int step) {
    ApplySpeechRate(step);
    StoreSetting(*m_services.settings, QStringLiteral("velocidade"), step);
    xad.Speech().SayText(QStringLiteral("Velocidade %1").arg(SpeechRate::Name(step)));
}
