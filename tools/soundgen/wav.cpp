/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, and writes it in one
 * call.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "velmora_tools/recipe.h"

namespace sound {

namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples,
              int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    // Counts the bytes after this field: 36 more of header plus the data.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame: one channel of two bytes.
    PutLe(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        // 32767 rather than 32768 keeps +1.0 within int16 range; -1.0 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        PutLe(out, static_cast<std::uint16_t>(v), 2);
    }
    vtools::WriteBinaryFile(path, out);
}

}  // namespace sound
