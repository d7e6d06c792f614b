#pragma once

#include <filesystem>
#include <vector>

namespace sound {

// Writes mono 16-bit PCM; samples are floats in -1..1 and are clipped there.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace sound
