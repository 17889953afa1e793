#pragma once

#include <QString>

/// The speech rates a player can choose, slowest first: step 0 is the clips as recorded.
namespace SpeechRate {

/// How many steps there are.
constexpr int StepCount = 6;

/// The tempo of a step (1, 1.25, 1.5, 1.75, 2, 2.5); a step outside the table gives 1.
double Tempo(int step);

/// The step's name as a menu shows it and the player hears it ("normal", "1,5 vezes").
QString Name(int step);

} // namespace SpeechRate
