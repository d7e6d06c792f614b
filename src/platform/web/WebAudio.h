#pragma once

#include <string>

#include "platform/core/Backend.h"

namespace velmora {

// Sound through WebAudio: a gain node per channel, clips decoded in the background. The browser
// keeps the sound off until the player first touches the page; the page unlocks it then.
class WebAudio : public AudioBackend {
  public:
    int LoadClip(const std::string& path, double& lengthSeconds) override;
    int CreateChannel() override;
    void DestroyChannel(int channel) override;
    void Play(int channel, int clip, bool loop, float volume) override;
    void PlayOneShot(int channel, int clip, float volumeScale) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) override;
};

}  // namespace velmora
