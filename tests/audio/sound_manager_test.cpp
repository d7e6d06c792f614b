/*
 * Drives the sound manager against a headless audio backend that logs each started clip and
 * reports channel volumes, so that sound can be checked by numbers. The base fixture writes small
 * clips into a temporary folder before the manager is first asked for, and the tests then move
 * time on with Seconds to look at a fade midway and after its end. The first group runs without an
 * application root, where the manager makes its own node. The MutedSoundTest group builds the game
 * scene first and switches the mutes through the player record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "audio/TestClips.h"
#include "screens/GameScene.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Tiny clips for the sounds these tests play; "item_hint_use" (Hint) is left out on purpose.
class SoundManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name :
             {"input_common", "cancel_common", "block_input", "bgm_Main_Game", "bgm_theme_1"}) {
            WriteClip(resources, name, 2.0);
        }
        // Both folders point to the temporary one, so a lookup through either of them ends at the
        // clips written above.
        engine->files().SetResourceFolder(resources.path());
        engine->files().SetDataFolder(resources.path());
    }

    HeadlessAudio& audio() { return platform->audio(); }
    int ChannelOf(const Ref<AudioSource>& source) const { return source->channel(); }
    float VolumeOf(const Ref<AudioSource>& source) {
        return audio().ChannelVolume(source->channel());
    }
    // Effects are started as one-shots and music is not, so this filter leaves the effects'
    // channels in the order they were played.
    std::vector<int> OneShotChannels() {
        std::vector<int> channels;
        for (const auto& play : audio().plays) {
            if (play.oneShot) {
                channels.push_back(play.channel);
            }
        }
        return channels;
    }
    // Takes the bare clip name and compares the full path. A restart of the same track counts
    // again, which is how the tests tell a track that went on from one that began anew.
    int MusicStartsOf(const std::string& file) {
        int starts = 0;
        for (const auto& play : audio().plays) {
            starts +=
                !play.oneShot && play.clip == resources.File("Sound/" + file + ".wav") ? 1 : 0;
        }
        return starts;
    }

    TempFolder resources;
};

TEST_F(SoundManagerTest, WithoutAnApplicationRootLivesOnItsOwnNode) {
    SoundManager* sound = SoundManager::instance();

    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->node()->name(), "SoundManager");
    EXPECT_EQ(sound->node()->parent(), &engine->root());
    // The first call made the manager and its node; later calls have to return that same object.
    EXPECT_EQ(SoundManager::instance(), sound);
    EXPECT_TRUE(sound->initialized);
    EXPECT_EQ(sound->sfxSources.size(), 3u);
    EXPECT_FLOAT_EQ(sound->bgmSource1->volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound->bgmSource2->volume(), 0.0f);
    // Three sources for effects and two for music, the second pair being what a cross-fade needs.
    EXPECT_EQ(sound->node()->GetComponentsInChildren<AudioSource>().size(), 5u);

    // A repeated Initialize must not add another set of sources.
    sound->Initialize();
    EXPECT_EQ(sound->node()->GetComponentsInChildren<AudioSource>().size(), 5u);
}

TEST_F(SoundManagerTest, EffectsTakeTheThreeChannelsInTurn) {
    SoundManager* sound = SoundManager::instance();

    // Four plays on three sources show the wrap back to the first one.
    for (SFX sfx : {SFX::Ok, SFX::Cancel, SFX::BlockPress, SFX::Ok}) {
        EXPECT_TRUE(sound->Play(sfx));
    }

    const auto& sources = sound->sfxSources;
    EXPECT_THAT(OneShotChannels(), ElementsAre(ChannelOf(sources[0]), ChannelOf(sources[1]),
                                               ChannelOf(sources[2]), ChannelOf(sources[0])));
    // The index names the source for the next effect: after sources 0, 1, 2 and 0 it stands at 1.
    EXPECT_EQ(sound->sourceIndex, 1);
    EXPECT_EQ(audio().plays[0].clip, resources.File("Sound/input_common.wav"));
    EXPECT_FLOAT_EQ(audio().plays[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, AClipThatFailsToLoadIsLookedForOnce) {
    SoundManager* sound = SoundManager::instance();

    EXPECT_TRUE(sound->Play(SFX::Hint));
    // The clip exists from here on, but the failed load has already been cached as null, so the
    // second Play doesn't look for it again.
    WriteClip(resources, "item_hint_use");
    EXPECT_TRUE(sound->Play(SFX::Hint));

    EXPECT_TRUE(audio().plays.empty());
    // Nothing sounded, so the turn of the first source isn't used up.
    EXPECT_EQ(sound->sourceIndex, 0);
    ASSERT_EQ(sound->cachedClips.count(SFX::Hint), 1u);
    EXPECT_EQ(sound->cachedClips[SFX::Hint], nullptr);
}

TEST_F(SoundManagerTest, AValueWithoutAFileNamePlaysNothingAndCachesNothing) {
    SoundManager* sound = SoundManager::instance();
    sound->sfxFilenames.erase(SFX::Ok);

    EXPECT_TRUE(sound->Play(SFX::Ok));

    EXPECT_TRUE(audio().plays.empty());
    // Without a name there is nothing to load, so no null entry is left behind, unlike after a
    // failed load.
    EXPECT_EQ(sound->cachedClips.count(SFX::Ok), 0u);
    EXPECT_EQ(sound->sourceIndex, 0);
}

TEST_F(SoundManagerTest, NamesEveryValue) {
    auto names = SoundManager::DefaultFilenames();
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(names[SFX::BlockConnected], "boss_tutu_clear_01");
    EXPECT_EQ(names[SFX::BGM4], "bgm_theme_4");
    EXPECT_EQ(names[SFX::Babo3], "babo3");
}

TEST_F(SoundManagerTest, FirstTrackFadesInOnTheFirstChannel) {
    SoundManager* sound = SoundManager::instance();

    sound->PlayBGM(SFX::BGM1);

    // False means that the current track is on bgmSource1, true that it is on bgmSource2.
    EXPECT_FALSE(sound->bgmIndex);
    EXPECT_TRUE(sound->bgmSource1->isPlaying());
    EXPECT_TRUE(sound->bgmSource1->loop);
    // The source was set up at 0.3, so the fade has to put it to silence before the first sound is
    // heard.
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource1), 0.0f);
    // Half of the three-second fade: 0.3 × (1 − 0.5 × 0.5) = 0.225.
    Seconds(1.5);
    // Quadratic ease-out is three quarters of the way at half time.
    EXPECT_THAT(VolumeOf(sound->bgmSource1), FloatNear(0.225f, 0.01f));
    // Together 3.1 seconds, a little past the end of the fade, so its last step has been taken.
    Seconds(1.6);
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource1), 0.3f);
}

TEST_F(SoundManagerTest, AnotherTrackCrossFadesOverThreeSeconds) {
    SoundManager* sound = SoundManager::instance();
    sound->PlayBGM(SFX::BGM1);
    // Lets the first fade finish, so that the cross-fade starts from the full 0.3.
    Seconds(3.1);

    sound->PlayBGM(SFX::BGM2);

    EXPECT_TRUE(sound->bgmIndex);
    // BGM2 plays bgm_theme_1, while BGM1 plays bgm_Main_Game.
    EXPECT_EQ(MusicStartsOf("bgm_theme_1"), 1);
    Seconds(1.5);
    // The old track falls on the same curve as the new one rises: 0.3 × 0.25 = 0.075 is left at
    // half time, and the two volumes add up to 0.3.
    EXPECT_THAT(VolumeOf(sound->bgmSource1), FloatNear(0.075f, 0.01f));
    EXPECT_THAT(VolumeOf(sound->bgmSource2), FloatNear(0.225f, 0.01f));
    EXPECT_TRUE(sound->bgmSource1->isPlaying());
    Seconds(1.6);
    // The old source is stopped at the end of the fade, not just turned down to zero.
    EXPECT_FALSE(sound->bgmSource1->isPlaying());
    EXPECT_TRUE(sound->bgmSource2->isPlaying());
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource2), 0.3f);
}

TEST_F(SoundManagerTest, TheSameTrackGoesOnAndReturnsToFullVolumeInOneSecond) {
    SoundManager* sound = SoundManager::instance();
    sound->PlayBGM(SFX::BGM1);
    // One sixth of the fade gives 0.3 × (1 − 25/36), about 0.09, far enough below full volume for
    // the rise to show.
    Seconds(0.5);
    const float midFade = VolumeOf(sound->bgmSource1);
    ASSERT_LT(midFade, 0.25f);

    sound->PlayBGM(SFX::BGM1);

    EXPECT_EQ(MusicStartsOf("bgm_Main_Game"), 1);
    EXPECT_FALSE(sound->bgmIndex);
    Seconds(0.5);
    EXPECT_GT(VolumeOf(sound->bgmSource1), midFade);
    // 1.1 seconds after the second call, just past the shorter fade back to full volume.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource1), 0.3f);
    // Waits beyond the time at which the first fade would have ended, so a leftover step or stop
    // from it would show here.
    Seconds(3);
    EXPECT_TRUE(sound->bgmSource1->isPlaying());
    EXPECT_EQ(MusicStartsOf("bgm_Main_Game"), 1);
}

TEST_F(SoundManagerTest, ReturningToTheFadingTrackRestartsIt) {
    SoundManager* sound = SoundManager::instance();
    sound->PlayBGM(SFX::BGM1);
    Seconds(3.1);
    sound->PlayBGM(SFX::BGM2);
    Seconds(1);

    // One second into the cross-fade BGM1 still sounds on the first source, but BGM2 is the
    // current track. The call therefore counts as a change and starts BGM1 from the beginning,
    // hence two starts below.
    sound->PlayBGM(SFX::BGM1);
    Seconds(3.1);

    EXPECT_EQ(MusicStartsOf("bgm_Main_Game"), 2);
    EXPECT_TRUE(sound->bgmSource1->isPlaying());
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource1), 0.3f);
    EXPECT_FALSE(sound->bgmSource2->isPlaying());
}

TEST_F(SoundManagerTest, PausesAndResumesTheCurrentTrack) {
    SoundManager* sound = SoundManager::instance();
    sound->PlayBGM(SFX::BGM1);

    sound->PauseBGM();
    EXPECT_TRUE(audio().ChannelPaused(ChannelOf(sound->bgmSource1)));
    sound->ResumeBGM();
    EXPECT_FALSE(audio().ChannelPaused(ChannelOf(sound->bgmSource1)));
}

// The application root installs the sound manager on its node with the mute settings it keeps;
// one made before that stays the run's and takes those settings.
TEST_F(SoundManagerTest, InstallMakesItOnTheHomeNodeOrHandsTheOneThereIsTheMutes) {
    SoundManager::Mutes mutes{false, true};
    Node* home = engine->root().CreateChild("Home");
    // The lambda refers to the local mutes, so that variable has to stay alive as long as the
    // manager may ask through it.
    SoundManager& installed = SoundManager::Install(*home, [&mutes] { return mutes; });
    EXPECT_EQ(installed.node(), home);
    EXPECT_EQ(SoundManager::instance(), &installed);
    installed.Play(SFX::Ok);
    EXPECT_TRUE(OneShotChannels().empty()) << "effects muted";

    Node* other = engine->root().CreateChild("Other");
    SoundManager& again = SoundManager::Install(*other, [] { return SoundManager::Mutes{}; });
    EXPECT_EQ(&again, &installed);
    EXPECT_EQ(again.node(), home);
    again.Play(SFX::Ok);
    EXPECT_EQ(OneShotChannels().size(), 1u) << "the new settings mute nothing";
}

// With the application root, whose player record holds the mute settings.
class MutedSoundTest : public SoundManagerTest {
  protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        // The clips must be in place before the scene is built, and a frame passes before the
        // manager and the player record are fetched.
        BuildGameScene(*engine);
        Frames(1);
        sound = SoundManager::instance();
        // A fatal failure in SetUp keeps the test body from running, so no test uses player while
        // it is null.
        ASSERT_TRUE(MainManager::instance()->Player.has_value());
        player = &*MainManager::instance()->Player;
    }

    SoundManager* sound = nullptr;
    Player* player = nullptr;
};

TEST_F(MutedSoundTest, LivesOnTheApplicationRoot) {
    EXPECT_EQ(sound->node(), MainManager::instance()->node());
}

TEST_F(MutedSoundTest, MutedEffectsMakeNoSoundAndKeepTheChannel) {
    player->MuteSFX = true;

    // The result is true here as it is for a clip that failed to load, so it doesn't tell whether
    // a sound was made.
    EXPECT_TRUE(sound->Play(SFX::Ok));

    EXPECT_TRUE(OneShotChannels().empty());
    EXPECT_EQ(sound->sourceIndex, 0);
}

TEST_F(MutedSoundTest, MutedMusicRecordsTheTrackForLater) {
    // Long enough for a three-second fade to end, so that the silence below comes from CheckBGM.
    Seconds(3.1);
    player->MuteBGM = true;
    // CheckBGM applies the changed flag: it stops the music when muted, and once unmuted starts
    // the track kept in lastPlayed.
    sound->CheckBGM();
    EXPECT_FALSE(sound->bgmSource1->isPlaying());
    EXPECT_FALSE(sound->bgmSource2->isPlaying());

    sound->PlayBGM(SFX::BGM2);
    EXPECT_EQ(MusicStartsOf("bgm_theme_1"), 0);
    EXPECT_EQ(sound->lastPlayed, SFX::BGM2);
    sound->PauseBGM();
    // Pausing while the music is muted must not leave the channel paused, or the track started
    // later could stay silent.
    EXPECT_FALSE(audio().ChannelPaused(ChannelOf(sound->bgmSource1)));

    player->MuteBGM = false;
    sound->CheckBGM();
    EXPECT_EQ(MusicStartsOf("bgm_theme_1"), 1);
    Seconds(3.1);
    EXPECT_FLOAT_EQ(VolumeOf(sound->bgmSource2), 0.3f);
}

}  // namespace
}  // namespace velmora::testing
