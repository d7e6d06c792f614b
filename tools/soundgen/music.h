#pragma once

#include <vector>

#include "effects.h"
#include "velmora_tools/recipe.h"

namespace sound {

// Music loops: a small sequencer writes pad chords, bass, a generated melody with echo, an
// optional arpeggio and drums into a buffer exactly a whole number of bars long. Every voice
// wraps around the loop end, so the last sample runs straight into the first.
std::vector<Clip> RenderMusic(const vtools::Json& recipe, int sampleRate);

}  // namespace sound
