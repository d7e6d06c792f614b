#include <algorithm>
#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "board/Board.h"
#include "cells/Block.h"
#include "cells/WayPointLine.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace velmora {

namespace {

// Screen pixels per design unit: the RESOLUTION_RATIO the application root fits its panels with.
float ResolutionRatio() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the ratio is 1, so the touch radii are then plain design units.
    return engine ? engine->camera().PixelsPerUnit() : 1.0f;
}

void Release(Block* block) {
    if (IsAlive(block)) {
        block->TouchUp();
        block->Press(false);
    }
}

// The marker is a small tree of sprites, so copying those is copying all of it.
Node* CopySpriteTree(const Node& source, Node* parent, std::string name) {
    Node* copy = parent->CreateChild(std::move(name));
    copy->localPosition = source.localPosition;
    copy->localScale = source.localScale;
    if (const auto* sprite = source.GetComponent<SpriteRenderer>()) {
        auto* copied = copy->AddComponent<SpriteRenderer>();
        copied->sprite = sprite->sprite;
        copied->color = sprite->color;
        copied->sortingOrder = sprite->sortingOrder;
        copied->size = sprite->size;
        copied->sliced = sprite->sliced;
    }
    // Children take over the active state of their source, but the root does not: the pattern
    // itself is hidden and its copy has to show.
    for (const auto& child : source.children()) {
        CopySpriteTree(*child, copy, child->name())->SetActive(child->activeSelf());
    }
    return copy;
}

}  // namespace

void Board::TouchAction(Vec3 touchPosition, TouchPhase touchPhase, int fingerID) {
    events.Touch(*this, touchPosition, touchPhase, fingerID, isAvailableTouch);
    if (!isAvailableTouch) {
        return;
    }
    switch (touchPhase) {
        case TouchPhase::Began:
            TouchBegan(touchPosition);
            return;
        case TouchPhase::Ended:
            TouchEnded();
            return;
        default:
            Log("--- TouchCanceled");
            TouchEnded();
            return;
    }
}

// With nothing selected the nearest cell inside pickRadius wins: of cells 20 and 30 pixels away,
// the first. With a selection, cells beyond partnerRadius drop out, and a cell with the same
// picture is returned at once, so the one at 30 wins if it matches and the one at 20 does not.
// Such a partner need not lie inside pickRadius.
Block* Board::FindTouchBlock(Vec3 touchPosition) const {
    const float ratio = ResolutionRatio();
    const float pickRadius = ratio * BLOCK_ORIGINAL_SIZE;
    const float partnerRadius = ratio * TOUCH_RANGE;
    const Block* selected = touchedPairBlock ? touchedPairBlock->aBlock.get() : nullptr;
    Block* best = nullptr;
    // A negative distance means that no cell has been found yet.
    float bestDistance = -1;
    for (int c = 0; c < SIZE_X; ++c) {
        for (int r = 0; r < SIZE_Y; ++r) {
            Block* cell = BlockAt(c, r);
            if (!IsAlive(cell) || !IsAvailableTouchBlock(cell)) {
                continue;
            }
            const float d = Vec3::Distance(touchPosition, cell->screenPosition);
            if (touchedPairBlock) {
                // The selected cell is passed over, so touching it again does not make it its own
                // partner.
                if (IsSameBlock(cell, selected) || d > partnerRadius) {
                    continue;
                }
                // A partner within reach wins over a nearer cell: the player was aiming at it.
                if (IsSameShapeBlock(selected, cell)) {
                    return cell;
                }
            }
            if (d < pickRadius && (bestDistance < 0 || d < bestDistance)) {
                best = cell;
                bestDistance = d;
            }
        }
    }
    return best;
}

void Board::TouchBegan(Vec3 touchPosition) {
    Block* touched = FindTouchBlock(touchPosition);
    if (!touched) {
        return;
    }
    using Kind = rules::BoardState::Touched::Kind;
    const rules::BoardState::Touched touch = state_.Touch(IndexOf(touched));
    switch (touch.kind) {
        case Kind::Hint:
            RemoveHintPairBlock();
            return;
        case Kind::Moved:
            Release(CellAt(touch.cells.first));
            SelectBlock(touched);
            return;
        case Kind::Selected:
            SelectBlock(touched);
            return;
        case Kind::Connect:
            TryConnect(CellAt(touch.cells.first), touched);
            return;
    }
}

void Board::TouchEnded() {
    // Once a partner is set, TryConnect deals with both cells. A single selected cell is lowered
    // here but stays pressed, and so remains the selection for the next touch.
    if (touchedPairBlock && !touchedPairBlock->bBlock) {
        if (Block* selected = touchedPairBlock->aBlock.get(); IsAlive(selected)) {
            selected->TouchUp();
        }
    }
}

