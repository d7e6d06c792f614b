#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardCellList.h"
#include "board/BoardEvents.h"
#include "board/BoardPairView.h"
#include "board/PairBlock.h"
#include "catalogue/Stage.h"
#include "cells/BlockGrid.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "rules/BlockType.h"
#include "rules/BoardState.h"
#include "rules/Deal.h"
#include "rules/Grid.h"
#include "rules/NumberTurns.h"
#include "rules/PathSearch.h"

namespace velmora {

class Block;
class Node;
class SpriteRenderer;
class WayPointLine;

// The puzzle board of the stage being played, as the player sees and touches it. What the board
// is (the values, the lists, the numbered pairs, the last count) is its rules::BoardState; the
// board shows it with a Block per cell, changes it only through its operations and shows each
// change as it happens: the connection path, removable pairs and hints, shuffling, level control
// and the stage-clear check.
class Board : public Behaviour, public BlockGrid {
    // First, as the cell lists below show its lists.
    rules::BoardState state_;

  public:
    using BlockGrid::BLOCK_ORIGINAL_SIZE;
    static constexpr float TOUCH_RANGE = 100.0f;
    static constexpr int BLOCK_SHAPE_MAX = rules::kPictureCount;

    // The perpendicular scan that a first leg tries from each of its cells:
    // (corner, bound, target) -> the cell where that scan stopped, or none.
    using TurnFunc = std::function<Block*(Block*, std::int32_t, Block*)>;
    using FindSuccessFunc = std::function<void(Block*, Block*)>;

    SpriteRenderer* background = nullptr;
    // The closed sides drawn as walls along the backing: top, left, bottom, right.
    std::array<SpriteRenderer*, 4> walls{};
    static constexpr float kWallThickness = 20.0f;
    Node* floor = nullptr;
    std::string prefabBlock = "Block";
    Node* touchTest = nullptr;
    // Draws the connection of a removed pair; without one the pair disappears at once.
    Ref<WayPointLine> wayPointLine;
    // [column][row]; column 0 is the left edge, row 0 the top edge.
    std::vector<std::vector<Ref<Block>>> blocks;
    // The state's selection and hint, as the cells that show them.
    const BoardPairView touchedPairBlock{*this, state_.selection()};
    // The state's lists, cell by cell.
    const BoardCellList clearPossibleBlocks{*this, state_.clearable()};
    const BoardCellList shufflePossibleBlocks{*this, state_.shufflable()};
    const BoardCellList questionBlocks{*this, state_.questions()};
    // The removable pairs of the state's last count, as the cells that show them.
    std::vector<PairBlock> removablePairBlocks;
    std::deque<Ref<Block>> wayPoints;
    const BoardPairView hintPairBlock{*this, state_.hint()};
    Stage stage;
    std::vector<std::vector<std::int32_t>> mapInfo;
    std::int32_t SIZE_X = 3;
    std::int32_t SIZE_Y = 3;
    float SCALE = 1;
    float SIZE = 1;
    rules::ShapeList blockShapeList{};
    bool isAvailableTouch = true;
    // Set-up deals again, drawing on from the same generators, until the board can be cleared
    // without the stuck board's new deal; so under one seed it still deals the same board. Off
    // for the classic game, whose boards may stick.
    bool dealUntilClearable = false;
    // Deals a set-up tries before it keeps the last one (and logs that it did).
    static constexpr int kClearableDealTries = 200;
    std::function<void(std::int32_t)> onUpdateRemovableBlocks;
    std::function<Vec3(Vec3)> onWorldToScreenPoint;
    std::function<Vec3(Vec3)> onScreenToWorldPoint;
    // What the board did, told when its owner drains them.
    BoardEvents events;
    std::vector<Ref<Node>> touchTestList;

    const rules::BoardState& state() const { return state_; }
    float ScaledBlockSize() const override { return SIZE; }
    // The cell at a grid position; null outside the grid or where no cell was made.
    Block* BlockAt(std::int32_t column, std::int32_t row) const;
    // The cell at a grid index (column + row * SIZE_X), as the rules core names cells.
    Block* CellAt(int index) const;
    bool AvailableTouch() const { return isAvailableTouch; }

    void Start() override;
    // Stopping the board stops its sequences, so nothing holds the board busy any more.
    void OnDisable() override;

