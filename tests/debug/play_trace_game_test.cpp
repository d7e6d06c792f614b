#include <gmock/gmock.h>

#include <memory>

#include "board/Board.h"
#include "cells/Block.h"
#include "debug/Autoplay.h"
#include "debug/TraceFile.h"
#include "play/GameManager.h"
#include "screens/GameScene.h"

namespace velmora::testing {
namespace {

using ::testing::IsEmpty;

// The whole game on the headless backend with the shipped stages, played by the autoplayer
// through the touch path, as `velmora --headless --autoplay --trace FILE` plays it.
class PlayTraceGameTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddModule(std::make_unique<Autoplay>());
        stage = BuildGameScene(*engine).stage;
    }

    GameManager* stage = nullptr;
};

TEST_F(PlayTraceGameTest, ReplayOfSeveralStagesAgreesWithTheBoard) {
    TraceFile trace;
    ASSERT_TRUE(stage && stage->board);
    trace.get().FollowStage(*stage);
    Seconds(150);

    TraceReplay replay;
    replay.Play(trace.Close());

    EXPECT_THAT(replay.problems, IsEmpty());
    EXPECT_GE(replay.seen["clear"], 2);
    EXPECT_GT(replay.pathMatches, 10);
}

}  // namespace
}  // namespace velmora::testing
