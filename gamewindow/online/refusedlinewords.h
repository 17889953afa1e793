#pragma once

#include "relayoutbox.h"

#include <QString>
#include <vector>

/// What the player is told, in words, of lines of theirs the server did not take: what each
/// line was ("a sua jogada de E2 para E4", "o seu abandono") and whether the game goes on
/// (a line refused for itself) or the server has closed it. Empty for no line.
QString RefusedLinesText(const std::vector<RefusedRelayLine> &refused);

/// The words for what one line in wire form carried ("a sua proposta de empate").
QString WhatTheLineWas(const QString &line);
