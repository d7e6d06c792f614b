/*
 * Turns a sound id into a file name and then a cached clip, and plays it as a one-shot effect or
 * as looping music. Initialize must make the channels before anything can sound, so instance and
 * Install both call it as soon as they add the component. Effects take the channels in turn
 * through sourceIndex. For music, bgmIndex picks the current of two sources, and PlayBGM flips it
 * so that one track fades out while the next fades in. The mute settings are asked for again at
 * each check, not stored.
 */
#include "audio/SoundManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"

namespace velmora {

namespace {

constexpr int kEffectChannels = 3;
constexpr float kCrossFadeSeconds = 3.0f;
constexpr float kResumeFadeSeconds = 1.0f;
constexpr const char* kOwnNodeName = "SoundManager";

Ref<SoundManager> g_instance;

// Looks for the node by name first, so a manager made again after the first was destroyed does not
// add a second node.
Node* OwnNode() {
    Node& root = Engine::Current().root();
    if (Node* existing = root.Find(kOwnNodeName)) {
        return existing;
    }
    return root.CreateChild(kOwnNodeName);
}

// A manager waiting to be destroyed counts as gone, so callers get a fresh one in its place.
bool Missing(const Ref<SoundManager>& sound) {
    return !sound || sound->IsDestroyPending();
}

}  // namespace

std::map<SFX, std::string> SoundManager::DefaultFilenames() {
    return {
        {SFX::Ok, "input_common"},
        {SFX::Cancel, "cancel_common"},
        {SFX::StageClear, "box_getitem"},
        {SFX::StageGoldTag, "result_success_star_3"},
        {SFX::BlockShuffle1, "item_shuffle_use"},
        {SFX::BlockPress, "block_input"},
        {SFX::BlockConnected, "boss_tutu_clear_01"},
        {SFX::Navigation, "se_card_select"},
        {SFX::Intro, "intro_start"},
        {SFX::BGM1, "bgm_Main_Game"},
        {SFX::BGM2, "bgm_theme_1"},
        {SFX::BGM3, "bgm_theme_2"},
        {SFX::BGM4, "bgm_theme_4"},
        {SFX::BGM5, "bgm_theme_5"},
        {SFX::Temp, "world_stage_open"},
        {SFX::Hint, "item_hint_use"},
        {SFX::Babo1, "babo1"},
        {SFX::Babo2, "babo2"},
        {SFX::Babo3, "babo3"},
    };
}

SoundManager* SoundManager::instance() {
    if (Missing(g_instance)) {
        g_instance = OwnNode()->AddComponent<SoundManager>();
        g_instance->Initialize();
    }
    return g_instance.get();
}

SoundManager& SoundManager::Install(Node& home, MutesSource mutes) {
    if (Missing(g_instance)) {
        g_instance = home.AddComponent<SoundManager>(std::move(mutes));
        g_instance->Initialize();
    } else {
        // The manager already there keeps its channels, cache and music; only the source of the
        // mute settings changes.
        g_instance->mutes_ = std::move(mutes);
    }
    return *g_instance;
}

AudioSource* SoundManager::AddChannel(float volume) {
    auto* source = node()->AddComponent<AudioSource>(engine().platform().Audio());
    source->SetVolume(volume);
    return source;
}

void SoundManager::Initialize() {
    // A second run would add five more audio sources to the node.
    if (initialized) {
        return;
    }
    initialized = true;
    bgmSource1 = AddChannel(bgmVolume);
    bgmSource2 = AddChannel(0.0f);
    for (int i = 0; i < kEffectChannels; ++i) {
        sfxSources.emplace_back(AddChannel(1.0f));
    }
    sourceIndex = 0;
}

bool SoundManager::IsSfxMuted() const {
    // With no source set nothing is muted; the test comes first because calling an empty
    // std::function throws.
    return mutes_ && mutes_().sfx;
}

bool SoundManager::IsBgmMuted() const {
    return mutes_ && mutes_().bgm;
}

AudioSource* SoundManager::CurrentBgmSource() const {
    return bgmIndex ? bgmSource2.get() : bgmSource1.get();
}

std::shared_ptr<const AudioClip> SoundManager::LoadFromDisk(const std::string& filename) {
    return engine().resources().LoadClip("Sound/" + filename);
}

std::shared_ptr<const AudioClip> SoundManager::GetClip(SFX sfx) {
    if (auto cached = cachedClips.find(sfx); cached != cachedClips.end()) {
        return cached->second;
    }
    auto name = sfxFilenames.find(sfx);
    if (name == sfxFilenames.end()) {
        // This miss is not cached, so an id given a file name later is still found.
        return nullptr;
    }
    auto clip = LoadFromDisk(name->second);
    cachedClips[sfx] = clip;
    return clip;
}

bool SoundManager::Play(SFX sfx) {
    if (IsSfxMuted() || sfxSources.empty()) {
        return true;
    }
    auto clip = GetClip(sfx);
    if (!clip) {
        return true;
    }
    if (AudioSource* source = sfxSources[static_cast<std::size_t>(sourceIndex)].get()) {
        source->PlayOneShot(clip, 1.0f);
    }
    // With three channels the turn runs 0, 1, 2, 0. A muted or missing sound returns earlier and
    // uses no turn.
    sourceIndex = (sourceIndex + 1) % static_cast<std::int32_t>(sfxSources.size());
    return true;
}

Tween& SoundManager::FadeTo(AudioSource& source, float volume, float seconds) {
    Ref<AudioSource> target(&source);
    // The source is passed as the tween's target, which is how Kill finds this fade later. Both
    // callbacks test the Ref before touching the source.
    return DOFloat(
        &source, [target] { return target ? target->volume() : 0.0f; },
        [target](float value) {
            if (target) {
                target->SetVolume(value);
            }
        },
        volume, seconds);
}

void SoundManager::FadeOutAndStop(AudioSource& source) {
    Ref<AudioSource> target(&source);
    FadeTo(source, 0.0f, kCrossFadeSeconds).OnComplete([target] {
        if (target) {
            target->Stop();
        }
    });
}

void SoundManager::PlayBGM(SFX sfx) {
    auto clip = GetClip(sfx);
    // Stored even when music is muted, so that CheckBGM can start this track once it is unmuted.
    lastPlayed = sfx;
    AudioSource* current = CurrentBgmSource();
    if (current && current->isPlaying()) {
        engine().tweens().Kill(current, false);
        // The track asked for is already on the current channel, perhaps partly faded out, so it
        // is brought back up without a restart or a flip.
        if (clip && current->clip == clip) {
            FadeTo(*current, bgmVolume, kResumeFadeSeconds);
            return;
        }
        FadeOutAndStop(*current);
    }
    if (IsBgmMuted() || !clip) {
        return;
    }
    // bgmIndex starts as true, so the first track flips it to false and plays on bgmSource1.
    bgmIndex = !bgmIndex;
    AudioSource* next = CurrentBgmSource();
    if (!next) {
        return;
    }
    // After two quick changes this source may still be fading out its earlier track. Left running,
    // that fade would lower the new track's volume and stop it at the end.
    engine().tweens().Kill(next, false);
    next->clip = clip;
    next->loop = true;
    next->SetVolume(0.0f);
    next->Play();
    FadeTo(*next, bgmVolume, kCrossFadeSeconds);
}

void SoundManager::CheckBGM() {
    if (!IsBgmMuted()) {
        PlayBGM(lastPlayed);
        return;
    }
    // Both channels are checked, as both sound during a cross-fade.
    for (AudioSource* source : {bgmSource1.get(), bgmSource2.get()}) {
        if (source && source->isPlaying()) {
            source->Stop();
        }
    }
}

void SoundManager::PauseBGM() {
    if (IsBgmMuted()) {
        return;
    }
    AudioSource* current = CurrentBgmSource();
    if (current && current->isPlaying()) {
        current->Pause();
    }
}

void SoundManager::ResumeBGM() {
    if (IsBgmMuted()) {
        return;
    }
    if (AudioSource* current = CurrentBgmSource()) {
        current->UnPause();
    }
}

}  // namespace velmora
