#pragma once

#include "waveclip.h"

/// The same clip said faster or slower at the same pitch: tempo 2 takes half the time, 1
/// gives the clip back unchanged. Clips in a format the outputs cannot play, and tempos
/// outside 0.5 .. 4, are also given back unchanged.
WaveClip StretchClip(const WaveClip &clip, double tempo);
