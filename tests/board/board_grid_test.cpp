/*
 * Checks how a map becomes a grid of cells: its size and scale, the place and name of each cell,
 * the pictures dealt, the lists the board keeps and the walls along its sides. Most tests build a
 * small map through the fixture and compare the outcome with numbers worked out by hand. Expected
 * positions follow from three rules: an open side adds a border line, row 0 is the top, and the
 * grid is centred on the board's origin.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/BoardFixture.h"
#include "cells/BlockQuestion.h"

namespace velmora::testing {
namespace {

class BoardGridTest : public BoardFixture {};

TEST(BoardScale, FollowsTheWidthUnlessTheGridIsMuchTaller) {
    struct Case {
        int x, y;
        float scale;
    };
    // The values agree with using the larger of x and y − 3 as the width: 6 x 9 stays at 6 and
    // gives 1.5, 6 x 10 counts as 7 and gives 1.37 like 7 x 7, and 3 x 15 counts as 12. From 12
    // upwards the scale stays at 0.95.
    const Case cases[] = {
        {2, 2, 2.0f},   {3, 3, 2.0f},    {4, 3, 1.8f},   {5, 3, 1.7f},   {6, 9, 1.5f},
        {6, 10, 1.37f}, {7, 7, 1.37f},   {8, 8, 1.24f},  {9, 4, 1.15f},  {10, 3, 1.07f},
        {11, 11, 1.0f}, {12, 12, 0.95f}, {14, 5, 0.95f}, {3, 15, 0.95f}, {3, 7, 1.8f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Board::GetBoardScale(c.x, c.y), c.scale) << c.x << " x " << c.y;
    }
}

TEST_F(BoardGridTest, LeftOpenFourByThreeBecomesFiveByThree) {
    // The walls are given in the order top, left, bottom, right, so only the left side is open
    // here.
    Build({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}, {true, false, true, true});
    EXPECT_EQ(board->SIZE_X, 5);
    EXPECT_EQ(board->SIZE_Y, 3);
    EXPECT_FLOAT_EQ(board->SCALE, 1.7f);
    // A cell is 60 units wide before scaling, and 60 × 1.7 = 102.
    EXPECT_FLOAT_EQ(board->SIZE, 102.0f);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(At(0, r)->shapeNum, 0) << "column 0 is the open border";
        EXPECT_NE(At(1, r)->shapeNum, 0) << "map column 0 is grid column 1";
    }
    // Only the 12 map cells are listed; the three empty border cells are not.
    EXPECT_EQ(board->clearPossibleBlocks.size(), 12u);
    // The backing is measured in unscaled cells, 5 × 60 by 3 × 60, and its node carries the scale.
    EXPECT_EQ(board->background->size.x, 300.0f);
    EXPECT_EQ(board->background->size.y, 180.0f);
    EXPECT_EQ(board->background->node()->localScale, (Vec3{1.7f, 1.7f, 1}));
    // The floor is moved back by half the distance between the outer cell centres: 4 × 102 / 2 =
    // 204 across and 2 × 102 / 2 = 102 down.
    EXPECT_EQ(board->floor->localPosition, (Vec3{-204.0f, -102.0f, 0}));
    // Cells are placed from the floor's lower left cell, so the top row of three lies at 2 × 102 =
    // 204 and the bottom row at 0.
    EXPECT_EQ(At(0, 0)->node()->localPosition, (Vec3{0, 204.0f, 0}));
    // Column 4 lies at 4 × 102 = 408.
    EXPECT_EQ(At(4, 2)->node()->localPosition, (Vec3{408.0f, 0, 0}));
    EXPECT_EQ(At(4, 2)->node()->localScale, (Vec3{1.7f, 1.7f, 1.7f}));
}

TEST_F(BoardGridTest, SixBySixOpenOnAllSidesIsEightByEightWithAnEmptyRing) {
    std::vector<std::vector<int>> rows(6, std::vector<int>(6, 1));
    Build(rows, kOpen);
    EXPECT_EQ(board->SIZE_X, 8);
    EXPECT_EQ(board->SIZE_Y, 8);
    EXPECT_FLOAT_EQ(board->SCALE, 1.24f);
    EXPECT_FLOAT_EQ(board->SIZE, 74.4f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(At(i, 0)->shapeNum, 0);
        EXPECT_EQ(At(i, 7)->shapeNum, 0);
        EXPECT_EQ(At(0, i)->shapeNum, 0);
        EXPECT_EQ(At(7, i)->shapeNum, 0);
    }
    EXPECT_EQ(board->clearPossibleBlocks.size(), 36u);
    // The grid is centred on the board's origin.
    Vec3 first = At(0, 7)->node()->WorldPosition();
    Vec3 last = At(7, 0)->node()->WorldPosition();
    // Opposite corners lie equally far from the centre, so their coordinates cancel out when that
    // centre is the origin.
    EXPECT_NEAR(first.x + last.x, 0.0f, 1e-3);
    EXPECT_NEAR(first.y + last.y, 0.0f, 1e-3);
    EXPECT_GT(At(3, 0)->node()->WorldPosition().y, At(3, 7)->node()->WorldPosition().y)
        << "row 0 is the top row";
}

TEST_F(BoardGridTest, CellsAreNamedByColumnAndRowAndGetTheirScreenPosition) {
    // A simple shift in place of a camera, which makes the converted position easy to recognise.
    board->onWorldToScreenPoint = [](Vec3 world) { return Vec3{world.x + 1000, world.y, 0}; };
    // Eleven columns are needed for a column number with two digits.
    std::vector<std::vector<int>> rows(3, std::vector<int>(11, 0));
    Build(rows);
    EXPECT_EQ(At(10, 2)->node()->name(), "10x02");
    EXPECT_EQ(At(0, 1)->node()->name(), "00x01");
    Vec3 world = At(10, 2)->node()->WorldPosition();
    EXPECT_EQ(At(10, 2)->screenPosition, (Vec3{world.x + 1000, world.y, 0}));

    // Without a converter the cells are still built, and their screen position is zero.
    board->onWorldToScreenPoint = nullptr;
    Build(rows);
    EXPECT_EQ(At(3, 1)->screenPosition, (Vec3{0, 0, 0}));
}

TEST_F(BoardGridTest, PicturesAreDealtTwoByTwoFromTheShapeList) {
    // Fixes the head of the list, so that the pictures dealt below are known in advance.
    board->blockShapeList[0] = 7;
    board->blockShapeList[1] = 3;
    board->blockShapeList[2] = 9;
    // Cells are dealt in reading order and the 0 is skipped without using up a turn. The first two
    // get 7, the next pair, which runs over the row's end, gets 3, and the fifth gets 9 alone.
    Build({{1, 1001, 5}, {0, 1, 1}});
    EXPECT_EQ(At(0, 0)->shapeNum, 7);
    EXPECT_EQ(At(1, 0)->shapeNum, 7) << "the question cell is listed with its plain picture";
    // typeid tells the actual class only when it is given the object itself, not the pointer to
    // it.
    const BlockBase& questionFace = *At(1, 0)->block;
    EXPECT_EQ(typeid(questionFace), typeid(BlockQuestion));
    EXPECT_EQ(At(2, 0)->shapeNum, 3);
    EXPECT_EQ(At(1, 1)->shapeNum, 3);
    EXPECT_EQ(At(2, 1)->shapeNum, 9);
    ASSERT_EQ(board->questionBlocks.size(), 1u);
    EXPECT_EQ(board->questionBlocks[0], At(1, 0));
    board->UpdateQuestionBlocks();
    // A shown question cell holds its picture plus 1000, here 1000 + 7.
    EXPECT_EQ(At(1, 0)->shapeNum, 1007);
}

TEST_F(BoardGridTest, ListsHoldTheRightKindsOfCells) {
    Build({{1, 1, 5301, 5301}, {9001, 9002, 0, 1001}, {1001, 0, 0, 0}});
    // Two plain pictures, two numbers and two question cells; 9001, 9002 and the empty cells are
    // not among them.
    EXPECT_EQ(board->clearPossibleBlocks.size(), 6u);
    // The two number cells drop out, since numbers keep their places in a shuffle.
    EXPECT_EQ(board->shufflePossibleBlocks.size(), 4u);
    EXPECT_EQ(board->questionBlocks.size(), 2u);
    ASSERT_EQ(board->state().numbers().size(), 1u);
    const PairBlock numbered = board->NumberPairBlock(board->state().numbers().pairs()[0]);
    EXPECT_EQ(numbered.aBlock.get(), At(2, 0));
    EXPECT_EQ(numbered.bBlock.get(), At(3, 0));
    EXPECT_FALSE(At(0, 1)->isActive);

    // Two plain pictures leave both lists, which brings them from 6 to 4 and from 4 to 2.
    board->RemoveBlockInBlockLists(At(0, 0), At(1, 0));
    EXPECT_EQ(board->clearPossibleBlocks.size(), 4u);
    EXPECT_EQ(board->shufflePossibleBlocks.size(), 2u);
    // Given in the opposite order to the stored pair on purpose. Numbers were never in the shuffle
    // list, so only the clear list shrinks.
    board->RemoveBlockInBlockLists(At(3, 0), At(2, 0));
    EXPECT_TRUE(board->state().numbers().empty()) << "the pair is found in either order";
    EXPECT_EQ(board->clearPossibleBlocks.size(), 2u);
    EXPECT_EQ(board->questionBlocks.size(), 2u);
}

// A number on other than two cells comes only from a damaged or hand-made map; the stage must
// still be playable to its end, numbers in increasing order.
TEST_F(BoardGridTest, NumbersPairUpTwoByTwoAndALeftOverCellIsLeftOut) {
    struct Case {
        const char* what;
        std::vector<int> row;
        std::vector<int> after;
        // The columns of the pairs, in the order they are played.
        std::vector<std::pair<int, int>> played;
        int warnings;
    };
    // Cells of one number pair up from left to right. In the last case 5301 stands in columns 1, 3
    // and 4: columns 1 and 3 pair up and column 4 is emptied with one warning. That pair comes
    // before columns 0 and 2, because 5301 is lower than 5302.
    const Case cases[] = {
        {"two cells, one pair", {5302, 1, 5302, 1}, {5302, 1, 5302, 1}, {{0, 2}}, 0},
        {"a lone number", {5301, 1, 1, 5302, 5302}, {0, 1, 1, 5302, 5302}, {{3, 4}}, 1},
        {"three cells", {5302, 5302, 5302}, {5302, 5302, 0}, {{0, 1}}, 1},
        {"four cells, two pairs",
         {5303, 5303, 5303, 5303},
         {5303, 5303, 5303, 5303},
         {{0, 1}, {2, 3}},
         0},
        {"three cells under a higher pair",
         {5302, 5301, 5302, 5301, 5301},
         {5302, 5301, 5302, 5301, 0},
         {{1, 3}, {0, 2}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Build({c.row});
        EXPECT_EQ(Values(0), c.after);
        EXPECT_EQ(static_cast<int>(log.Lines(LogType::Warning).size()), c.warnings);
        for (const auto& [first, second] : c.played) {
            // Only the pair whose turn it is becomes active, so each round checks the whole row
            // for stray active numbers.
            board->UpdateNumberBlocks();
            for (int column = 0; column < board->SIZE_X; ++column) {
                const bool inPair = column == first || column == second;
                EXPECT_EQ(Board::IsActiveNumberBlock(At(column, 0)),
                          inPair && Board::IsNumberBlock(At(column, 0)))
                    << "column " << column;
            }
            // The cells leave the lists while they still hold their numbers, and are emptied
            // afterwards.
            board->RemoveBlockInBlockLists(At(first, 0), At(second, 0));
            At(first, 0)->Clear();
            At(second, 0)->Clear();
        }
        EXPECT_TRUE(board->state().numbers().empty()) << "every number was played";
        // Removes this case's cells, so that the next Build starts with an empty floor; the frame
        // that follows lets the destruction finish.
        for (std::size_t i = 0; i < board->floor->ChildCount(); ++i) {
            board->floor->Child(i)->Destroy();
        }
        Frames(1);
    }
}

TEST_F(BoardGridTest, MoreThanHundredPictureCellsKeepEveryPictureOnAnEvenCount) {
    // 11 × 11 cells less one give 120, an even number, so that all of them can have a partner.
    std::vector<std::vector<int>> rows(11, std::vector<int>(11, 1));
    rows[10][10] = 0;  // 120 picture cells
    Build(rows);
    std::map<int, int> counts;
    for (const Ref<Block>& cell : board->clearPossibleBlocks) {
        ++counts[cell->shapeNum];
    }
    // Fifty pictures used twice fill 100 cells, so the other 20 have to repeat pictures, again two
    // at a time.
    EXPECT_EQ(counts.size(), 50u);
    for (const auto& [picture, count] : counts) {
        EXPECT_EQ(count % 2, 0) << "picture " << picture;
    }
}

TEST_F(BoardGridTest, ShapeListMixingKeepsEveryPictureOnce) {
    board->ShuffleBlockShapeList();
    auto first = board->blockShapeList;
    board->ShuffleBlockShapeList();
    EXPECT_NE(first, board->blockShapeList);
    // Sorting a copy shows that the mix only moved entries: each picture from 1 to BLOCK_SHAPE_MAX
    // must turn up at its own place.
    auto sorted = board->blockShapeList;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < Board::BLOCK_SHAPE_MAX; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    }
}

TEST_F(BoardGridTest, SameBlockAndSameShapePredicates) {
    BuildValues({{7, 1007, 7, 8}, {5301, 5301, 5302, 0}});
    // IsSameBlock asks whether both are the very same cell; two cells with picture 7 are not, and
    // null is allowed as the second argument.
    EXPECT_TRUE(Board::IsSameBlock(At(0, 0), At(0, 0)));
    EXPECT_FALSE(Board::IsSameBlock(At(0, 0), At(2, 0)));
    EXPECT_FALSE(Board::IsSameBlock(At(0, 0), nullptr));
    // 1007 is picture 7 under a question mark, so it matches a plain 7.
    EXPECT_TRUE(Board::IsSameShapeBlock(At(0, 0), At(1, 0)));
    EXPECT_TRUE(Board::IsSameShapeBlock(At(0, 0), At(2, 0)));
    // A cell is no partner for itself, which keeps a second tap on it from counting as a pair.
    EXPECT_FALSE(Board::IsSameShapeBlock(At(0, 0), At(0, 0)));
    EXPECT_FALSE(Board::IsSameShapeBlock(At(0, 0), At(3, 0)));
    EXPECT_TRUE(Board::IsSameShapeBlock(At(0, 1), At(1, 1)));
    EXPECT_FALSE(Board::IsSameShapeBlock(At(0, 1), At(2, 1)));
    EXPECT_TRUE(Board::IsAvailableTouchBlock(At(0, 1)));
    EXPECT_FALSE(Board::IsAvailableTouchBlock(At(3, 1)));
    // A number that is not yet its turn can be neither touched nor shuffled, yet it still counts
    // as a cell to be cleared.
    At(0, 1)->isActive = false;
    EXPECT_FALSE(Board::IsAvailableTouchBlock(At(0, 1)));
    EXPECT_FALSE(Board::IsAvailableShffleBlock(At(0, 1)));
    EXPECT_TRUE(Board::IsAvailableClearBlock(At(0, 1)));
}

// A closed side is drawn as a wall along that edge of the backing, an open one is not.
TEST_F(BoardGridTest, WallsStandOnTheClosedSidesOnly) {
    // The fixture sets up no wall renderers, so the test supplies them before the first Build.
    for (std::size_t i = 0; i < board->walls.size(); ++i) {
        board->walls[i] = board->node()->CreateChild("wall")->AddComponent<SpriteRenderer>();
    }
    struct Case {
        Walls walls;
    };
    const Case cases[] = {{kClosed},
                          {kOpen},
                          {{true, false, false, false}},
                          {{false, true, true, false}},
                          {{false, false, false, true}}};
    for (const Case& c : cases) {
        Build({{1, 1}, {2, 2}}, c.walls);
        // The same order as the board's wall array, so that i names one side in both: top, left,
        // bottom, right.
        const bool closed[] = {c.walls.top, c.walls.left, c.walls.bottom, c.walls.right};
        // SIZE is the scaled cell width, so these are the distances from the centre to the edges
        // of the whole grid, border lines included.
        const float halfWidth = board->SIZE_X * board->SIZE / 2;
        const float halfHeight = board->SIZE_Y * board->SIZE / 2;
        for (std::size_t i = 0; i < board->walls.size(); ++i) {
            Node* wall = board->walls[i]->node();
            EXPECT_EQ(wall->activeSelf(), closed[i]) << "side " << i;
            const Vec3 at = wall->localPosition;
            // On the edge of the backing, the cells on that side clear of most of it.
            switch (i) {
                case 0:
                    EXPECT_GT(at.y, halfHeight);
                    break;
                case 1:
                    EXPECT_LT(at.x, -halfWidth);
                    break;
                case 2:
                    EXPECT_LT(at.y, -halfHeight);
                    break;
                default:
                    EXPECT_GT(at.x, halfWidth);
            }
            const Vec2 size = board->walls[i]->size;
            // Top and bottom have even indices and run along x; left and right run along y.
            const float along = i % 2 == 0 ? size.x : size.y;
            // Measured in unscaled cells, as the backing is. Two columns between closed sides ask
            // for at least 120 units, and four columns with both sides open for 240.
            const float edge =
                (i % 2 == 0 ? board->SIZE_X : board->SIZE_Y) * Board::BLOCK_ORIGINAL_SIZE;
            EXPECT_GE(along, edge) << "the whole side, side " << i;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
