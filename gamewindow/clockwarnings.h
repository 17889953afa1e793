#pragma once

#include "settingsstore.h"

#include <QList>
#include <QString>
#include <QtGlobal>

/// The warnings the player hears as the own time left passes a threshold, and the choice of
/// thresholds kept in the setting "avisosrelogio" ("60,30,10": seconds, comma-separated).
namespace ClockWarnings {
/// The thresholds offered, in seconds, longest first.
QList<int> Offered();
/// The thresholds chosen when the player has chosen none: 1 minute, 30 s and 10 s.
QList<int> Defaults();
/// The chosen thresholds; a missing setting gives the defaults, "nenhum" none, and numbers
/// not offered are left out.
QList<int> Read(const SettingsStore &store);
/// Keeps the chosen thresholds.
void Store(SettingsStore &store, const QList<int> &seconds);
/// What the player hears as the time passes a threshold: "Atenção: resta 1 minuto".
QString Words(int seconds);
/// A threshold's item in "Avisos do relógio": "Quando faltar 1 minuto", "Quando faltarem
/// 30 segundos".
QString Caption(int seconds);
} // namespace ClockWarnings

/// Tells when the own time left passes a chosen threshold, once for each: a threshold is
/// ready again once the time has climbed back above twice its value (an increment may do
/// that), so that a player whose time hovers at a threshold is not warned at every move.
class ClockWarner {
public:
    /// The thresholds, in seconds, and the time left at the start: thresholds already
    /// passed then are not warned of.
    void Reset(const QList<int> &seconds, qint64 leftMs);
    /// The time left now; the threshold just passed, in seconds, or 0. When several were
    /// passed at once (a server reading), the smallest is the one said.
    int Check(qint64 leftMs);

private:
    struct Threshold {
        int seconds = 0;
        bool ready = false;
    };
    QList<Threshold> m_thresholds;
};
