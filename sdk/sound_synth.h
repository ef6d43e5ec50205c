#pragma once
// Makes the game's effects in code at start: short envelopes over simple waves and noise.
// No sound files: the same numbers give the same samples on every machine.
#include <vector>

#include "sdk/sound_effect.h"

namespace sdk {

/// Mono samples in [-1, 1] of the effect at `sampleRate`; a fraction of a second long.
std::vector<float> SynthesiseEffect(SoundEffect effect, int sampleRate);

}  // namespace sdk
