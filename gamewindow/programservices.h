#pragma once

#include "chessdialog.h"

/// What the game window is given on the real platform: the clip queue and the letter echo
/// (sound card or silent output), the user's settings store, the toolkit's dialogs, the
/// system tick and these command-line parameters.
GameWindowServices ProgramServices(const QStringList &parameters);
