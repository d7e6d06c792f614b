/*
 * Renders each track of the music recipe into a loop buffer. ReadTrack checks the settings and
 * allocates the buffer, then the instrument functions add their voices to it through Track::Play,
 * and Normalise scales the finished mix. The buffer must have its full size before the first voice
 * plays, since its length is where voices wrap around. Chords come from Track::ChordOfBar
 * throughout, which keeps the parts in harmony with each other.
 */
#include "music.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace sound {

namespace {

using vtools::Json;

constexpr int kBeatsPerBar = 4;
constexpr int kBarsPerPhrase = 4;

// Semitones above the root for each scale degree. Every mode needs seven entries, because Phrase
// does its chord arithmetic modulo 7.
std::vector<int> ScaleSteps(const std::string& mode) {
    if (mode == "major")
        return {0, 2, 4, 5, 7, 9, 11};
    if (mode == "minor")
        return {0, 2, 3, 5, 7, 8, 10};
    if (mode == "dorian")
        return {0, 2, 3, 5, 7, 9, 10};
    if (mode == "mixolydian")
        return {0, 2, 4, 5, 7, 9, 10};
    throw vtools::ToolError("unknown mode " + mode);
}

// The settings and mix buffer shared by all instruments of one track. ReadTrack fills it by
// position, so the order of the fields matters.
struct Track {
    int sampleRate;
    double tempo;
    int bars;
    int root;
    std::vector<int> scale;
    std::vector<int> chords;  // scale degree of each bar's chord, from 1
    std::string form;
    std::uint32_t seed;
    std::vector<float> buffer;

    double Beat() const { return 60.0 / tempo; }
    double Bar() const { return Beat() * kBeatsPerBar; }
    // A chord list shorter than the track repeats: with four chords, bar 5 (counting from 0) uses
    // the second. The result counts from 0, unlike the recipe.
    int ChordOfBar(int bar) const { return chords[bar % chords.size()] - 1; }
    // Any scale degree (0 = root, 7 = root an octave up, negatives go down) to a MIDI note.
    int Note(int degree) const {
        const int n = static_cast<int>(scale.size());
        // Rounding down rather than toward zero keeps the scale index valid for negative degrees.
        // In major, degree -1 gives octave -1 and index 6, so root - 12 + 11, one semitone below
        // the root.
        const int octave = static_cast<int>(std::floor(static_cast<double>(degree) / n));
        return root + 12 * octave + scale[degree - octave * n];
    }
    void Play(Voice v) { RenderVoice(v, buffer, sampleRate, true); }
};

Track ReadTrack(const Json& j, int sampleRate) {
    Track t{sampleRate,
            j.at("tempo").get<double>(),
            j.at("bars").get<int>(),
            j.at("root").get<int>(),
            ScaleSteps(j.at("mode").get<std::string>()),
            j.at("chords").get<std::vector<int>>(),
            j.at("form").get<std::string>(),
            j.at("seed").get<std::uint32_t>(),
            {}};
    // Lead walks the form while the other parts walk the bars, so both must span the same time: a
    // form of `AABA` needs 16 bars.
    if (t.bars != static_cast<int>(t.form.size()) * kBarsPerPhrase) {
        throw vtools::ToolError("a track's bars must be four per letter of its form");
    }
    // ChordOfBar takes a remainder by the chord count and Beat divides by the tempo, so this has
    // to come before the buffer is sized.
    if (t.chords.empty() || t.tempo <= 0) {
        throw vtools::ToolError("a track needs chords and a tempo");
    }
    // At tempo 120 a bar lasts 2 seconds, so 16 bars at 22050 Hz make 705600 samples.
    t.buffer.assign(static_cast<std::size_t>(std::lround(t.bars * t.Bar() * sampleRate)), 0.0f);
    return t;
}

// Each "x" of a rhythm string is a hit; the string covers one bar.
std::vector<int> Hits(const std::string& rhythm) {
    std::vector<int> hits;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
        if (rhythm[i] == 'x') {
            hits.push_back(static_cast<int>(i));
        }
    }
    return hits;
}

void Pads(Track& t, const Json& pad) {
    const Voice base = VoiceFromJson(pad);
    for (int bar = 0; bar < t.bars; ++bar) {
        const int chord = t.ChordOfBar(bar);
        for (int tone = 0; tone < 3; ++tone) {
            Voice v = base;
            v.start = bar * t.Bar();
            // Overlap into the next bar so chords flow into each other.
            v.length = t.Bar() * 1.15;
            // Every second scale degree builds a triad: on the first degree of a major scale, 0, 4
            // and 7 semitones, here an octave down.
            v.freq = MidiToHz(t.Note(chord + 2 * tone) - 12);
            t.Play(v);
        }
    }
}