    // Grid, placement and lists.
    void CreateBlockShapeList();
    void ShuffleBlockShapeList();
    static float GetBoardScale(std::int32_t x, std::int32_t y);
    // The grid around a playing area of sizeX by sizeY: one empty row or column beyond each side
    // of the stage that has no wall.
    static std::pair<std::int32_t, std::int32_t> GridSize(const Stage& stage, std::int32_t sizeX,
                                                          std::int32_t sizeY);
    // Grid size, scale, backing tile and floor position for a playing area of sizeX by sizeY.
    void ApplyBoardGeometry(std::int32_t sizeX, std::int32_t sizeY);
    // Shows a wall on each closed side, so that the player sees why no path runs round it.
    void PlaceWalls();
    void CreateBlocks();
    // A numbered cell left over when the cells of its number paired up (a damaged or hand-made
    // map) could never be removed, so it is taken off the board.
    void DropUnpairedNumberBlocks();
    // Every cell's screen point as the camera shows it now: the window may have been resized
    // since the cells were made.
    void UpdateScreenPositions();
    Block* CreateBlock(std::int32_t locationX, std::int32_t locationY, std::int32_t shapeNum);
    void ClearBlockLists();
    void AddBlockInBlockLists(Block* block);
    void RemoveBlockInBlockLists(Block* aBlock, Block* bBlock);

    static bool IsBlankBlock(std::int32_t value) { return value == BLANK; }
    static bool IsNormalBlock(std::int32_t value) { return IsNormalValue(value); }
    static bool IsQuestionBlock(std::int32_t value) { return IsQuestionValue(value); }
    static bool IsNumberBlock(std::int32_t value) { return IsNumberValue(value); }
    static bool IsObstacleBlock(std::int32_t value) { return IsObstacleValue(value); }
    static bool IsBlankBlock(const Block* block);
    static bool IsNormalBlock(const Block* block);
    static bool IsQuestionBlock(const Block* block);
    static bool IsNumberBlock(const Block* block);
    static bool IsObstacleBlock(const Block* block);
    static bool IsActiveNumberBlock(const Block* block);
    static bool IsAvailableClearBlock(const Block* block);
    static bool IsAvailableShffleBlock(const Block* block);
    static bool IsAvailableTouchBlock(const Block* block);
    static bool IsSameBlock(const Block* aBlock, const Block* bBlock);
    static bool IsSameShapeBlock(const Block* aBlock, const Block* bBlock);

    // Path search.
    bool FindBlocks(Block* startBlock, Block* endBlock, const FindSuccessFunc& onFindSuccessFunc);
    bool FindBlocks(Block* startBlock, Block* endBlock);
    Block* FindStraightBlocks(Block* startBlock, Block* endBlock);

    Block* FindLeftBlocks(Block* startBlock, Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindLeftBlocks(Block* startBlock, std::int32_t endX, Block* targetBlock);
    Block* FindLeftBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                          Block* targetBlock);
    Block* FindLeftBlocks(std::int32_t startX, std::int32_t startY, Block* targetBlock,
                          const TurnFunc& onFindBlocksFunc);
    Block* FindLeftBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                          Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindRightBlocks(Block* startBlock, Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindRightBlocks(Block* startBlock, std::int32_t endX, Block* targetBlock);
    Block* FindRightBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                           Block* targetBlock);
    Block* FindRightBlocks(std::int32_t startX, std::int32_t startY, Block* targetBlock,
                           const TurnFunc& onFindBlocksFunc);
    Block* FindRightBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                           Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindUpBlocks(Block* startBlock, Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindUpBlocks(Block* startBlock, std::int32_t endX, Block* targetBlock);
    Block* FindUpBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endY,
                        Block* targetBlock);
    Block* FindUpBlocks(std::int32_t startX, std::int32_t startY, Block* targetBlock,
                        const TurnFunc& onFindBlocksFunc);
    Block* FindUpBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endY,
                        Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindDownBlocks(Block* startBlock, Block* targetBlock, const TurnFunc& onFindBlocksFunc);
    Block* FindDownBlocks(Block* startBlock, std::int32_t endX, Block* targetBlock);
    Block* FindDownBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endY,
                          Block* targetBlock);
    Block* FindDownBlocks(std::int32_t startX, std::int32_t startY, Block* targetBlock,
                          const TurnFunc& onFindBlocksFunc);
    Block* FindDownBlocks(std::int32_t startX, std::int32_t startY, std::int32_t endY,
                          Block* targetBlock, const TurnFunc& onFindBlocksFunc);

    // Removable pairs and hints.
    void AllFindBlocks();
    void UpdateRemovableBlocks();
    // The cells that a path joins to the cell, and those that none does, as of the last full
    // count; numbered cells that were waiting for their turn are in neither.
    std::vector<Block*> FindAvailableBlockList(const Block* block) const;
    std::vector<Block*> FindUnavailableBlockList(const Block* block) const;
    bool FindRemovablePairBlocks(const Block* block) const;
    bool FindRemovablePairBlocks(const Block* aBlock, const Block* bBlock) const;
    void Hint();
    void SelectHintBlocks(PairBlock pairBlock);
    void ForceHint(Block* aBlock, Block* bBlock);

