// soundgen: synthesises the sound effects and music loops as mono 16-bit WAV files.
//
// usage: soundgen EFFECTS_JSON MUSIC_JSON OUT_DIR
#include "effects.h"
#include "music.h"
#include "wav.h"

namespace {

// Renders everything before writing anything, so a recipe error in either file leaves the output
// folder untouched. The sample rate is read from the effects recipe alone and also governs the
// music.
void Run(int argc, char** argv) {
    if (argc != 4) {
        throw vtools::ToolError("usage: soundgen EFFECTS_JSON MUSIC_JSON OUT_DIR");
    }
    const vtools::Json effects = vtools::LoadJson(argv[1]);
    const vtools::Json music = vtools::LoadJson(argv[2]);
    const std::filesystem::path outDir = argv[3];
    const int sampleRate = effects.value("sample_rate", 22050);
    std::vector<sound::Clip> clips = sound::RenderEffects(effects, sampleRate);
    std::vector<sound::Clip> loops = sound::RenderMusic(music, sampleRate);
    // Moving the loops hands over their long sample buffers without copying; `loops` must not be
    // used for its contents afterwards.
    clips.insert(clips.end(), std::make_move_iterator(loops.begin()),
                 std::make_move_iterator(loops.end()));
    for (const sound::Clip& clip : clips) {
        sound::WriteWav(outDir / (clip.file + ".wav"), clip.samples, sampleRate);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return vtools::RunTool("soundgen", [&] { Run(argc, argv); });
}
