#pragma once

#include <QString>

/// The levels above our engine's eight, played by an outside engine at a limited strength.
namespace StrengthLevels {

/// The first and last of them.
inline constexpr int First = 9;
inline constexpr int Last = 11;

/// "Forte", "Mestre", "Máximo" for 9, 10, 11; empty outside.
QString Name(int level);
/// The rating the outside engine plays at (0: full strength); 0 outside.
int Elo(int level);
/// Debian's Stockfish ("/usr/games/stockfish") when it is installed, else empty.
QString InstalledEngine();

} // namespace StrengthLevels