// A hint pair goes by one touch, path or not. A cell that was selected meanwhile is let go
// too, so that it does not stay lifted or framed with nothing selected.
void Board::RemoveHintPairBlock() {
    // MatchedBlocks forgets the selection without releasing its cell, so this has to happen first.
    ReleaseSelectedBlock();
    // A copy, because MatchedBlocks resets hintPairBlock on its way.
    const PairBlock hint = *hintPairBlock;
    MatchedBlocks(hint.aBlock.get(), hint.bBlock.get());
}

void Board::SelectBlock(Block* block) {
    state_.Select(IndexOf(block));
    block->Press(true);
    block->TouchDown();
}

// The state has taken the partner into the selection.
void Board::TryConnect(Block* selected, Block* partner) {
    partner->Press(true);
    if (!FindBlocks(selected, partner)) {
        RefusePair();
        return;
    }
    if (IsAlive(selected)) {
        selected->TouchUp();
    }
    MatchedBlocks(selected, partner);
}

void Board::RefusePair() {
    events.Refuse(*this, touchedPairBlock->aBlock.get(), touchedPairBlock->bBlock.get());
    // The partner was only pressed, never lifted, so releasing it just restores its look.
    for (Block* cell : {touchedPairBlock->aBlock.get(), touchedPairBlock->bBlock.get()}) {
        if (IsAlive(cell)) {
            cell->Shake();
            Release(cell);
        }
    }
    state_.DropSelection();
}

// Leaves touchedPairBlock set; the callers replace or reset it afterwards.
void Board::ReleaseSelectedBlock() {
    if (touchedPairBlock) {
        Release(touchedPairBlock->aBlock.get());
    }
}

void Board::MatchedBlocks(Block* startBlock, Block* endBlock) {
    if (keepsUndo) {
        undoSteps_.push_back(TakeSnapshot());
    }
    events.Match(*this, startBlock, endBlock);
    const Ref<Block> start(startBlock);
    const Ref<Block> end(endBlock);
    SoundManager::instance()->Play(SFX::BlockConnected);
    const bool hinted = static_cast<bool>(hintPairBlock);
    PairBlock hint = *hintPairBlock;
    state_.Match(IndexOf(start.get()), IndexOf(end.get()));
    for (Block* cell : {start.get(), end.get()}) {
        if (IsAlive(cell)) {
            cell->Clear();
        }
    }
    if (hinted) {
        hint.SetHintEffect(false);
        for (Block* cell : {start.get(), end.get()}) {
            if (IsAlive(cell)) {
                cell->Hide();
            }
        }
    } else {
        DrawConnection(start.get(), end.get());
    }
    UpdateNumberBlocks();
    // The match has counted the pairs again; the board shows them.
    FinishCount(false);
    CheckStageClear();
}

// The cells stay visible under the line and disappear when it has gone.
void Board::DrawConnection(Block* startBlock, Block* endBlock) {
    auto hideBoth = [start = Ref<Block>(startBlock), end = Ref<Block>(endBlock)] {
        for (Block* cell : {start.get(), end.get()}) {
            // A cell an undo brought back meanwhile stays shown.
            if (cell && cell->shapeNum == BLANK) {
                cell->Hide();
            }
        }
    };
    if (!wayPointLine) {
        hideBoth();
        return;
    }
    wayPointLine->DrawLine(startBlock, endBlock, wayPoints, floor ? floor->localPosition : Vec3{},
                           hideBoth);
}

void Board::TouchTest(Vec3 touchPosition, TouchPhase touchPhase, int fingerID) {
    // Without a converter the marker is placed at the origin.
    const Vec3 position = onScreenToWorldPoint ? onScreenToWorldPoint(touchPosition) : Vec3{};
    Node* marker = TouchMarker(fingerID);
    Node* down = marker ? marker->Find("Down") : nullptr;
    Node* up = marker ? marker->Find("Up") : nullptr;
    if (!down || !up) {
        return;
    }
    if (touchPhase == TouchPhase::Began) {
        down->SetActive(true);
        down->SetWorldPosition(position);
        up->SetActive(false);
        up->SetWorldPosition(position);
    } else if (touchPhase == TouchPhase::Ended) {
        down->SetActive(false);
        up->SetActive(true);
    }
}

// The "Touch" child is a hidden pattern; each finger gets a shown copy of it.
Node* Board::TouchMarker(int fingerID) {
    if (!touchTest) {
        return nullptr;
    }
    // The copy is named after its finger, so finger 0 finds the child "0" again on later touches
    // and no second marker is made.
    const std::string name = std::to_string(fingerID);
    if (Node* existing = touchTest->Find(name)) {
        return existing;
    }
    const Node* pattern = touchTest->Find("Touch");
    if (!pattern) {
        return nullptr;
    }
    Node* marker = CopySpriteTree(*pattern, touchTest, name);
    touchTestList.emplace_back(marker);
    return marker;
}

}  // namespace velmora
