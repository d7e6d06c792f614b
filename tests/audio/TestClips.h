/*
 * Makes silent WAV files and writes them into a temporary folder, so that sound tests have real
 * clips to load.
 */
#pragma once

#include <cstdint>
#include <string>

#include "support/EngineFixture.h"

namespace velmora::testing {

// A valid mono 16-bit WAV file of silence, as long as asked.
inline std::string SilentWav(double seconds, std::uint32_t rate = 8000) {
    // A fraction of a sample is cut off; 0.5 seconds at 8000 gives 4000 samples and 8000 data
    // bytes.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::string wav;
    // WAV numbers are stored low byte first; shifting gives that order on any host.
    auto put32 = [&wav](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&wav](std::uint16_t value) {
        wav.push_back(static_cast<char>(value & 0xFF));
        wav.push_back(static_cast<char>(value >> 8));
    };
    wav += "RIFF";
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    // Bytes per second, at two bytes for each mono sample.
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

// Writes Sound/<name>.wav into folder.
inline void WriteClip(const TempFolder& folder, const std::string& name, double seconds = 0.5) {
    folder.Write("Sound/" + name + ".wav", SilentWav(seconds));
}

}  // namespace velmora::testing
