/*
 * Turns effect recipes into finished sample buffers. RenderEffect collects an effect's single
 * voices and expanded note runs in one list, sizes the buffer to the latest ending, lets
 * RenderVoice add each voice to it and scales the mix last. Scaling has to wait for the whole mix,
 * because overlapping voices add up and shift the loudest sample.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace sound {

void Normalise(std::vector<float>& samples, double peak) {
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // An empty or all-zero clip stops here; otherwise the next step would divide by zero.
    if (loudest <= 0) {
        throw vtools::ToolError("a clip came out silent");
    }
    // Quiet clips are raised as well as loud ones lowered: a loudest sample of 0.35 and a peak of
    // 0.7 double everything.
    const auto scale = static_cast<float>(peak / loudest);
    for (float& s : samples) {
        s *= scale;
    }
}

namespace {

// A run of notes played one after another with the same voice settings: chimes and fanfares.
std::vector<Voice> ExpandRun(const vtools::Json& run) {
    std::vector<Voice> voices;
    const Voice base = VoiceFromJson(run);
    const double every = run.at("every").get<double>();
    const auto& notes = run.at("notes");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Voice v = base;
        // With a start of 0.1 and `every` at 0.08, the third note begins at 0.26 seconds.
        v.start = base.start + every * static_cast<double>(i);
        v.freq = MidiToHz(notes[i].get<double>());
        // Each note gets its own seed, so a run of noise voices does not repeat the same samples.
        v.noiseSeed = base.noiseSeed + static_cast<std::uint32_t>(i);
        voices.push_back(v);
    }
    return voices;
}

Clip RenderEffect(const vtools::Json& effect, int sampleRate) {
    std::vector<Voice> voices;
    for (const auto& v : effect.value("voices", vtools::Json::array())) {
        voices.push_back(VoiceFromJson(v));
    }
    for (const auto& run : effect.value("runs", vtools::Json::array())) {
        const std::vector<Voice> more = ExpandRun(run);
        voices.insert(voices.end(), more.begin(), more.end());
    }
    Clip clip{effect.at("file").get<std::string>(), {}};
    // Checked before rendering so the error can name the effect; Normalise would just report a
    // silent clip.
    if (voices.empty()) {
        throw vtools::ToolError("effect " + clip.file + " has no voices");
    }
    double end = 0;
    for (const Voice& v : voices) {
        end = std::max(end, v.start + v.length);
    }
    // A little silence after the last voice, so players that cut clips short cut silence.
    clip.samples.assign(static_cast<std::size_t>(std::ceil((end + 0.02) * sampleRate)), 0.0f);
    for (const Voice& v : voices) {
        RenderVoice(v, clip.samples, sampleRate, false);
    }
    Normalise(clip.samples, effect.value("peak", 0.7));
    return clip;
}

}  // namespace

std::vector<Clip> RenderEffects(const vtools::Json& recipe, int sampleRate) {
    std::vector<Clip> clips;
    for (const auto& effect : recipe.at("effects")) {
        clips.push_back(RenderEffect(effect, sampleRate));
    }
    return clips;
}

}  // namespace sound