void Bass(Track& t, const Json& bass) {
    const Voice base = VoiceFromJson(bass);
    const std::string rhythm = bass.at("rhythm").get<std::string>();
    const std::vector<int> hits = Hits(rhythm);
    // The rhythm's length sets its resolution: 16 characters in a 2 second bar are 0.125 seconds
    // each.
    const double step = t.Bar() / static_cast<double>(rhythm.size());
    for (int bar = 0; bar < t.bars; ++bar) {
        const int chord = t.ChordOfBar(bar);
        // `h` counts hits, not steps, and restarts in each bar, so a bar's first hit takes the
        // root wherever it falls. Four degrees up is the fifth.
        for (std::size_t h = 0; h < hits.size(); ++h) {
            Voice v = base;
            v.start = bar * t.Bar() + hits[h] * step;
            v.length = std::min(base.length, step * 3.5);
            // Root on the downbeat, then root and fifth in turn.
            v.freq = MidiToHz(t.Note(chord + (h % 2 == 1 ? 4 : 0)) - 24);
            t.Play(v);
        }
    }
}

// One melodic phrase: a walk over the scale that lands on a chord tone on every beat.
std::vector<std::pair<int, int>> Phrase(const Track& t, int firstBar, const std::string& rhythm,
                                        std::uint32_t seed) {
    vtools::SeededRandom rng(seed);
    std::vector<std::pair<int, int>> notes;  // (step from phrase start, degree)
    // Starts an octave above the root, on the first bar's chord: a chord on degree 4 starts the
    // walk at 11.
    int degree = 7 + t.ChordOfBar(firstBar) % 7;
    const int steps = static_cast<int>(rhythm.size());
    for (int b = 0; b < kBarsPerPhrase; ++b) {
        const int chord = t.ChordOfBar(firstBar + b);
        const bool lastBar = b == kBarsPerPhrase - 1;
        for (int hit : Hits(rhythm)) {
            if (lastBar && hit > 0 && hit < steps / 2) {
                continue;  // let the phrase breathe before it repeats
            }
            // With 16 steps there are four to a beat, so hits at 0, 4, 8 and 12 snap to a chord
            // tone and the rest wander.
            const bool onBeat = hit % (steps / kBeatsPerBar) == 0;
            if (onBeat) {
                int best = degree;
                int bestDistance = 100;
                for (int d = 4; d <= 16; ++d) {
                    // The second remainder brings negative differences into 0..6: d = 4 against
                    // chord 6 gives -2, then 5, which is no chord tone.
                    const int rel = ((d - chord) % 7 + 7) % 7;
                    const bool chordTone = rel == 0 || rel == 2 || rel == 4;
                    // Doubling the distance lets the random 1 choose between equally near tones
                    // without ever favouring a farther one. It is drawn for every candidate, so
                    // the chords do not change how many random numbers a phrase uses.
                    const int distance = std::abs(d - degree) * 2 + (rng.Next() % 3 == 0 ? 1 : 0);
                    if (chordTone && distance < bestDistance) {
                        best = d;
                        bestDistance = distance;
                    }
                }
                degree = best;
            } else {
                // Single steps up and down appear twice, making them twice as likely as a leap of
                // two or a repeated note. The clamp keeps the line in range.
                const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 1};
                degree = std::clamp(degree + moves[rng.Next() % 8], 5, 15);
            }
            notes.emplace_back(b * steps + hit, degree);
        }
    }
    return notes;
}

