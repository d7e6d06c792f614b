/*
 * Checks how a cell's value, its active flag and presses decide its look, its face object, its
 * sound and its tweens. The value given to Init picks the face, and the face sets the tile colour,
 * the picture colour and the sprite. A table covers the looks, and the other tests cover the
 * bounds between kinds and the cells that must not react: blank, cleared, obstacle and inactive
 * ones. The fixture loads the atlas and registers the "Block" template before each test, so cells
 * can be made at once.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "cells/BlockNumber.h"
#include "cells/BlockObstacle.h"
#include "cells/BlockQuestion.h"
#include "cells/CellTestKit.h"
#include "platform/core/Node.h"

namespace velmora::testing {
namespace {

struct LookCase {
    const char* what;
    int value;
    bool active;
    int press;  // -1: only set, 1: pressed, 0: pressed then released
    Color32 tile;
    Color32 picture;
    const char* sprite;
};

constexpr Color32 kWhite{255, 255, 255, 255};
// Colour pictures are not darkened; the white number sprites take the pressed brown.
constexpr Color32 kPicture{255, 255, 255, 255};
constexpr Color32 kPressedPicture{255, 240, 205, 255};
constexpr Color32 kYellow{246, 255, 0, 255};
constexpr Color32 kPressedBrown{186, 121, 36, 255};
constexpr Color32 kPink{255, 142, 164, 255};

// The tile sprite is the same in each row, so the looks differ only in the two colours and the
// picture sprite. Value 2500 expects an empty sprite name although its picture node stays active.
const LookCase kLooks[] = {
    {"normal set", 7, true, -1, kWhite, kPicture, "block_icon_07"},
    {"normal pressed", 7, true, 1, kYellow, kPressedPicture, "block_icon_07"},
    {"normal released", 7, true, 0, kWhite, kPicture, "block_icon_07"},
    {"above the stage pictures", 2500, true, -1, kWhite, kPicture, ""},
    {"number 1 active", 5301, true, -1, kPink, kWhite, "block_icon_n_01"},
    {"number 10 inactive",
     5310,
     false,
     -1,
     {190, 148, 186, 255},
     {220, 185, 228, 255},
     "block_icon_n_10"},
    {"number pressed", 5303, true, 1, kYellow, kPressedBrown, "block_icon_n_03"},
    {"number released", 5303, true, 0, kPink, kWhite, "block_icon_n_03"},
    {"question set", 1007, true, -1, {195, 124, 64, 255}, kWhite, "block_icon_question"},
    {"question pressed shows its picture", 1007, true, 1, kYellow, kPressedPicture,
     "block_icon_07"},
    {"question released hides it again",
     1007,
     true,
     0,
     {195, 124, 64, 255},
     kWhite,
     "block_icon_question"},
};

class BlockFacesTest : public CellFixture {};

TEST_F(BlockFacesTest, EveryLookOfTheFaceTable) {
    for (const LookCase& look : kLooks) {
        SCOPED_TRACE(look.what);
        Node* node = engine->Instantiate("Block", &engine->root());
        Block* cell = node->GetComponent<Block>();
        // Must come before Init, which draws the face: the row for 5310 expects the muted colours
        // with no later redraw. MakeCell calls Init at once, so it cannot serve here.
        cell->isActive = look.active;
        cell->Init(look.value, 0, 0, {});
        // Rows with 0 and 1 both press first, and only 0 goes on to release, so a released row
        // proves that the pressed look is undone.
        if (look.press >= 0) {
            cell->Press(true);
        }
        if (look.press == 0) {
            cell->Press(false);
        }
        EXPECT_EQ(cell->background->color.ToBytes(), look.tile);
        EXPECT_EQ(cell->shape->color.ToBytes(), look.picture);
        EXPECT_EQ(SpriteName(cell->shape), look.sprite);
        EXPECT_TRUE(cell->background->node()->activeSelf());
        EXPECT_TRUE(cell->shape->node()->activeSelf());
        EXPECT_EQ(SpriteName(cell->background), "ingame_block_normal");
    }
}

TEST_F(BlockFacesTest, FaceKindFollowsTheValue) {
    // The values sit on the edges of the ranges: 1000 is still plain and 1001 a question, 5311 is
    // plain again after the numbers, and 9003 after the two obstacles.
    const struct {
        int value;
        const std::type_info& face;
    } cases[] = {
        {1000, typeid(BlockBase)},     {1001, typeid(BlockQuestion)}, {2000, typeid(BlockQuestion)},
        {5301, typeid(BlockNumber)},   {5311, typeid(BlockBase)},     {9001, typeid(BlockObstacle)},
        {9002, typeid(BlockObstacle)}, {9003, typeid(BlockBase)},
    };
    for (const auto& c : cases) {
        // Binding the object itself lets typeid report the derived face; applied to the pointer,
        // it would give the same pointer type for each value.
        const BlockBase& face = *MakeCell(c.value)->block;
        EXPECT_EQ(typeid(face), c.face) << "value " << c.value;
    }

    // Value 0 gets no face object at all, so code that follows block must check it for null first.
    Block* blank = MakeCell(0);
    EXPECT_EQ(blank->block, nullptr);
    EXPECT_FALSE(blank->background->node()->activeSelf());
    EXPECT_FALSE(blank->shape->node()->activeSelf());
}

TEST_F(BlockFacesTest, ObstaclesLookAlikeAreInactiveAndSilent) {
    // Press and Shuffle are called on the inactive cell to show that they start no tween on its
    // node, and the count after the loop shows that neither value made a sound.
    for (int value : {9001, 9002}) {
        Block* cell = MakeCell(value);
        EXPECT_FALSE(cell->isActive);
        EXPECT_EQ(SpriteName(cell->background), "ingame_block_disable01");
        EXPECT_FALSE(cell->shape->node()->activeSelf());
        cell->Press(true);
        cell->Shuffle();
        EXPECT_EQ(TweenService::Current().CountFor(cell->node()), 0);
    }
    EXPECT_EQ(PlaysOf("block_input"), 0);
}

TEST_F(BlockFacesTest, PressPlaysTheSoundOnlyForAnActiveCellWithAFace) {
    MakeCell(7)->Press(true);
    EXPECT_EQ(PlaysOf("block_input"), 1);
    MakeCell(7)->Press(false);
    MakeCell(0)->Press(true);
    EXPECT_EQ(PlaysOf("block_input"), 1);

    // The cell is made active, so SetBlock has to run again after the flag changes to draw the
    // muted tile. The press and release that follow must leave that colour and the select effect
    // as they were.
    Block* waiting = MakeCell(5302);
    waiting->selectEffect->SetActive(true);
    waiting->isActive = false;
    waiting->SetBlock();
    waiting->Press(true);
    waiting->Press(false);
    EXPECT_EQ(PlaysOf("block_input"), 1);
    EXPECT_EQ(waiting->background->color.ToBytes(), (Color32{190, 148, 186, 255}));
    EXPECT_TRUE(waiting->selectEffect->activeSelf()) << "an inactive cell ignores Press";
}

TEST_F(BlockFacesTest, TransShapeNumReadsQuestionsModuloHundred) {
    // 1012 modulo 100 is 12, the picture behind the question. A number cell is left alone: 5304
    // stays 5304 and does not become 4.
    EXPECT_EQ(MakeCell(1012)->GetTransShapeNum(), 12);
    EXPECT_EQ(MakeCell(12)->GetTransShapeNum(), 12);
    EXPECT_EQ(MakeCell(5304)->GetTransShapeNum(), 5304);
}

TEST_F(BlockFacesTest, ClearEmptiesTheCellButLeavesThePictureUntilHide) {
    Block* cell = MakeCell(7);
    cell->selectEffect->SetActive(true);
    cell->Clear();
    EXPECT_EQ(cell->block, nullptr);
    EXPECT_EQ(cell->shapeNum, 0);
    EXPECT_FALSE(cell->selectEffect->activeSelf());
    EXPECT_TRUE(cell->imageRoot->activeInHierarchy());
    // With the face gone, turning or shuffling the cell must do nothing, which shows as no tween
    // on its node.
    cell->Front(true);
    cell->Shuffle();
    EXPECT_EQ(TweenService::Current().CountFor(cell->node()), 0);
}

}  // namespace
}  // namespace velmora::testing
