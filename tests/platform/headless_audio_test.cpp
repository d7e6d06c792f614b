#include <gtest/gtest.h>

#include <string>

#include "audio/TestClips.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// A soak of a day plays hundreds of thousands of sounds: the record of them keeps the latest
// ones only, in the order they were played.
TEST(HeadlessAudioTest, TheRecordOfPlaysKeepsTheLatestWithinItsBound) {
    TempFolder clips;
    WriteClip(clips, "a");
    HeadlessAudio audio;
    double length = 0;
    const int clip = audio.LoadClip(clips.File("Sound/a.wav"), length);
    ASSERT_GE(clip, 0);
    const int channel = audio.CreateChannel();
    const std::size_t played = 5 * HeadlessAudio::kKeptPlays + 7;
    for (std::size_t i = 0; i < played; ++i) {
        audio.PlayOneShot(channel, clip, static_cast<float>(i));
    }

    ASSERT_GE(audio.plays.size(), HeadlessAudio::kKeptPlays);
    ASSERT_LE(audio.plays.size(), 2 * HeadlessAudio::kKeptPlays);
    for (std::size_t i = 0; i < audio.plays.size(); ++i) {
        const std::size_t playedAs = played - audio.plays.size() + i;
        ASSERT_EQ(audio.plays[i].volume, static_cast<float>(playedAs)) << i;
    }
}

}  // namespace
}  // namespace velmora::testing
