/*
 * Lays out small boards with known values and checks which pairs the quick and the full count
 * find, which cells a cell can reach, and how hints use the result. A count comes before Hint,
 * which shows one of the removable pairs, while ForceHint is handed its two cells and needs no
 * count. Positions are column then row, and a pair is written as its first cell followed by its
 * second.
 */
#include <gtest/gtest.h>

#include "board/BoardFixture.h"

namespace velmora::testing {
namespace {

using Pairs = std::vector<std::vector<int>>;

class BoardPairsTest : public BoardFixture {
  protected:
    // Runs both counts and checks that they agree, as they must for the same board.
    Pairs CountBoth() {
        // The first result is copied out before the second count runs, since PairPositions reads
        // the board's current state both times.
        board->UpdateRemovableBlocks();
        Pairs quick = PairPositions();
        board->AllFindBlocks();
        EXPECT_EQ(PairPositions(), quick) << "the quick and the full count disagree";
        return quick;
    }
};

TEST_F(BoardPairsTest, FourCellsOfOnePictureMakeTwoGreedyPairsInListOrder) {
    std::vector<int> counts;
    // Set before the board is built, so the two entries expected below also show that building
    // reports no count: one 2 comes from each count.
    board->onUpdateRemovableBlocks = [&counts](std::int32_t count) { counts.push_back(count); };
    BuildValues({{3, 3, 3, 3}}, kOpen);
    // Of the six ways to pair four equal cells only two are kept, since a cell once paired is not
    // used again. Columns start at 1 because open walls put an empty ring round the row.
    EXPECT_EQ(CountBoth(), (Pairs{{1, 1, 2, 1}, {3, 1, 4, 1}}));
    EXPECT_EQ(counts, (std::vector<int>{2, 2}));
}

TEST_F(BoardPairsTest, QuestionCellsMatchByPictureAndOtherPicturesNever) {
    BuildValues({{1007, 0, 7, 8}, {1012, 12, 0, 9}});
    // 1007 less its thousand is 7, so it pairs with the 7 across the empty cell; 1012 pairs with
    // the 12 beside it, and 8 and 9 stay alone.
    EXPECT_EQ(CountBoth(), (Pairs{{0, 0, 2, 0}, {0, 1, 1, 1}}));
}

TEST_F(BoardPairsTest, OnlyTheActiveNumberPairIsRemovable) {
    BuildValues({{5301, 5301, 5302, 5302}});
    // Makes the lower number, 5301, active. The 5302s lie side by side and still must not count.
    board->UpdateNumberBlocks();
    EXPECT_EQ(CountBoth(), (Pairs{{0, 0, 1, 0}}));
    EXPECT_TRUE(board->FindRemovablePairBlocks(At(1, 0)));
    EXPECT_FALSE(board->FindRemovablePairBlocks(At(2, 0)));
    // With two cells given, one of them in a removable pair is enough: (2, 0) is in none, but (0,
    // 0) is.
    EXPECT_TRUE(board->FindRemovablePairBlocks(At(2, 0), At(0, 0)));
}

TEST_F(BoardPairsTest, FullCountFillsBothReachListsOfEveryCell) {
    // The 5302s wait for the 5301s, which stones shut in at the bottom.
    BuildValues({{1, 2, 9001, 3}, {5302, 0, 0, 5302}, {5301, 9001, 9001, 5301}});
    board->AllFindBlocks();
    auto positions = [](const std::vector<Block*>& list) {
        std::vector<std::pair<int, int>> points;
        for (const Block* cell : list) {
            points.emplace_back(cell->indexX, cell->indexY);
        }
        return points;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(positions(board->FindAvailableBlockList(At(0, 0))), (P{{1, 0}}))
        << "inactive numbered cells are passed over";
    EXPECT_EQ(positions(board->FindUnavailableBlockList(At(0, 0))), (P{{3, 0}, {0, 2}, {3, 2}}));
    // The 3 is shut in by the stone on its left and the 5302 below it, so nothing is in reach.
    EXPECT_EQ(positions(board->FindUnavailableBlockList(At(3, 0))),
              (P{{0, 0}, {1, 0}, {0, 2}, {3, 2}}));
    // A waiting number still gets lists of its own: this 5302 reaches the 2 at (1, 0) by way of
    // the empty cell (1, 1).
    EXPECT_EQ(positions(board->FindAvailableBlockList(At(0, 1))), (P{{0, 0}, {1, 0}, {0, 2}}));
    EXPECT_TRUE(board->removablePairBlocks.empty());

    // A new board's cells have no reach lists until its own full count.
    BuildValues({{7, 0, 7, 8}});
    EXPECT_TRUE(board->FindAvailableBlockList(At(0, 0)).empty());
    EXPECT_TRUE(board->FindUnavailableBlockList(At(0, 0)).empty());
    board->AllFindBlocks();
    EXPECT_EQ(positions(board->FindAvailableBlockList(At(0, 0))), (P{{2, 0}}));
}

TEST_F(BoardPairsTest, HintShowsARemovablePairAndReleasesTheSelectionFirst) {
    BuildValues({{4, 4, 0, 9}});
    board->UpdateRemovableBlocks();
    // The 9 has no partner, so the hint falls on other cells and its white background must come
    // from dropping the selection.
    board->SelectBlock(At(3, 0));
    board->Hint();
    EXPECT_FALSE(board->touchedPairBlock);
    EXPECT_EQ(At(3, 0)->background->color.ToBytes(), (Color32{255, 255, 255, 255}));
    ASSERT_TRUE(board->hintPairBlock);
    EXPECT_EQ(board->hintPairBlock->aBlock.get(), At(0, 0));
    EXPECT_EQ(board->hintPairBlock->bBlock.get(), At(1, 0));
    EXPECT_TRUE(At(0, 0)->hintEffect->activeSelf());
    EXPECT_TRUE(At(1, 0)->hintEffect->activeSelf());
    EXPECT_EQ(PlaysOf("item_hint_use"), 1);
}

TEST_F(BoardPairsTest, HintWithoutRemovablePairsOnlyDropsTheSelection) {
    BuildValues({{4, 9, 4}});
    board->UpdateRemovableBlocks();
    board->SelectBlock(At(0, 0));
    board->Hint();
    EXPECT_FALSE(board->touchedPairBlock);
    EXPECT_FALSE(board->hintPairBlock);
    EXPECT_EQ(PlaysOf("item_hint_use"), 0);
}

TEST_F(BoardPairsTest, ForcedHintJoinsCellsWithoutAPathAndASecondHintReplacesIt) {
    BuildValues({{4, 9, 4, 0, 5, 5}});
    board->ForceHint(At(0, 0), At(2, 0));
    ASSERT_TRUE(board->hintPairBlock);
    EXPECT_EQ(board->hintPairBlock->aBlock.get(), At(0, 0));
    EXPECT_EQ(board->hintPairBlock->bBlock.get(), At(2, 0));
    EXPECT_TRUE(At(0, 0)->hintEffect->activeSelf());
    EXPECT_TRUE(At(2, 0)->hintEffect->activeSelf());
    EXPECT_EQ(TweenService::Current().CountFor(At(0, 0)->hintEffect), 1)
        << "turned off and on again, not stacked";
    EXPECT_EQ(PlaysOf("item_hint_use"), 1);

    // The 9 still parts the 4s in the closed row, so the count leaves the 5s as the only pair Hint
    // can show.
    board->UpdateRemovableBlocks();
    At(0, 0)->Press(true);
    board->Hint();
    EXPECT_FALSE(At(0, 0)->hintEffect->activeSelf());
    EXPECT_FALSE(At(2, 0)->hintEffect->activeSelf());
    EXPECT_EQ(At(0, 0)->background->color.ToBytes(), (Color32{255, 255, 255, 255}))
        << "the old hint's cells are released";
    EXPECT_EQ(board->hintPairBlock->aBlock.get(), At(4, 0));
    EXPECT_TRUE(At(5, 0)->hintEffect->activeSelf());
    EXPECT_EQ(PlaysOf("item_hint_use"), 2);
}

TEST_F(BoardPairsTest, CountsOnTheLargestBoardAgree) {
    std::vector<std::vector<int>> rows(10, std::vector<int>(10, 1));
    Build(rows, kOpen);
    board->ShuffleBlockShapeList();
    board->PermuteShufflePossibleBlocks();
    Pairs pairs = CountBoth();
    EXPECT_FALSE(pairs.empty());
    for (const PairBlock& pair : board->removablePairBlocks) {
        EXPECT_TRUE(Board::IsSameShapeBlock(pair.aBlock.get(), pair.bBlock.get()));
        EXPECT_TRUE(board->FindBlocks(pair.aBlock.get(), pair.bBlock.get()));
    }
}

}  // namespace
}  // namespace velmora::testing
