#pragma once

#include "centredirectplay.h"
#include "ktdirectplay.h"
#include "letterecho.h"

#include <memory>

/// The game window's clip queue on the real platform: the sound card (or the silent output),
/// a 10 ms Qt timer, the Qt event loop, speech-dispatcher, and the clips found from the
/// working folder, the program's "sounds" folder and the build's clip folder.
std::unique_ptr<TKTDirectPlay> CreateGameSpeaker();

/// The game centre's clip queue, made of the same pieces.
std::unique_ptr<TCentreDirectPlay> CreateCentreSpeaker();

/// The letter echo of the entry fields, on an output of its own.
std::unique_ptr<LetterEcho> CreateLetterEcho();
