#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Limiter.h"
#include "platform/sdl/SdlHandles.h"

namespace velmora {

// Sound through SDL_mixer. Each channel of the game owns one reserved mixer channel for its main
// clip; one-shots play on a shared pool of further mixer channels and follow their owner's volume,
// pause and stop. Without any audio device the backend stays silent and loads no clips. The mix is
// made in floating point, where sounds that add up past full scale are not yet cut off, and a
// limiter brings it under full scale before it reaches the device.
class SdlAudio : public AudioBackend {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int LoadClip(const std::string& path, double& lengthSeconds) override;
    int CreateChannel() override;
    void DestroyChannel(int channel) override;
    void Play(int channel, int clip, bool loop, float volume) override;
    void PlayOneShot(int channel, int clip, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) override;

  private:
    static constexpr int kMainChannels = 16;
    static constexpr int kOneShotChannels = 32;
    static constexpr int kMixerChannels = kMainChannels + kOneShotChannels;

    struct Channel {
        bool inUse = false;
        float volume = 1;
    };
    struct OneShot {
        int owner = -1;
        float volumeScale = 1;
    };

    bool Valid(int channel) const;
    Mix_Chunk* Clip(int clip) const;
    // Applies fn to every pool mixer channel whose one-shot belongs to channel.
    template <class Fn>
    void ForOneShotsOf(int channel, Fn fn);
    // The mixer's last step, on the audio thread.
    static void LimitMix(void* self, Uint8* stream, int length);

    bool open_ = false;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    std::vector<ChunkPtr> clips_;
    std::array<Channel, kMainChannels> channels_{};
    std::array<OneShot, kMixerChannels> oneShots_{};
    // Only the audio thread uses it once the mixer runs.
    std::optional<Limiter> limiter_;
};

}  // namespace velmora
