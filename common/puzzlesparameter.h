#pragma once

#include <QString>

/// The third item of the game window's "0 0" command line that asks for puzzles rather than
/// a PGN file to open; a theme word of the puzzle file may follow as a fourth. The centre
/// writes it and the game window reads it.
inline const QString PuzzlesParameter = QStringLiteral("--exercicios");

/// An item after PuzzlesParameter, before or after the theme, that names the logged-in player
/// whose puzzle record the server keeps: "--jogador=15". The window then keeps the record on
/// the server with the session the centre hands it; without it, on this machine.
inline const QString PuzzlePlayerPrefix = QStringLiteral("--jogador=");
