#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace velmora {

class AudioBackend;

struct AudioClip {
    std::string name;
    int id = -1;
    double length = 0;
};

// A sound channel on a node: one clip at a time, plus one-shots mixed over it.
class AudioSource : public Component {
  public:
    explicit AudioSource(AudioBackend& backend);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    int channel() const { return channel_; }

  private:
    AudioBackend& backend_;
    int channel_;
    float volume_ = 1.0f;
};

}  // namespace velmora
