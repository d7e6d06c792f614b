#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SFX.h"
#include "platform/core/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace velmora {

class Node;
class Tween;

// Plays the game's sound effects on three channels in turn and its music on two channels that
// cross-fade. Clips load on first use and stay cached, misses included.
class SoundManager : public Behaviour {
  public:
    // The player's two mute settings.
    struct Mutes {
        bool bgm = false;
        bool sfx = false;
    };
    using MutesSource = std::function<Mutes()>;

    // The one sound manager of the run: the one Install made, or else one made on a node of its
    // own, which mutes nothing.
    static SoundManager* instance();
    // Called by the application root, which sits above the sound manager: the run's sound manager
    // is made on home, unless there is one already, and from now on asks mutes for the mute
    // settings of the player record the root keeps.
    static SoundManager& Install(Node& home, MutesSource mutes);

    explicit SoundManager(MutesSource mutes = {}) : mutes_(std::move(mutes)) {}

    void Initialize();
    // Reports true in every case, as callers only chain on it.
    bool Play(SFX sfx);
    void PlayBGM(SFX sfx);
    void CheckBGM();
    void PauseBGM();
    void ResumeBGM();
    std::shared_ptr<const AudioClip> GetClip(SFX sfx);
    std::shared_ptr<const AudioClip> LoadFromDisk(const std::string& filename);

    std::map<SFX, std::string> sfxFilenames = DefaultFilenames();
    std::map<SFX, std::shared_ptr<const AudioClip>> cachedClips;
    bool initialized = false;
    std::int32_t sourceIndex = 0;
    std::vector<Ref<AudioSource>> sfxSources;
    float bgmVolume = 0.3f;
    Ref<AudioSource> bgmSource1;
    Ref<AudioSource> bgmSource2;
    // false: bgmSource1 is the current music channel; true: bgmSource2.
    bool bgmIndex = true;
    SFX lastPlayed = SFX::BGM1;

    static std::map<SFX, std::string> DefaultFilenames();

  private:
    AudioSource* CurrentBgmSource() const;
    AudioSource* AddChannel(float volume);
    bool IsSfxMuted() const;
    bool IsBgmMuted() const;
    void FadeOutAndStop(AudioSource& source);
    Tween& FadeTo(AudioSource& source, float volume, float seconds);

    MutesSource mutes_;
};

}  // namespace velmora
