#pragma once

#include "drawrules.h"

#include <QString>

/// How the player hears that a game ended drawn ("empate por repetição"); empty for None.
QString DrawWords(DrawReason reason);

/// How the player hears that a draw may now be claimed, and with which key; empty for the
/// reasons no one claims.
QString ClaimableDrawWords(DrawReason reason);
