#pragma once

#include "audiooutput.h"

#include <memory>

/// The output a program plays through: OpenAL on the default device, or the silent output
/// when no device opens or the environment variable ZIDODI_AUDIO is "null".
std::unique_ptr<AudioOutput> CreateAudioOutput();
