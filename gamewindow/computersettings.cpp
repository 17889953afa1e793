/*
 * Reads the computer's level and thinking time from the settings, gives each search level its
 * spoken word, and sizes the thinking time for one move under a clock.
 */
#include "computersettings.h"

#include "speechsettings.h"

#include <algorithm>

ComputerSettings ReadComputerSettings(const SettingsStore &store) {
    const ComputerSettings defaults;
    ComputerSettings settings;
    const int level = ParseStoredInteger(store.Value(QStringLiteral("nivel")), defaults.level);
    // Levels 0..MaxStrongLevel are accepted here whether or not an outside engine exists; anything
    // else keeps the default MinLevel.
    if (level >= ComputerSettings::BeginnerLevel && level <= ComputerSettings::MaxStrongLevel)
        settings.level = level;
    const int seconds =
        ParseStoredInteger(store.Value(QStringLiteral("pensar")), defaults.thinkingSeconds);
    // A day is beyond any wait a player would choose; it keeps the milliseconds in range.
    if (seconds >= 0 && seconds <= 24 * 3600)
        settings.thinkingSeconds = seconds;
    return settings;
}

QString LevelWord(int level) {
    // Indexed directly by level, so the nine entries must stay in step with
    // BeginnerLevel..MaxLevel; the strong levels get an empty word.
    static const char *const words[] = {"iniciante", "muito fácil", "fácil",
                                        "razoável",  "médio",       "desafiador",
                                        "difícil",   "bem difícil", "muito difícil"};
    if (level < ComputerSettings::BeginnerLevel || level > ComputerSettings::MaxLevel)
        return {};
    return QString::fromUtf8(words[level]);
}

int ClockedThinkingBudget(int levelBudgetMs, qint64 leftMs, qint64 incrementMs) {
    constexpr qint64 Shortest = 50;
    // With 300000 ms left and a 5000 ms increment: 10000 + 5000 = 15000, which is below half
    // (150000) and above 50, so the share is 15000.
    const qint64 share = std::max(Shortest, std::min(leftMs / 30 + incrementMs, leftMs / 2));
    // A positive level budget caps the share; 0 or less leaves the share as it is.
    return static_cast<int>(levelBudgetMs > 0 ? std::min<qint64>(share, levelBudgetMs) : share);
}
