#include <gtest/gtest.h>

#include <vector>

#include "board/BoardFixture.h"
#include "debug/BotBoard.h"
#include "platform/core/Random.h"
#include "support/StageRows.h"

namespace velmora::testing {
namespace {

class BotBoardTest : public BoardFixture {};

// The bots wait out a new deal by the frames they reckon; the game's board has to hold its
// touches exactly that long, or a bot's play would not be the game's.
TEST_F(BotBoardTest, ANewDealHoldsTheBoardForTheFramesTheBotsWait) {
    const std::vector<std::vector<std::vector<int>>> maps{
        {{1, 1, 2, 2}, {3, 3, 4, 4}},
        {{5301, 9001, 5301}},
        {{1, 2, 3, 1, 2, 3}, {4, 5, 6, 4, 5, 6}, {7, 8, 9, 7, 8, 9}},
    };
    for (const auto& rows : maps) {
        BuildValues(rows);
        const int waited = DealFrames(board->shufflePossibleBlocks.size());
        ASSERT_TRUE(board->PlayerShuffle());
        int frames = 0;
        for (; !board->isAvailableTouch && frames <= waited; ++frames) {
            Frames(1);
        }
        EXPECT_EQ(frames, waited) << board->shufflePossibleBlocks.size() << " shufflable cells";
    }
}

// Dealt with the same seed, the bots' board is the game's board cell for cell.
TEST_F(BotBoardTest, DealsTheBoardTheGameDealsUnderOneSeed) {
    Stage stage =
        StageFromRows({{1, 1, 1, 1, 1, 1}, {1, 5301, 1001, 1, 5301, 1}, {1, 1, 1, 1, 1, 1}});
    stage.Difficulty = 2;
    Random::SetGlobalSeed(11);
    const rules::BoardState dealt = DealStage(stage);
    Random::SetGlobalSeed(11);
    const SequenceHandle setUp = board->Create(stage);
    for (int frame = 0; frame < 600 && board->IsSequenceRunning(setUp); ++frame) {
        Frames(1);
    }
    ASSERT_FALSE(board->IsSequenceRunning(setUp));
    EXPECT_EQ(board->state().grid().values(), dealt.grid().values());
    EXPECT_EQ(board->state().pairs(), dealt.pairs());
}

}  // namespace
}  // namespace velmora::testing
