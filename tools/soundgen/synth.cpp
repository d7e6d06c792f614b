/*
 * Turns voice settings into samples added to a caller's buffer. VoiceFromJson fills in defaults
 * and rejects values the rendering cannot divide by; RenderVoice then makes each sample from the
 * oscillator, optional overtone and detuned copy, low-pass, envelope and gain, in that order.
 * Phases, filter and noise generator are local to one call, so voices do not affect each other.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

Wave ParseWave(const std::string& name) {
    if (name == "sine")
        return Wave::Sine;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    throw vtools::ToolError("unknown wave " + name);
}

Voice VoiceFromJson(const vtools::Json& j) {
    Voice v;
    v.wave = ParseWave(j.value("wave", std::string("sine")));
    v.start = j.value("start", 0.0);
    v.length = j.value("length", 0.2);
    v.freq = j.value("freq", 440.0);
    v.freqEnd = j.value("freq_end", 0.0);
    v.attack = j.value("attack", 0.005);
    v.decay = j.value("decay", 0.1);
    v.gain = j.value("gain", 0.5);
    v.lowpass = j.value("lowpass", 0.0);
    v.overtone = j.value("overtone", 0.0);
    v.detune = j.value("detune", 0.0);
    v.vibratoDepth = j.value("vibrato", 0.0);
    v.vibratoRate = j.value("vibrato_rate", 5.0);
    v.noiseSeed = j.value("seed", 1u);
    // Zero attack is allowed because Envelope then goes straight to the decay; a zero decay would
    // be a divisor there.
    if (v.length <= 0 || v.freq <= 0 || v.attack < 0 || v.decay <= 0) {
        throw vtools::ToolError("a voice needs a positive length, frequency and decay");
    }
    return v;
}

double MidiToHz(double midi) {
    // Note 69 is 440 Hz and 12 semitones double the frequency, so note 57 is 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

namespace {

double Oscillator(Wave wave, double phase, vtools::SeededRandom& noise) {
    // Phase counts whole cycles and just the fraction matters: 2.25 reads the wave at 0.25. Noise
    // ignores it and draws a new value per call.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * M_PI * p);
        case Wave::Triangle:
            return 1 - 4 * std::abs(p - 0.5);
        case Wave::Square:
            return p < 0.5 ? 0.7 : -0.7;
        case Wave::Saw:
            return 0.7 * (2 * p - 1);
        case Wave::Noise:
            return noise.Uniform(-1, 1);
    }
    return 0;
}

// Attack ramp, exponential decay, and a short fade at the very end so no voice stops on a
// non-zero sample.
double Envelope(const Voice& v, double t) {
    // Short voices fade over a quarter of their length: 0.02 seconds gives 0.005 instead of the
    // usual 0.01.
    const double fadeOut = std::min(0.01, v.length * 0.25);
    double e = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) / v.decay);
    if (t > v.length - fadeOut) {
        e *= std::max(0.0, (v.length - t) / fadeOut);
    }
    return e;
}

}  // namespace

void RenderVoice(const Voice& v, std::vector<float>& out, int sampleRate, bool wrap) {
    const auto total = static_cast<long>(out.size());
    const long first = std::lround(v.start * sampleRate);
    const long count = std::lround(v.length * sampleRate);
    vtools::SeededRandom noise(v.noiseSeed);
    const double dt = 1.0 / sampleRate;
    const double detuneRatio = std::pow(2.0, v.detune / 1200.0);
    // An alpha of 1 makes the filter output equal its input, which is how a low-pass of 0 switches
    // it off.
    const double lowpassAlpha =
        v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / sampleRate) : 1.0;
    double phase = 0;
    double phase2 = 0;
    double filtered = 0;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        // A loop folds the tail back to its start, so sample 1003 of a 1000-sample buffer lands on
        // 3; an effect is cut off instead.
        if (wrap) {
            at %= total;
        } else if (at >= total) {
            break;
        }
        const double t = i * dt;
        const double progress = t / v.length;
        // Glides by equal ratios, as pitch is heard: from 120 to 42 Hz the midpoint is about 71
        // Hz, not 81.
        double freq = v.freqEnd > 0 ? v.freq * std::pow(v.freqEnd / v.freq, progress) : v.freq;
        if (v.vibratoDepth > 0) {
            freq *= std::pow(2.0, v.vibratoDepth * std::sin(2 * M_PI * v.vibratoRate * t) / 12);
        }
        double s = Oscillator(v.wave, phase, noise);
        if (v.overtone > 0) {
            s += v.overtone * std::sin(2 * M_PI * 2 * phase);
        }
        if (v.detune != 0) {
            s = 0.6 * s + 0.6 * Oscillator(v.wave, phase2, noise);
        }
        // Summing the phase step by step keeps the wave continuous while glide or vibrato changes
        // the frequency.
        phase += freq * dt;
        phase2 += freq * detuneRatio * dt;
        filtered += lowpassAlpha * (s - filtered);
        out[at] += static_cast<float>(filtered * Envelope(v, t) * v.gain);
    }
}

}  // namespace sound
