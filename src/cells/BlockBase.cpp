/*
 * Draws the plain face of a cell and runs its turning animations. The painting helpers build on
 * each other, from tint to sprite to switching the renderers on, and work on the cell passed to
 * them. A turn is a width tween that calls a step method after each half; flipStep counts those
 * halves, so that the side changes while the cell is narrow. Each method tests the owner first,
 * because the face can outlive its cell during a turn.
 */
#include "cells/BlockBase.h"

#include <cstdio>

#include "cells/Block.h"
#include "cells/BlockLooks.h"
#include "cells/ResourceManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"

namespace velmora {

namespace {

constexpr float kTurnWidth = 0.2f;
constexpr float kTurnHalfSeconds = 0.15f;
constexpr int kFlipLoops = 2;
constexpr int kShuffleLoops = 4;

}  // namespace

// Pads to two digits, so 7 gives "07" while 123 stays "123". The buffer has room for any 32-bit
// value with its sign.
std::string TwoDigits(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

BlockBase::BlockBase(Block* owner) : blockObj(owner) {}

void BlockBase::Tint(Block& cell, Color32 tile, Color32 picture) {
    cell.SetBlockBackgroundColor(tile);
    cell.SetBlockShapeColor(picture);
}

void BlockBase::Paint(Block& cell, const std::string& sprite, Color32 tile, Color32 picture) {
    cell.shape->sprite = ResourceManager::GetSprite(sprite);
    Tint(cell, tile, picture);
}

void BlockBase::ShowFace(Block& cell, const std::string& sprite, Color32 tile, Color32 picture) {
    cell.background->node()->SetActive(true);
    cell.shape->node()->SetActive(true);
    Paint(cell, sprite, tile, picture);
}

std::string BlockBase::PictureSprite(std::int32_t picture) {
    return "block_icon_" + TwoDigits(picture);
}

// The cell's value is itself the picture number: value 7 shows "block_icon_07".
void BlockBase::SetBlock() {
    if (Block* cell = blockObj.get()) {
        ShowFace(*cell, PictureSprite(cell->shapeNum), BlockLooks::kWhite, BlockLooks::kPicture);
    }
}

// Changes only the colours, so the sprites and the visible side stay as they are.
void BlockBase::Press(bool isPress) {
    if (Block* cell = blockObj.get()) {
        Tint(*cell, isPress ? BlockLooks::kPressedTile : BlockLooks::kWhite,
             isPress ? BlockLooks::kPressedPicture : BlockLooks::kPicture);
    }
}

void BlockBase::ShowFrontSide() {
    if (Block* cell = blockObj.get()) {
        cell->background->sprite = ResourceManager::GetSprite(BlockLooks::kFrontTile);
        cell->shape->node()->SetActive(true);
    }
}

void BlockBase::ShowBackSide() {
    if (Block* cell = blockObj.get()) {
        cell->background->sprite = ResourceManager::GetSprite(BlockLooks::kBackTile);
        // The picture is only hidden; its sprite is kept, so ShowFrontSide() can bring it back.
        cell->shape->node()->SetActive(false);
    }
}

void BlockBase::SetFront(bool isAnim) {
    if (!isAnim) {
        ShowFrontSide();
        return;
    }
    StartTurn(kFlipLoops, [](BlockBase& face) { face.OnFrontTurnStep(); });
}

void BlockBase::SetBack(bool isAnim) {
    if (!isAnim) {
        ShowBackSide();
        return;
    }
    StartTurn(kFlipLoops, [](BlockBase& face) { face.OnBackTurnStep(); });
}

void BlockBase::Shuffle() {
    StartTurn(kShuffleLoops, [](BlockBase& face) { face.OnShuffleChangeBlockImages(); });
}

// Each loop is one half of a turn, 0.15 seconds narrowing or widening. Two loops make a flip of
// 0.3 seconds and four a shuffle of 0.6; the count must be even for the cell to end at its
// starting width. The face must be owned by a shared_ptr, or shared_from_this() throws.
void BlockBase::StartTurn(int loops, std::function<void(BlockBase&)> onStep) {
    Block* cell = blockObj.get();
    if (!cell) {
        return;
    }
    Node* node = cell->node();
    Vec3 narrow{kTurnWidth, node->localScale.y, node->localScale.z};
    // The callback owns the face: SetBlock() may replace it in the middle of the turn.
    auto self = shared_from_this();
    DOScale(node, narrow, kTurnHalfSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(loops, LoopType::Yoyo)
        .OnStepComplete([self, onStep] { onStep(*self); });
}

void BlockBase::OnFrontTurnStep() {
    // The first step comes at the narrowest point and changes the side; the second comes at full
    // width and only resets the counter for the next turn.
    if (flipStep++ != 0) {
        flipStep = 0;
        return;
    }
    ShowFrontSide();
    if (Block* cell = blockObj.get()) {
        // Builds a new face from the current value, so a value set earlier without redrawing
        // appears now. It follows ShowFrontSide() because for a blank value it must hide the shape
        // that call switched on. The remaining step still goes to this old face.
        cell->SetBlock();
    }
}

void BlockBase::OnBackTurnStep() {
    if (flipStep++ != 0) {
        flipStep = 0;
        return;
    }
    // No SetBlock() is needed here, as the picture is hidden on this side.
    ShowBackSide();
}

// Steps 0 and 2 fall at the narrow points, where the cell turns to its back and then to its front
// again.
void BlockBase::OnShuffleChangeBlockImages() {
    switch (flipStep++) {
        case 0:
            ShowBackSide();
            break;
        case 2:
            ShowFrontSide();
            // The new value is taken up here, after the back has been shown, so the change of
            // picture is not seen.
            if (Block* cell = blockObj.get()) {
                cell->SetBlock();
            }
            break;
        case 3:
            // Full width again, with the front showing: the counter is ready for another turn of
            // this face.
            flipStep = 0;
            break;
        // Step 1 is the full-width moment with the back showing, where nothing changes.
        default:
            break;
    }
}

}  // namespace velmora
