/*
 * Gives a node's component its sound by passing each call to the audio backend on one channel,
 * created in the constructor and destroyed with the source, so the backend must outlive it. The
 * volume is also kept here, clamped to 0 to 1, and handed over again with each Play.
 */
#include "platform/core/Audio.h"

#include <algorithm>

#include "platform/core/Backend.h"

namespace velmora {

AudioSource::AudioSource(AudioBackend& backend)
    : backend_(backend), channel_(backend.CreateChannel()) {}

AudioSource::~AudioSource() {
    backend_.DestroyChannel(channel_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_.SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    // With no clip, or one whose id is still negative, nothing starts and whatever the channel
    // plays goes on.
    if (clip && clip->id >= 0) {
        backend_.Play(channel_, clip->id, loop, volume_);
    }
}

void AudioSource::Stop() {
    backend_.Stop(channel_);
}
void AudioSource::Pause() {
    backend_.Pause(channel_);
}
void AudioSource::UnPause() {
    backend_.Resume(channel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (oneShot && oneShot->id >= 0) {
        backend_.PlayOneShot(channel_, oneShot->id, std::clamp(volumeScale, 0.0f, 1.0f));
    }
}

bool AudioSource::isPlaying() const {
    return backend_.IsPlaying(channel_);
}

}  // namespace velmora