void Lead(Track& t, const Json& lead) {
    const Voice base = VoiceFromJson(lead);
    const std::string rhythm = lead.at("rhythm").get<std::string>();
    const int octave = lead.value("octave", 0);
    const double echo = lead.value("echo", 0.0);
    const double step = t.Bar() / static_cast<double>(rhythm.size());
    for (std::size_t p = 0; p < t.form.size(); ++p) {
        const int firstBar = static_cast<int>(p) * kBarsPerPhrase;
        // The same letter gives the same tune: that repetition is what makes it a song.
        const auto notes = Phrase(t, firstBar, rhythm, t.seed * 131u + t.form[p]);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // A note may last until the next one starts, and the final note until the phrase ends.
            // Two notes four steps of 0.125 seconds apart allow 0.475 seconds after the 0.95
            // factor.
            const int nextStep = i + 1 < notes.size()
                                     ? notes[i + 1].first
                                     : kBarsPerPhrase * static_cast<int>(rhythm.size());
            Voice v = base;
            v.start = firstBar * t.Bar() + notes[i].first * step;
            v.length = std::min(base.length, (nextStep - notes[i].first) * step * 0.95);
            v.freq = MidiToHz(t.Note(notes[i].second) + 12 * octave);
            t.Play(v);
            // Echoes follow 3 and 6 steps later, each weaker: `echo` at 0.4 gives gains of 0.4 and
            // 0.16 times the note's. The low-pass makes them duller, and those running past the
            // loop end sound at its start.
            for (int repeat = 1; repeat <= 2 && echo > 0; ++repeat) {
                Voice e = v;
                e.start += repeat * 3 * step;
                e.gain *= std::pow(echo, repeat);
                e.lowpass = 2500;
                t.Play(e);
            }
        }
    }
}

void Arpeggio(Track& t, const Json& arp) {
    const Voice base = VoiceFromJson(arp);
    const std::string rhythm = arp.at("rhythm").get<std::string>();
    const double step = t.Bar() / static_cast<double>(rhythm.size());
    const int pattern[] = {0, 2, 4, 7, 4, 2};
    for (int bar = 0; bar < t.bars; ++bar) {
        const int chord = t.ChordOfBar(bar);
        // Restarting the pattern in each bar puts the chord's root on the first hit; eight hits
        // play 0, 2, 4, 7, 4, 2, 0, 2.
        int n = 0;
        for (int hit : Hits(rhythm)) {
            Voice v = base;
            v.start = bar * t.Bar() + hit * step;
            v.freq = MidiToHz(t.Note(chord + pattern[n++ % 6]));
            t.Play(v);
        }
    }
}

void Drums(Track& t, const Json& drums) {
    const double gain = drums.value("gain", 0.5);
    struct Kit {
        const char* key;
        Voice voice;
    };
    Voice kick;
    kick.freq = 120;
    // The fast drop in pitch from 120 to 42 Hz gives the kick its thump.
    kick.freqEnd = 42;
    kick.length = 0.28;
    kick.decay = 0.1;
    kick.attack = 0.002;
    kick.gain = gain;
    Voice snare;
    snare.wave = Wave::Noise;
    snare.length = 0.18;
    snare.decay = 0.05;
    snare.attack = 0.001;
    snare.lowpass = 4500;
    snare.gain = gain * 0.45;
    Voice hat;
    hat.wave = Wave::Noise;
    hat.length = 0.05;
    hat.decay = 0.015;
    hat.attack = 0.001;
    hat.gain = gain * 0.2;
    const Kit kits[] = {{"kick", kick}, {"snare", snare}, {"hat", hat}};
    // Runs on through all bars and drums, so no two hits share a seed and repeated noise hits
    // differ slightly.
    std::uint32_t noiseSeed = t.seed;
    for (const Kit& kit : kits) {
        if (!drums.contains(kit.key)) {
            continue;
        }
        const std::string rhythm = drums.at(kit.key).get<std::string>();
        const double step = t.Bar() / static_cast<double>(rhythm.size());
        for (int bar = 0; bar < t.bars; ++bar) {
            for (int hit : Hits(rhythm)) {
                Voice v = kit.voice;
                v.start = bar * t.Bar() + hit * step;
                v.noiseSeed = ++noiseSeed;
                t.Play(v);
            }
        }
    }
}

}  // namespace

std::vector<Clip> RenderMusic(const Json& recipe, int sampleRate) {
    std::vector<Clip> clips;
    for (const Json& j : recipe.at("tracks")) {
        Track t = ReadTrack(j, sampleRate);
        Pads(t, j.at("pad"));
        Bass(t, j.at("bass"));
        Lead(t, j.at("lead"));
        if (j.contains("arp")) {
            Arpeggio(t, j.at("arp"));
        }
        if (j.contains("drums")) {
            Drums(t, j.at("drums"));
        }
        // The level is read from the whole mix, so this follows the last instrument and comes
        // before the buffer is moved into the clip.
        Normalise(t.buffer, j.value("peak", 0.6));
        clips.push_back({j.at("file").get<std::string>(), std::move(t.buffer)});
    }
    return clips;
}

}  // namespace sound
