#pragma once

#include "chessdialog.h"

/// What the game window is given on the real platform: the clip queue and the letter echo
/// (sound card or silent output), the user's settings store, the toolkit's dialogs, the
/// system tick, the game web server's hosts (ServerHosts) and these command-line parameters.
/// ZIDODI_RELAY_INTERVAL_MS, when set, shortens the relay poll of an online game (tests).
GameWindowServices ProgramServices(const QStringList &parameters);
