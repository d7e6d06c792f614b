#pragma once

#include <string>
#include <vector>

#include "velmora_tools/recipe.h"

namespace sound {

struct Clip {
    std::string file;
    std::vector<float> samples;
};

// Short effects: each is a few voices (and note runs) mixed, trimmed and brought to its peak.
std::vector<Clip> RenderEffects(const vtools::Json& recipe, int sampleRate);

// Scales the clip so its loudest sample is `peak`.
void Normalise(std::vector<float>& samples, double peak);

}  // namespace sound
