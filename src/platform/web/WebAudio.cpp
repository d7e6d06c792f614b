/*
 * Forwards each audio call to its JavaScript function, turning flags into integers and limiting
 * volumes on the way. It holds no state of its own: clips and channels are plain integer ids,
 * obtained from LoadClip and CreateChannel and passed back in later calls.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/web/WebBridge.h"

namespace velmora {
namespace {

// Limits a volume to 0..1, so 1.5 plays as 1 and -0.2 as silence.
float Clamped(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

int WebAudio::LoadClip(const std::string& path, double& lengthSeconds) {
    int clip = velmora_audio_load(path.c_str());
    // A negative id means failure; lengthSeconds is then left untouched.
    if (clip < 0) {
        LogWarning("cannot load sound " + path);
        return -1;
    }
    // Known only once the clip is decoded; nothing in the game waits for it.
    lengthSeconds = 0;
    return clip;
}

int WebAudio::CreateChannel() {
    return velmora_audio_create_channel();
}

void WebAudio::DestroyChannel(int channel) {
    velmora_audio_destroy_channel(channel);
}

void WebAudio::Play(int channel, int clip, bool loop, float volume) {
    velmora_audio_play(channel, clip, loop ? 1 : 0, Clamped(volume));
}

void WebAudio::PlayOneShot(int channel, int clip, float volumeScale) {
    velmora_audio_one_shot(channel, clip, Clamped(volumeScale));
}

void WebAudio::Stop(int channel) {
    velmora_audio_stop(channel);
}

void WebAudio::Pause(int channel) {
    velmora_audio_pause(channel);
}

void WebAudio::Resume(int channel) {
    velmora_audio_resume(channel);
}

void WebAudio::SetVolume(int channel, float volume) {
    velmora_audio_set_volume(channel, Clamped(volume));
}

bool WebAudio::IsPlaying(int channel) {
    return velmora_audio_is_playing(channel) != 0;
}

}  // namespace velmora
