#pragma once

#include "mapsettings.h"
#include "scripteddialogs.h"
#include "square.h"

#include <QStringList>
#include <string>

/// A position text with only the given pieces, e.g. PositionWith({{A8, 'k'}, {H1, 'K'}}).
inline std::string PositionWith(std::initializer_list<std::pair<Square, char>> pieces) {
    std::string position(64, ' ');
    for (const auto &[square, piece] : pieces)
        position[square - 1] = piece;
    return position;
}
