#pragma once

#include "playerdialogs.h"

#include <QString>

/// A Sim/Não question as it is said to a player without a screen reader, who cannot read
/// its box: the question, then the keys that answer it. The box's buttons take Alt+S and
/// Alt+N whatever has the focus, and Escape is always "Não".
QString SpokenQuestion(const QString &text, StartsOn startsOn);
