#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velmora_tools/recipe.h"

namespace sound {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
Wave ParseWave(const std::string& name);

// One sounding note: an oscillator with a pitch glide, an attack/decay envelope, optional
// overtones and a one-pole low-pass. Everything the effects and the music play is made of these.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;     // seconds
    double length = 0.2;  // seconds until silent
    double freq = 440;
    double freqEnd = 0;  // 0: no glide
    double attack = 0.005;
    double decay = 0.1;  // exponential time constant after the attack
    double gain = 0.5;
    double lowpass = 0;       // cut-off in Hz, 0: none
    double overtone = 0;      // level of the octave above (bell-like shimmer)
    double detune = 0;        // cents of a second, detuned copy (width for pads)
    double vibratoDepth = 0;  // semitones
    double vibratoRate = 5;   // Hz
    std::uint32_t noiseSeed = 1;
};

Voice VoiceFromJson(const vtools::Json& j);

// Adds the voice into `out`. With `wrap` the buffer is a loop: whatever rings past the end
// continues at its start, which is what makes the music loops seamless.
void RenderVoice(const Voice& v, std::vector<float>& out, int sampleRate, bool wrap);

double MidiToHz(double midi);

}  // namespace sound
