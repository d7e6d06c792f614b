#include "debug/StageBot.h"

#include "board/Board.h"
#include "cells/Block.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

namespace velmora {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Far above any set-up, flip or re-deal of a 12 x 15 board, so only a board that never gets
// there runs into them.
constexpr int kSetUpFrames = 120;
constexpr int kDealFrames = 60;
// Ten minutes of play: a stage the bot has not cleared by then is not finishable.
constexpr double kPlaySeconds = 600;
// Shuffles in a row without a move before the bot gives up: the board cannot offer a pair.
constexpr int kShufflesWithoutMove = 5;

bool IsShufflable(const Block* cell) {
    return cell && Board::IsAvailableShffleBlock(cell);
}

// Reachability does not depend on pictures, so the reach lists of the set-up's full count say
// whether any two cells that can carry one picture (or the active numbered pair) are joined.
bool AnyPairPossible(const Board& board) {
    for (const Ref<Block>& cell : board.clearPossibleBlocks) {
        const bool shufflable = IsShufflable(cell.get());
        const bool activeNumber = Board::IsActiveNumberBlock(cell.get());
        for (const Block* reached : board.FindAvailableBlockList(cell.get())) {
            if ((shufflable && IsShufflable(reached)) ||
                (activeNumber && Board::IsSameShapeBlock(cell.get(), reached))) {
                return true;
            }
        }
    }
    return false;
}

class BotRun {
  public:
    BotRun(Engine& engine, std::uint64_t seed) : engine_(engine), choice_(seed) {
        Random::SetGlobalSeed(seed);
        node_ = engine.root().CreateChild("CheckedBoard");
        board_ = node_->AddComponent<Board>();
        board_->floor = node_->CreateChild("floor");
        board_->background = node_->CreateChild("background")->AddComponent<SpriteRenderer>();
        board_->onStageClear = [this] { cleared_ = true; };
    }
    ~BotRun() {
        node_->Destroy();
        engine_.Step();
    }
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    BotPlay Play(const Stage& stage) {
        if (SetUp(stage) && Start()) {
            play_.gameSeconds = 0;
            play_.busySeconds = 0;
            PlayUntilCleared();
        }
        play_.finished = cleared_;
        return play_;
    }

  private:
    bool SetUp(const Stage& stage) {
        const SequenceHandle setUp = board_->Create(stage);
        if (!StepWhile([&] { return board_->IsSequenceRunning(setUp); }, kSetUpFrames)) {
            return false;
        }
        play_.pairPossible = AnyPairPossible(*board_);
        play_.dealtPairs.push_back(static_cast<int>(board_->removablePairBlocks.size()));
        return true;
    }

    bool Start() {
        bool started = false;
        board_->StartGame([&started] { started = true; });
        return StepWhile([&] { return !started; }, kSetUpFrames);
    }

    void PlayUntilCleared() {
        int shufflesInARow = 0;
        while (!cleared_ && play_.gameSeconds < kPlaySeconds) {
            if (board_->isAvailableTouch && !TakeTurn(shufflesInARow)) {
                return;
            }
            Step();
        }
    }

    // False when the bot gives up: nothing to remove however often it shuffles, or a stuck
    // board that is never dealt anew.
    bool TakeTurn(int& shufflesInARow) {
        if (board_->hintPairBlock || !board_->removablePairBlocks.empty()) {
            shufflesInARow = 0;
            if (board_->hintPairBlock) {
                RemoveForcedHint();
            } else {
                RemoveListedPair();
            }
            // A match that leaves the board stuck makes it deal anew by itself.
            return cleared_ || !board_->IsStuck() || WaitForRedeal();
        }
        return ++shufflesInARow <= kShufflesWithoutMove && ShuffleLikeAPlayer();
    }

    void RemoveForcedHint() {
        const PairBlock hint = *board_->hintPairBlock;
        Record(hint.aBlock.get(), hint.bBlock.get(), true);
        ++play_.forcedHints;
        board_->MatchedBlocks(hint.aBlock.get(), hint.bBlock.get());
    }

    void RemoveListedPair() {
        const auto& pairs = board_->removablePairBlocks;
        const PairBlock pair =
            pairs[static_cast<std::size_t>(choice_.Range(0, static_cast<int>(pairs.size())))];
        Record(pair.aBlock.get(), pair.bBlock.get(), false);
        // The touch path searches again right before it removes: this leaves the path's
        // turning cells for the line and proves the listed pair is really joined.
        if (board_->FindBlocks(pair.aBlock.get(), pair.bBlock.get())) {
            board_->MatchedBlocks(pair.aBlock.get(), pair.bBlock.get());
        }
    }

    void Record(const Block* a, const Block* b, bool forced) {
        BotMove move;
        move.offeredPairs = static_cast<int>(board_->removablePairBlocks.size());
        move.cellsLeft = static_cast<int>(board_->clearPossibleBlocks.size());
        move.forcedHint = forced;
        move.question = Board::IsQuestionBlock(a) || Board::IsQuestionBlock(b);
        move.numbered = Board::IsNumberBlock(a) || Board::IsNumberBlock(b);
        play_.moves.push_back(move);
    }

    // The player's shuffle: a new deal toward the difficulty, shown with the shuffle turns.
    bool ShuffleLikeAPlayer() {
        ++play_.shuffles;
        Board* board = board_;
        board_->StartSequence(board_->ControlLevel([board] { board->Shuffle(nullptr); }));
        return WaitForDeal();
    }

    bool WaitForRedeal() {
        ++play_.redeals;
        return WaitForDeal();
    }

    // Level control ends by starting the shuffle turns, which take the touches away: the
    // removable pairs are then those of the new deal.
    bool WaitForDeal() {
        if (!StepWhile([&] { return board_->isAvailableTouch; }, kDealFrames)) {
            return false;
        }
        play_.dealtPairs.push_back(static_cast<int>(board_->removablePairBlocks.size()));
        return true;
    }

    void Step() {
        if (!board_->isAvailableTouch) {
            play_.busySeconds += kFrameSeconds;
        }
        engine_.Step();
        play_.gameSeconds += kFrameSeconds;
    }

    template <typename Condition>
    bool StepWhile(Condition condition, int maxFrames) {
        for (int frame = 0; condition(); ++frame) {
            if (frame == maxFrames) {
                return false;
            }
            Step();
        }
        return true;
    }

    Engine& engine_;
    Random choice_;
    Node* node_ = nullptr;
    Board* board_ = nullptr;
    bool cleared_ = false;
    BotPlay play_;
};

}  // namespace

BotPlay PlayStage(Engine& engine, const Stage& stage, std::uint64_t seed) {
    BotRun run(engine, seed);
    return run.Play(stage);
}

}  // namespace velmora
