/*
 * Checks how a board is set up from a stage, dealt face down, turned up by StartGame, and cut down
 * by Reset. Create spreads its work over seven frames, so the tests run Frames(7) before they look
 * at the finished board or start the game. The later tests replace a board that is still busy, and
 * turn on dealUntilClearable, with which set-up deals again until the board can be cleared or the
 * tries run out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/BoardFixture.h"
#include "platform/core/Random.h"

namespace velmora::testing {
namespace {

class BoardSetupTest : public BoardFixture {
  protected:
    // Looks only at cells that can be cleared, so obstacles do not add to the number.
    int CellsWithPictureShown() const {
        int shown = 0;
        for (const Ref<Block>& cell : board->clearPossibleBlocks) {
            shown += cell->shape->node()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(BoardSetupTest, SetUpClearsOverThreeFramesAndDealsFaceDownOverFourMore) {
    Build({{1, 1}, {1, 1}});
    Node* oldCell = At(0, 0)->node();
    // Turns false once the node is destroyed, so the old cell can still be asked about when the
    // raw pointer no longer may be used.
    Ref<Node> oldRef(oldCell);

    board->Create(MakeStage({{1, 1001, 5301}, {1, 5301, 9001}}, kOpen, 0));
    EXPECT_TRUE(board->clearPossibleBlocks.empty()) << "the lists go at once";
    Frames(2);
    EXPECT_FALSE(oldRef) << "the old cells are gone after the clearing frames";
    Frames(1);
    // Open walls add a ring of empty cells: the map of 3 by 2 becomes 5 by 4. Its cell in column
    // 2, row 0 therefore stands at (3, 1), and the floor's 20 children leave no room for old
    // cells.
    ASSERT_EQ(board->SIZE_X, 5);
    ASSERT_EQ(board->SIZE_Y, 4);
    EXPECT_EQ(board->floor->ChildCount(), 20u);
    EXPECT_EQ(CellsWithPictureShown(), 0) << "dealt face down";
    EXPECT_TRUE(Board::IsActiveNumberBlock(At(3, 1)));
    // Only the thousands are compared, since level control may move another picture into the cell:
    // 1001 gives 1, a plain picture gives 0.
    EXPECT_EQ(At(2, 1)->shapeNum / 1000, 0) << "the question value is plain during level control";
    Frames(2);
    EXPECT_EQ(At(2, 1)->shapeNum / 1000, 0);
    Frames(1);
    EXPECT_EQ(At(2, 1)->shapeNum / 1000, 1) << "restored as the set-up's last step";
    EXPECT_TRUE(board->isAvailableTouch);
}

TEST_F(BoardSetupTest, StartGameTurnsEveryCellUpAndAllowsTouchesHalfASecondLater) {
    board->Create(MakeStage({{1, 1001}, {1, 1}}, kClosed, 1));
    Frames(7);
    int started = 0;
    board->StartGame([&started] { ++started; });
    EXPECT_FALSE(board->isAvailableTouch);
    Frames(10);
    EXPECT_EQ(CellsWithPictureShown(), 4);
    EXPECT_EQ(SpriteName(At(1, 0)->shape), "block_icon_question");
    // With the 10 frames before, this makes the 31 frames a face-up turn holds the board.
    Frames(21);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_EQ(started, 1);
}

TEST_F(BoardSetupTest, ResetKeepsTheStageAndCutsTheMap) {
    board->Create(MakeStage({{1, 1, 2, 2}, {3, 3, 4, 4}}, kClosed, 0));
    Frames(7);
    board->Reset(2, 1);
    Frames(7);
    EXPECT_EQ(board->SIZE_X, 2);
    EXPECT_EQ(board->SIZE_Y, 1);
    EXPECT_EQ(board->clearPossibleBlocks.size(), 2u);
    // The stage keeps its full width of 4, so the cut applies to the board alone.
    EXPECT_EQ(board->stage.X, 4);
}

// Left running, the old board's shuffle or flip would turn the new cells over before play, or
// hold the board when play should start.
TEST_F(BoardSetupTest, ASetUpEndsWhatTheOldBoardWasDoing) {
    struct Case {
        const char* what;
        std::function<void(Board&)> busy;
    };
    const Case cases[] = {
        {"a shuffle", [](Board& b) { b.Shuffle(nullptr); }},
        {"a face-up turn", [](Board& b) { b.SetFlipFrontBlocks(true, nullptr); }},
        {"a set-up", [](Board& b) { b.Create(b.stage); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({{1, 1}});
        c.busy(*board);
        board->Create(MakeStage({{1, 1}, {2, 2}}, kClosed, 0));
        EXPECT_FALSE(board->isAvailableTouch) << "busy while it sets up";
        // The same seven frames as on an idle board: the new set-up does not wait for the old work
        // to end.
        Frames(7);
        EXPECT_EQ(CellsWithPictureShown(), 0) << "dealt face down";
        EXPECT_TRUE(board->isAvailableTouch);
        int started = 0;
        board->StartGame([&started] { ++started; });
        // Long enough for a leftover shuffle or flip to show itself, and for a second call of the
        // callback to be counted.
        Seconds(2);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(CellsWithPictureShown(), 4);
    }
}

// A closed board packed with pictures: with nowhere to turn, most deals of it stick.
const std::vector<std::vector<int>> kPackedRows = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

// The board mixes its picture list on from one set-up to the next; from the ordered list, a seed
// deals one board.
void CreateSeeded(Board& board, std::uint64_t seed, const Stage& stage) {
    Random::SetGlobalSeed(seed);
    board.CreateBlockShapeList();
    board.Create(stage);
}

std::vector<std::int32_t> ShapesOf(const Board& board) {
    std::vector<std::int32_t> shapes;
    for (const Ref<Block>& cell : board.clearPossibleBlocks) {
        shapes.push_back(cell->shapeNum);
    }
    return shapes;
}

TEST_F(BoardSetupTest, DealingUntilClearableDealsAgainFromTheSeedUntilTheBoardClears) {
    int stuckWithout = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<std::int32_t> dealt[2];
        const int stuckBefore = stuckWithout;
        // The plain deal comes first and the fair one second, which also leaves dealUntilClearable
        // on for the repeat from the same seed below.
        for (bool fair : {false, true}) {
            board->dealUntilClearable = fair;
            CreateSeeded(*board, seed, MakeStage(kPackedRows, kClosed, 1));
            Frames(7);
            ASSERT_TRUE(board->isAvailableTouch) << "the tries take no frames of their own";
            dealt[fair ? 1 : 0] = ShapesOf(*board);
            if (fair) {
                EXPECT_TRUE(board->ClearsWithoutRedeal());
            } else {
                stuckWithout += board->ClearsWithoutRedeal() ? 0 : 1;
            }
        }
        // An unchanged count means the plain deal cleared, so the fair deal had no reason to try
        // again and must be the same, cell by cell.
        if (stuckWithout == stuckBefore) {
            EXPECT_EQ(dealt[0], dealt[1]) << "a deal that clears at once is kept";
        }
        CreateSeeded(*board, seed, MakeStage(kPackedRows, kClosed, 1));
        Frames(7);
        EXPECT_EQ(ShapesOf(*board), dealt[1]) << "the same seed deals the same board";
    }
    EXPECT_GT(stuckWithout, 0) << "the board would stick for some seeds without the tries";
}

// A board no deal can clear ends its tries and is played as dealt.
TEST_F(BoardSetupTest, DealingUntilClearableGivesUpOnABoardNoDealClears) {
    board->dealUntilClearable = true;
    // The turn's pair lies behind the number waiting after it.
    board->Create(MakeStage({{5301, 5302, 5302, 5301}}, kClosed, 0));
    Frames(7);
    EXPECT_TRUE(board->isAvailableTouch);
    EXPECT_FALSE(board->ClearsWithoutRedeal());
    // Giving up takes nothing away: all four cells are still in play.
    EXPECT_EQ(board->clearPossibleBlocks.size(), 4u);
}

}  // namespace
}  // namespace velmora::testing
