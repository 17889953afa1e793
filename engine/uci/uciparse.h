#pragma once

#include "externalengine.h"

#include <optional>
#include <string>
#include <string_view>

/// The move of a "bestmove e2e4 ponder e7e5" line; nothing for any other line, and for a
/// bestmove whose move is not in coordinate form (including "(none)" and "0000").
std::optional<std::string> ParseBestMove(std::string_view line);

/// Adds what an "info ... score cp 31 ... pv e2e4 e7e5" line says to *answer (score and
/// line); other lines and info lines without them change nothing.
void ReadInfoLine(std::string_view line, EngineAnswer &answer);

/// Makes the answer's line and score those of its move: an engine playing below its strength
/// may choose a move other than the first of the line it reports, and then the line and
/// score belong to a move not played, so the line becomes the move alone and the score is
/// dropped.
void KeepLineOfMove(EngineAnswer &answer);

/// True for a move in coordinate form: two squares a1..h8, and for a promotion one of
/// "qrbn" after them.
bool IsCoordinateMove(std::string_view move);

/// The option name of an "option name Skill Level type spin ..." line, else empty.
std::string ParseOptionName(std::string_view line);
