/*
 * Checks the game's sounds in two forms: the WAV originals for length, loudness, quiet edges and
 * smooth loops, and the shipped MP3 files for being complete and of the right type. One table of
 * names and kinds drives it all; Only picks out the effects or the music for the suites that
 * concern one kind. Peak and Rms reduce a stretch of samples to a single loudness figure. The
 * signal is measured on the WAV files alone, as nothing here decodes MP3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "asset_files.h"

namespace assets_test {
namespace {

// Decides the allowed length of a sound and which extra suite it joins: quiet edges for effects,
// loop checks for music.
enum class Kind { Effect, Music };

// One sound by its file name without extension: Load adds .wav to it, the shipping test .mp3. The
// name also ends the test names, so it may hold only letters, digits and underscores.
struct SoundCase {
    const char* file;
    Kind kind;
};

// The file names the sound manager loads from "Sound/", in its enumeration order.
const SoundCase kSounds[] = {
    {"input_common", Kind::Effect},
    {"cancel_common", Kind::Effect},
    {"box_getitem", Kind::Effect},
    {"result_success_star_3", Kind::Effect},
    {"item_shuffle_use", Kind::Effect},
    {"block_input", Kind::Effect},
    {"boss_tutu_clear_01", Kind::Effect},
    {"se_card_select", Kind::Effect},
    {"intro_start", Kind::Effect},
    {"bgm_Main_Game", Kind::Music},
    {"bgm_theme_1", Kind::Music},
    {"bgm_theme_2", Kind::Music},
    {"bgm_theme_4", Kind::Music},
    {"bgm_theme_5", Kind::Music},
    {"world_stage_open", Kind::Effect},
    {"item_hint_use", Kind::Effect},
    {"babo1", Kind::Effect},
    {"babo2", Kind::Effect},
    {"babo3", Kind::Effect},
};

void PrintTo(const SoundCase& s, std::ostream* os) {
    *os << s.file;
}

// The synthesised originals; the data folder ships them encoded.
Wav Load(const SoundCase& s) {
    return ReadWav(std::filesystem::path(VELMORA_SOUND_SOURCE_DIR) /
                   (std::string(s.file) + ".wav"));
}

// Largest distance from zero, of either sign, over samples from up to but not including to. The
// caller keeps to within the vector; an empty range gives 0.
float Peak(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(x[i]));
    }
    return peak;
}

// Root mean square over the same kind of half-open range: 0.5 and -0.5 give 0.5, where a plain
// mean would give 0. The range must not be empty, as its length is the divisor.
double Rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

class SoundFileTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFileTest, IsMono16BitPcmOfTheExpectedLength) {
    const Wav wav = Load(GetParam());
    // Format 1 is uncompressed PCM in a WAV header.
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 22050);
    // Seconds divides the sample count by the rate without regard to channels, so it is right for
    // the mono files required above: 33075 samples at 22050 Hz make 1.5 s.
    if (GetParam().kind == Kind::Effect) {
        EXPECT_GT(wav.Seconds(), 0.03);
        EXPECT_LT(wav.Seconds(), 2.5);
    } else {
        EXPECT_GE(wav.Seconds(), 30.0);
        EXPECT_LT(wav.Seconds(), 120.0);
    }
}

TEST_P(SoundFileTest, IsAudibleAndNeverClips) {
    const Wav wav = Load(GetParam());
    const float peak = Peak(wav.samples, 0, wav.samples.size());
    EXPECT_GT(peak, 0.2f);
    // Full scale is 1, so staying under 0.98 leaves a little headroom on both the positive and the
    // negative side.
    EXPECT_LT(peak, 0.98f);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFileTest, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.file); });

// Keeps the table's order. It is called while the suites are being set up, before a test body
// runs, and relies on the constant table alone.
std::vector<SoundCase> Only(Kind kind) {
    std::vector<SoundCase> out;
    for (const SoundCase& s : kSounds) {
        if (s.kind == kind) {
            out.push_back(s);
        }
    }
    return out;
}

class EffectTest : public ::testing::TestWithParam<SoundCase> {};

// An effect that starts or stops on a loud sample clicks.
TEST_P(EffectTest, StartsAndEndsInSilence) {
    const Wav wav = Load(GetParam());
    // At 22050 Hz this is 44 samples.
    const std::size_t edge = wav.sampleRate / 500;  // 2 ms
    // Only the very first sample has to be quiet, so an effect may still have a sharp attack. The
    // end must stay quiet for the whole 2 ms.
    EXPECT_LT(std::abs(wav.samples.front()), 0.01f);
    EXPECT_LT(Peak(wav.samples, wav.samples.size() - edge, wav.samples.size()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest, ::testing::ValuesIn(Only(Kind::Effect)),
                         [](const auto& info) { return std::string(info.param.file); });

class MusicLoopTest : public ::testing::TestWithParam<SoundCase> {};

// Played in a loop, the last sample is followed by the first: that step must be no bigger than
// the steps the music itself takes around the join, or the loop clicks.
TEST_P(MusicLoopTest, JoinsWithoutAJump) {
    const Wav wav = Load(GetParam());
    const std::vector<float>& x = wav.samples;
    // A tenth of a second, 2205 samples at 22050 Hz. The track must be longer than this, or the
    // indices counted back from the end would wrap around.
    const std::size_t window = wav.sampleRate / 10;
    float localStep = 0;
    for (std::size_t i = 1; i < window; ++i) {
        localStep = std::max(localStep, std::abs(x[i] - x[i - 1]));
        // Takes in the steps before the end, beginning with the one between the last two samples.
        // Both sides of the join thus set the largest step that counts as normal.
        localStep = std::max(localStep, std::abs(x[x.size() - i] - x[x.size() - i - 1]));
    }
    // With 0.10 as the last sample and 0.13 as the first, the join is a step of about 0.03 and
    // passes only if the music nearby moves at least that much between two samples.
    EXPECT_LE(std::abs(x.front() - x.back()), localStep);
}

// A loop whose ending fades out or whose start swells in has an audible gap at the join.
TEST_P(MusicLoopTest, KeepsItsLoudnessAcrossTheJoin) {
    const Wav wav = Load(GetParam());
    // As many samples as the rate, so one second at each end.
    const std::size_t window = wav.sampleRate;
    const std::size_t n = wav.samples.size();
    const double head = Rms(wav.samples, 0, window);
    const double tail = Rms(wav.samples, n - window, n);
    // Silence at either end fails here, before it would become a divisor below.
    ASSERT_GT(head, 0.0);
    ASSERT_GT(tail, 0.0);
    // Both ratios are needed, as each catches one direction: a head of 0.2 against a tail of 0.05
    // gives 4 and fails here, the reverse fails on the next line.
    EXPECT_LT(head / tail, 3.0);
    EXPECT_LT(tail / head, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicLoopTest, ::testing::ValuesIn(Only(Kind::Music)),
                         [](const auto& info) { return std::string(info.param.file); });

TEST(MusicTest, EveryTrackIsItsOwnPiece) {
    const std::vector<SoundCase> music = Only(Kind::Music);
    for (std::size_t a = 0; a < music.size(); ++a) {
        for (std::size_t b = a + 1; b < music.size(); ++b) {
            // Compares the samples in full, so this catches the same audio stored under two names,
            // not two pieces that merely sound similar.
            EXPECT_NE(Load(music[a]).samples, Load(music[b]).samples)
                << music[a].file << " and " << music[b].file;
        }
    }
}

// The data folder ships every sound once, as MP3 (the page downloads whatever is in it), and the
// files are MP3 indeed.
TEST(ShippedSoundTest, EverySoundShipsOnceAsMp3) {
    std::set<std::string> expected;
    for (const SoundCase& sound : kSounds) {
        expected.insert(std::string(sound.file) + ".mp3");
    }
    std::set<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "Sound")) {
        shipped.insert(entry.path().filename().string());
    }
    // Comparing whole sets fails for a missing sound as well as for a stray file, such as a
    // leftover WAV beside the MP3.
    EXPECT_EQ(shipped, expected);
    for (const SoundCase& sound : kSounds) {
        const std::string mp3 = ReadBytes(DataDir() / "Sound" / (std::string(sound.file) + ".mp3"));
        // Ends the test on a file too short to have the bytes read next.
        ASSERT_GE(mp3.size(), 4u) << sound.file;
        // Unsigned, because a plain char may be signed, and 0xFF would then compare as -1 and
        // never match.
        const auto b0 = static_cast<unsigned char>(mp3[0]);
        const auto b1 = static_cast<unsigned char>(mp3[1]);
        // An MP3 opens either with an ID3 tag or directly with a frame, whose first eleven bits
        // are set. The mask keeps the top three bits of the second byte: 0xFB & 0xE0 is 0xE0 and
        // passes.
        EXPECT_TRUE(mp3.compare(0, 3, "ID3") == 0 || (b0 == 0xFF && (b1 & 0xE0) == 0xE0))
            << sound.file << " is not MP3";
    }
}

}  // namespace
}  // namespace assets_test
