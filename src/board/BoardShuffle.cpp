#include <algorithm>

#include "audio/SoundManager.h"
#include "board/Board.h"
#include "board/ShuffleTiming.h"
#include "cells/Block.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/LevelControl.h"
#include "rules/StuckBoard.h"

namespace velmora {

namespace {

// How long touches stay off after an animated flip has begun, to either side.
constexpr double kFlipSettleSeconds = 0.5;

}  // namespace

// The hint pair, the selection and the last count all name cells by the pictures they had, so
// none of them survives the exchange. Each exchanged cell is let go and shows its new value;
// its face turns to it when the shuffle animation reaches it.
void Board::PermuteShufflePossibleBlocks() {
    DropHintAndSelection();
    removablePairBlocks.clear();
    Random random;
    state_.Permute([&random](int from, int to) { return random.Range(from, to); },
                   [this](int a, int b) {
                       for (int cell : {a, b}) {
                           if (Block* block = CellAt(cell)) {
                               block->Press(false);
                               ShowValue(cell);
                           }
                       }
                   });
}

void Board::DropHintAndSelection() {
    if (hintPairBlock) {
        hintPairBlock->SetHintEffect(false);
        state_.DropHint();
    }
    ReleaseSelectedBlock();
    state_.DropSelection();
}

bool Board::PlayerShuffle() {
    if (!TakeTouch()) {
        return false;
    }
    StartSequence(DealAnew(false));
    return true;
}

// Touches stay off throughout: between the exchange and a cell's turn its face still shows the
// picture it had, and a pair taken then would not be the pair the player saw.
Sequence Board::DealAnew(bool forceHintWhenStuck) {
    co_await ControlLevel(nullptr);
    // A shuffle of a board that had to clear must leave one that still does.
    if (dealUntilClearable) {
        DealUntilClearable();
    }
    if (forceHintWhenStuck && removablePairBlocks.empty()) {
        ForceHintOnStuckBoard();
    }
    SoundManager::instance()->Play(SFX::BlockShuffle1);
    co_await ShuffleAnim(nullptr);
}

// Runs the turning animation without ControlLevel before it, unlike PlayerShuffle. While the board
// is busy it does nothing, and onEnd is not called.
void Board::Shuffle(std::function<void()> onEnd) {
    if (!TakeTouch()) {
        return;
    }
    SoundManager::instance()->Play(SFX::BlockShuffle1);
    StartSequence(ShuffleAnim(std::move(onEnd)));
}

Sequence Board::ShuffleAnim(std::function<void()> onEnd) {
    co_await BlockFlipAnim();
    co_await Seconds(kShuffleSettleSeconds);
    // Touches are still off while onEnd runs, so a flip or shuffle started from it would be
    // refused by TakeTouch.
    if (onEnd) {
        onEnd();
    }
    isAvailableTouch = true;
}

Sequence Board::BlockFlipAnim() {
    for (std::size_t index = 0; index < shufflePossibleBlocks.size(); ++index) {
        Block* cell = shufflePossibleBlocks[index];
        if (cell && cell->block) {
            cell->Shuffle();
        }
        co_await EndOfFrame();
    }
}

Sequence Board::ControlLevel(std::function<void()> onEnd) {
    PermuteShufflePossibleBlocks();
    events.Permute(*this);
    co_await NextFrame();
    AllFindBlocks();
    co_await NextFrame();
    events.Adjust(*this, AdjustLevel());
    co_await NextFrame();
    if (onEnd) {
        onEnd();
    }
}

int Board::AdjustLevel() {
    return state_.AdjustLevel(
        stage.Difficulty,
        [this](int a, int b) {
            ShowValue(a);
            ShowValue(b);
        },
        [this] { FinishCount(false); });
}

// Takes the touches for a flip or a shuffle; false while another one runs.
bool Board::TakeTouch() {
    if (!isAvailableTouch) {
        return false;
    }
    isAvailableTouch = false;
    return true;
}

void Board::FlipAll(bool front, bool isAnim) {
    for (Block* cell : clearPossibleBlocks) {
        if (!cell) {
            continue;
        }
        if (front) {
            cell->Front(isAnim);
        } else {
            cell->Back(isAnim);
        }
    }
}

void Board::SetFlipFrontBlocks(bool isAnim, std::function<void()> onEnd) {
    if (!TakeTouch()) {
        return;
    }
    SoundManager::instance()->Play(SFX::BlockShuffle1);
    if (isAnim) {
        StartSequence(SetFlipFrontBlocksCR(true, std::move(onEnd)));
        return;
    }
    FlipAll(true, false);
    isAvailableTouch = true;
}

Sequence Board::SetFlipFrontBlocksCR(bool isAnim, std::function<void()> onEnd) {
    co_await NextFrame();
    FlipAll(true, isAnim);
    co_await Seconds(kFlipSettleSeconds);
    isAvailableTouch = true;
    // Touches are back before onEnd runs, so the callback can start the next flip or shuffle.
    if (onEnd) {
        onEnd();
    }
}

void Board::SetFlipBackBlocks(bool isAnim) {
    if (!TakeTouch()) {
        return;
    }
    if (isAnim) {
        StartSequence(SetFlipBackBlocksCR(true));
        return;
    }
    FlipAll(false, false);
    isAvailableTouch = true;
}

Sequence Board::SetFlipBackBlocksCR(bool isAnim) {
    co_await NextFrame();
    FlipAll(false, isAnim);
    co_await Seconds(kFlipSettleSeconds);
    isAvailableTouch = true;
}

void Board::CheckStageClear() {
    if (!clearPossibleBlocks.empty() && removablePairBlocks.empty() && HasOnlyUnpairableBlocks()) {
        ClearUnpairableBlocks();
    }
    if (clearPossibleBlocks.empty()) {
        events.Cleared(*this);
        return;
    }
    if (!IsStuck() || !TakeTouch()) {
        return;
    }
    events.Stuck(*this);
    StartSequence(DealAnew(true));
}

bool Board::HasOnlyUnpairableBlocks() {
    return state_.OnlyUnpairableLeft();
}

// Only a damaged map leaves cells whose pictures occur once: the stage could never end, so they
// go the way a removed pair goes.
void Board::ClearUnpairableBlocks() {
    LogWarning("world " + std::to_string(stage.WorldNo) + " stage " + std::to_string(stage.No) +
               ": " + std::to_string(clearPossibleBlocks.size()) +
               " cells left that have no partner are cleared");
    DropHintAndSelection();
    for (int cell : state_.ClearAll()) {
        if (Block* block = CellAt(cell); IsAlive(block)) {
            block->Clear();
            block->Hide();
        }
    }
    removablePairBlocks.clear();
}

void Board::ForceHintOnStuckBoard() {
    const auto [a, b] = state_.ForcedHint();
    ForceHint(CellAt(a), CellAt(b));
}

}  // namespace velmora
