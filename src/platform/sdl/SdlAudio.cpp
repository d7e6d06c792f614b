/*
 * Loads sound clips into a table and plays them by number through SDL_mixer, once the constructor
 * has opened a device or the dummy driver. Clip numbers index clips_, and a channel number doubles
 * as a mixer channel number, so a channel must come from CreateChannel before it can play. Calls
 * naming an unknown channel or clip do nothing. oneShots_ remembers who started each pooled sound,
 * which lets later stops, pauses and volume changes reach it.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace velmora {
namespace {

// In floating point the mixer adds the sounds up without cutting them off at full scale, which
// leaves that to the limiter; SDL converts to what the device takes.
bool OpenMixer() {
    // The buffer holds 1024 sample frames, about 21 ms at 48000 Hz, which bounds how promptly a
    // sound can start.
    return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) == 0;
}

// A machine without a sound card fails on ALSA; the dummy driver keeps the game's timing the same.
bool OpenMixerOrDummy() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) {
        return true;
    }
    LogWarning(std::string("no sound device (") + Mix_GetError() + "), playing silently");
    // SDL picks the audio driver when the subsystem starts, so it has to be shut down before the
    // hint below can take effect.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer();
}

// Rounds onto SDL_mixer's scale of 0 to 128: 0.3 gives 38.4 and so 38, while 1.7 is clamped and
// gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() {
    Mix_Init(MIX_INIT_OGG);
    open_ = OpenMixerOrDummy();
    if (!open_) {
        LogWarning(std::string("sound is off: ") + Mix_GetError());
        return;
    }
    Uint16 format = 0;
    int outputChannels = 0;
    // The device may run at another rate or channel count than was asked for, and the limiter and
    // the clip lengths need the real ones.
    Mix_QuerySpec(&frequency_, &format, &outputChannels);
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels;
    if (format == AUDIO_F32SYS) {
        // The limiter has to exist before the callback is set, as the audio thread may call it
        // right away.
        limiter_.emplace(frequency_, outputChannels);
        Mix_SetPostMix(&SdlAudio::LimitMix, this);
    }
    Mix_AllocateChannels(kMixerChannels);
    // One-shots ask for any free channel; reserving keeps them off the main ones.
    Mix_ReserveChannels(kMainChannels);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // The callback goes first because it uses this object. Playback then halts before the
        // clips it reads are freed, and they are freed while the mixer is still open.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        clips_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

void SdlAudio::LimitMix(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    if (audio->limiter_ && length > 0) {
        audio->limiter_->Process(reinterpret_cast<float*>(stream),
                                 static_cast<std::size_t>(length) / sizeof(float));
    }
}

bool SdlAudio::Valid(int channel) const {
    return open_ && channel >= 0 && channel < kMainChannels &&
           channels_[static_cast<std::size_t>(channel)].inUse;
}

Mix_Chunk* SdlAudio::Clip(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) {
        return nullptr;
    }
    return clips_[static_cast<std::size_t>(clip)].get();
}

// A finished one-shot leaves its entry behind, so Mix_Playing filters out stale owners. It also
// counts paused sounds as playing, which is how Resume finds them.
template <class Fn>
void SdlAudio::ForOneShotsOf(int channel, Fn fn) {
    for (int mixer = kMainChannels; mixer < kMixerChannels; ++mixer) {
        if (oneShots_[static_cast<std::size_t>(mixer)].owner == channel && Mix_Playing(mixer)) {
            fn(mixer, oneShots_[static_cast<std::size_t>(mixer)]);
        }
    }
}

int SdlAudio::LoadClip(const std::string& path, double& lengthSeconds) {
    if (!open_) {
        return -1;
    }
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        LogWarning("cannot load sound " + path + ": " + Mix_GetError());
        return -1;
    }
    // Mix_LoadWAV has converted the clip to the device's format, so its bytes divide by the
    // device's rate: 384000 bytes at 48000 Hz and 8 bytes a frame last 1 s.
    lengthSeconds =
        static_cast<double>(chunk->alen) / (static_cast<double>(frequency_) * bytesPerFrame_);
    clips_.push_back(std::move(chunk));
    return static_cast<int>(clips_.size()) - 1;
}

int SdlAudio::CreateChannel() {
    if (!open_) {
        return -1;
    }
    for (int channel = 0; channel < kMainChannels; ++channel) {
        Channel& c = channels_[static_cast<std::size_t>(channel)];
        if (!c.inUse) {
            c = Channel{true, 1.0f};
            return channel;
        }
    }
    LogError("every sound channel is in use");
    return -1;
}

void SdlAudio::DestroyChannel(int channel) {
    if (!Valid(channel)) {
        return;
    }
    // Stop checks Valid, so it must run while the channel still counts as in use.
    Stop(channel);
    channels_[static_cast<std::size_t>(channel)].inUse = false;
}

void SdlAudio::Play(int channel, int clip, bool loop, float volume) {
    Mix_Chunk* chunk = Clip(clip);
    if (!Valid(channel) || !chunk) {
        return;
    }
    channels_[static_cast<std::size_t>(channel)].volume = volume;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudio::PlayOneShot(int channel, int clip, float volume) {
    Mix_Chunk* chunk = Clip(clip);
    if (!Valid(channel) || !chunk) {
        return;
    }
    int mixer = Mix_PlayChannel(-1, chunk, 0);
    if (mixer < 0) {
        return;
    }
    oneShots_[static_cast<std::size_t>(mixer)] = OneShot{channel, volume};
    // Both volumes multiply: a one-shot at 0.5 on a channel at 0.5 plays at 0.25, mixer volume 32.
    Mix_Volume(mixer, MixerVolume(volume * channels_[static_cast<std::size_t>(channel)].volume));
}

void SdlAudio::Stop(int channel) {
    if (!Valid(channel)) {
        return;
    }
    Mix_HaltChannel(channel);
    ForOneShotsOf(channel, [](int mixer, OneShot&) { Mix_HaltChannel(mixer); });
}

void SdlAudio::Pause(int channel) {
    if (!Valid(channel)) {
        return;
    }
    Mix_Pause(channel);
    ForOneShotsOf(channel, [](int mixer, OneShot&) { Mix_Pause(mixer); });
}

void SdlAudio::Resume(int channel) {
    if (!Valid(channel)) {
        return;
    }
    Mix_Resume(channel);
    ForOneShotsOf(channel, [](int mixer, OneShot&) { Mix_Resume(mixer); });
}

void SdlAudio::SetVolume(int channel, float volume) {
    if (!Valid(channel)) {
        return;
    }
    channels_[static_cast<std::size_t>(channel)].volume = volume;
    Mix_Volume(channel, MixerVolume(volume));
    ForOneShotsOf(channel, [volume](int mixer, OneShot& shot) {
        Mix_Volume(mixer, MixerVolume(volume * shot.volumeScale));
    });
}

bool SdlAudio::IsPlaying(int channel) {
    // Mix_Playing alone would also report a paused clip. One-shots are not counted here.
    return Valid(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
}

}  // namespace velmora