    // Numbered and question cells.
    void UpdateNumberBlocks();
    void UpdateQuestionBlocks();
    // The cells of a numbered pair; a cell that is gone is null.
    PairBlock NumberPairBlock(const rules::NumberTurns::Pair& pair) const;

    // Shuffle, level control, flips and the stage check.
    void PermuteShufflePossibleBlocks();
    // The player's shuffle: level control and then the shuffle animation, holding the board from
    // the first exchanged picture to the last turned cell. False, with nothing changed, while the
    // board is busy.
    bool PlayerShuffle();
    void Shuffle(std::function<void()> onEnd);
    Sequence ShuffleAnim(std::function<void()> onEnd);
    Sequence BlockFlipAnim();
    Sequence ControlLevel(std::function<void()> onEnd);
    // Returns the number of exchanges made.
    int AdjustLevel();
    void SetFlipFrontBlocks(bool isAnim, std::function<void()> onEnd);
    Sequence SetFlipFrontBlocksCR(bool isAnim, std::function<void()> onEnd);
    void SetFlipBackBlocks(bool isAnim);
    Sequence SetFlipBackBlocksCR(bool isAnim);
    void CheckStageClear();
    // Cells are left to remove but no pair can be removed.
    bool IsStuck() const { return state_.IsStuck(); }
    // No two of the cells left share a picture: no shuffle can ever pair them.
    bool HasOnlyUnpairableBlocks();
    // Whether the board as it is now can be cleared without a new deal, whatever order the
    // player takes the pairs in.
    bool ClearsWithoutRedeal();

    // Touch selection and matching.
    void TouchAction(Vec3 touchPosition, TouchPhase touchPhase, int fingerID);
    Block* FindTouchBlock(Vec3 touchPosition) const;
    // Selects the cell, lifted and pressed, for a partner to be touched.
    void SelectBlock(Block* block);
    void MatchedBlocks(Block* startBlock, Block* endBlock);
    // Debug markers of where each finger last went down and up.
    void TouchTest(Vec3 touchPosition, TouchPhase touchPhase, int fingerID);

    // Undo. While keepsUndo is set, every match first keeps the board's state; Undo puts the
    // last one back, any number of times, as far as the deal. A new set-up forgets them.
    bool keepsUndo = false;
    rules::BoardState::Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const rules::BoardState::Snapshot& snapshot);
    // False, with nothing changed, while the board is busy or nothing is left to take back.
    bool Undo();
    std::size_t UndoSteps() const { return undoSteps_.size(); }

    // Set-up and start.
    // The handle lets a caller wait for the set-up to end.
    SequenceHandle Create(Stage stage);
    void Reset(std::int32_t sizeX, std::int32_t sizeY);
    Sequence Create(std::int32_t sizeX, std::int32_t sizeY);
    Sequence Clear();
    void StartGame(std::function<void()> onEnd);

  private:
    // The cell's grid index; none for no cell.
    int IndexOf(const Block* block) const;
    // The state's value shown by the cell at this index, when there is one.
    void ShowValue(int cell);
    void StoreWayPoints(const rules::Turns& turns);
    // Shows the state's last count: its pairs, and the way points of its last search.
    void FinishCount(bool full);
    std::vector<Block*> ReachListOf(const Block* block, bool reachable) const;

    Block* Scan(rules::Direction direction, int x, int y, int bound, Block* target,
                const TurnFunc* onFindBlocksFunc);
    Block* ScanFromNeighbour(rules::Direction direction, Block* start, int bound, Block* target,
                             const TurnFunc* onFindBlocksFunc);
    int EdgeOf(rules::Direction direction) const;
    bool TakeTouch();
    SequenceHandle StartSetUp(std::int32_t sizeX, std::int32_t sizeY);
    // Level control again, within the frame, until the deal clears without a new one.
    void DealUntilClearable();
    void FlipAll(bool front, bool isAnim);
    // Level control, the forced hint of a board still stuck, then the shuffle animation; the
    // caller has taken the board.
    Sequence DealAnew(bool forceHintWhenStuck);
    void ForceHintOnStuckBoard();
    void DropHintAndSelection();
    void ClearUnpairableBlocks();

    void TouchBegan(Vec3 touchPosition);
    void TouchEnded();
    void RemoveHintPairBlock();
    void TryConnect(Block* selected, Block* partner);
    void RefusePair();
    void ReleaseSelectedBlock();
    void DrawConnection(Block* startBlock, Block* endBlock);
    Node* TouchMarker(int fingerID);

    void StopDrawnLines();

    std::vector<rules::BoardState::Snapshot> undoSteps_;
};

}  // namespace velmora
