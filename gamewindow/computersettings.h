#pragma once

#include "settingsstore.h"

#include <QString>

/// How strong the computer plays: its level (the search depth, 1 to 8) and how long it may
/// think for one move.
struct ComputerSettings {
    static constexpr int MinLevel = 1;
    /// Below MinLevel: a beginner that misses captures and threats.
    static constexpr int BeginnerLevel = 0;
    /// How often, in percent, the beginner plays a random move instead of its search's.
    static constexpr int BeginnerMistakePercent = 40;
    static constexpr int MaxLevel = 8;
    /// Above MaxLevel: the outside engine's levels, when it is installed.
    static constexpr int MaxStrongLevel = 11;
    int level = MinLevel;    ///< "nivel"
    int thinkingSeconds = 5; ///< "pensar"; 0 lets every search reach its depth
};

/// Reads "nivel" and "pensar"; a missing, junk or out-of-range value gives its default.
ComputerSettings ReadComputerSettings(const SettingsStore &store);

/// The word a level is said with, "iniciante" (0), "muito fácil" (1) to "muito difícil" (8);
/// empty outside.
QString LevelWord(int level);

/// The computer's thinking budget for one move of a game with a clock, in ms: a thirtieth
/// of its time left plus the increment, never more than half of what is left nor less than
/// 50 ms, and within its level's own budget (`levelBudgetMs`; 0 means none).
int ClockedThinkingBudget(int levelBudgetMs, qint64 leftMs, qint64 incrementMs);
