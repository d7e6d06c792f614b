/*
 * Lays out the puzzle grid, fills it with cells and tells what kind a cell is. ApplyBoardGeometry
 * comes first: it sets SIZE_X, SIZE_Y, SCALE and SIZE, which the walls, CreateBlocks and
 * CreateBlock all read. CreateBlocks resets state_ to that grid, deals a value for each picture
 * cell, makes the Blocks and enters them in state_, which has the last word on the value a cell
 * keeps. Once the whole grid is entered, numbered cells without a partner are blanked. The
 * predicates at the end read a cell's value and active flag and change nothing.
 */
#include "board/Board.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "catalogue/MapFile.h"
#include "cells/Block.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/Deal.h"

namespace velmora {

namespace {

// Column first, each padded to two digits: column 3, row 11 gives "03x11".
std::string CellName(std::int32_t x, std::int32_t y) {
    char name[32];
    std::snprintf(name, sizeof name, "%02dx%02d", x, y);
    return name;
}

}  // namespace

void Board::Start() {
    CreateBlockShapeList();
}

void Board::OnDisable() {
    isAvailableTouch = true;
}

void Board::CreateBlockShapeList() {
    blockShapeList = rules::OrderedShapeList();
}

void Board::ShuffleBlockShapeList() {
    Random random;
    rules::MixShapeList(blockShapeList,
                        [&random](int from, int to) { return random.Range(from, to); });
}

float Board::GetBoardScale(std::int32_t x, std::int32_t y) {
    // The map loader refuses any stage larger than this table shows.
    static_assert(MAX_GRID_COLUMNS == rules::kWidestScaledGrid &&
                  MAX_GRID_ROWS == rules::kWidestScaledGrid + rules::kExtraRowsBeforeHeightScales);
    return rules::BoardScale(x, y);
}

std::pair<std::int32_t, std::int32_t> Board::GridSize(const Stage& stage, std::int32_t sizeX,
                                                      std::int32_t sizeY) {
    // The namespace must be named here: a plain GridSize would find this member and call itself
    // without end.
    return velmora::GridSize(stage, sizeX, sizeY);
}

void Board::ApplyBoardGeometry(std::int32_t sizeX, std::int32_t sizeY) {
    std::tie(SIZE_X, SIZE_Y) = GridSize(stage, sizeX, sizeY);
    // Taken from the full grid, with the empty rows and columns beyond open sides, not from the
    // playing area.
    SCALE = GetBoardScale(SIZE_X, SIZE_Y);
    SIZE = SCALE * BLOCK_ORIGINAL_SIZE;
    if (background) {
        // The size stays unscaled because the node's localScale already applies SCALE.
        background->size = {SIZE_X * BLOCK_ORIGINAL_SIZE, SIZE_Y * BLOCK_ORIGINAL_SIZE};
        background->node()->localScale = {SCALE, SCALE, 1};
    }
    if (floor) {
        // Cells sit at multiples of SIZE from the floor's origin, so the floor moves back by half
        // the span between the first and last cell. With five columns x is -2 * SIZE, which puts
        // the columns at -2 to 2 times SIZE.
        floor->localPosition = {SIZE * (1 - SIZE_X) * 0.5f, SIZE * (1 - SIZE_Y) * 0.5f, 0};
    }
    PlaceWalls();
}

void Board::PlaceWalls() {
    // Top, left, bottom, right: the same order as walls and positions, since one index reads all
    // three. The even entries are the horizontal walls.
    const bool closed[] = {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight};
    const float width = SIZE_X * BLOCK_ORIGINAL_SIZE;
    const float height = SIZE_Y * BLOCK_ORIGINAL_SIZE;
    // Mostly outside the backing, so the tiles along that side stay clear of it; long enough
    // to meet the wall round the corner.
    const float centre = kWallThickness * 0.3f;
    // With a thickness of 20 the centre lies 6 beyond the edge, so a wall reaches from 4 inside
    // the backing to 16 outside it, before scaling.
    const Vec3 positions[] = {{0, height / 2 + centre, 0},
                              {-width / 2 - centre, 0, 0},
                              {0, -height / 2 - centre, 0},
                              {width / 2 + centre, 0, 0}};
    for (std::size_t i = 0; i < walls.size(); ++i) {
        SpriteRenderer* wall = walls[i];
        if (!wall) {
            continue;
        }
        const bool horizontal = i % 2 == 0;
        wall->size = horizontal ? Vec2{width + 2 * kWallThickness, kWallThickness}
                                : Vec2{kWallThickness, height + 2 * kWallThickness};
        // The parent does not apply this wall's scale to its position, so SCALE is multiplied in
        // here, while the size above is left to localScale.
        wall->node()->localPosition = positions[i] * SCALE;
        wall->node()->localScale = {SCALE, SCALE, 1};
        wall->node()->SetActive(closed[i]);
    }
}

void Board::CreateBlocks() {
    ClearBlockLists();
    // A negative size is raised to 0 first, as the cast to size_t would turn it into a huge count.
    blocks.assign(static_cast<std::size_t>(std::max(0, SIZE_X)),
                  std::vector<Ref<Block>>(static_cast<std::size_t>(std::max(0, SIZE_Y))));
    // An open side has an empty line outside the map, so the map starts one cell further in.
    // Without a left wall, grid column 0 gives mx = -1 and keeps the value 0, and grid column 1
    // reads map column 0.
    const int ox = stage.WallLeft ? 0 : 1;
    const int oy = stage.WallTop ? 0 : 1;
    const int mapWidth = static_cast<int>(mapInfo.size());
    int dealt = 0;
    for (int r = 0; r < SIZE_Y; ++r) {
        for (int c = 0; c < SIZE_X; ++c) {
            const int mx = c - ox;
            const int my = r - oy;
            std::int32_t v = 0;
            // The row is checked against its own map column, so columns of different lengths can
            // be read.
            if (mx >= 0 && mx < mapWidth && my >= 0 &&
                my < static_cast<int>(mapInfo[static_cast<std::size_t>(mx)].size())) {
                v = mapInfo[static_cast<std::size_t>(mx)][static_cast<std::size_t>(my)];
            }
            if (rules::IsPictureCell(v)) {
                // dealt counts picture cells only, row by row from the top left, so changing the
                // loop order would change which cell gets which picture.
                v = rules::DealtValue(v, dealt++, blockShapeList);
            }
            Block* cell = CreateBlock(c, r, v);
            blocks[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = cell;
            if (cell) {
                AddBlockInBlockLists(cell);
            }
        }
    }
    // Has to wait for the full grid, as a number's partner may come later in the scan.
    DropUnpairedNumberBlocks();
}

void Board::DropUnpairedNumberBlocks() {
    std::string dropped;
    for (int cell : state_.DropLoneNumbers()) {
        Block* lone = CellAt(cell);
        if (!lone) {
            continue;
        }
        // Read before SetBlock blanks the cell. The number is reported counting from 1, so
        // NUMBER_FROM shows as 1.
        dropped += " " + std::to_string(lone->shapeNum - NUMBER_FROM + 1) + " at [" +
                   std::to_string(lone->indexX) + "," + std::to_string(lone->indexY) + "]";
        lone->SetBlock(BLANK, true);
    }
    if (!dropped.empty()) {
        LogWarning("world " + std::to_string(stage.WorldNo) + " stage " + std::to_string(stage.No) +
                   ": numbered cells without a partner left out:" + dropped);
    }
}

void Board::UpdateScreenPositions() {
    if (!onWorldToScreenPoint) {
        return;
    }
    // Goes through the clearable cells only; the others keep the point they were given when made.
    for (Block* cell : clearPossibleBlocks) {
        if (IsAlive(cell)) {
            cell->screenPosition = onWorldToScreenPoint(cell->node()->WorldPosition());
        }
    }
}

Block* Board::CreateBlock(std::int32_t locationX, std::int32_t locationY, std::int32_t shapeNum) {
    Node* cellNode = Engine::Current().Instantiate(prefabBlock, floor ? floor : node());
    Block* cell = cellNode ? cellNode->GetComponent<Block>() : nullptr;
    // A prefab that yields no Block leaves a null entry in the grid, which CreateBlocks does not
    // add to the lists.
    if (!cell) {
        return nullptr;
    }
    cellNode->SetName(CellName(locationX, locationY));
    // Row 0 is the top row but y grows upward, so rows are flipped: with eight rows, row 0 sits at
    // 7 * SIZE and row 7 at 0. The world position read below depends on this being set first.
    cellNode->localPosition = {SIZE * locationX, SIZE * (SIZE_Y - 1 - locationY), 0};
    cellNode->localScale = {SCALE, SCALE, SCALE};
    Vec3 screen = onWorldToScreenPoint ? onWorldToScreenPoint(cellNode->WorldPosition()) : Vec3{};
    cell->Init(shapeNum, locationX, locationY, screen);
    return cell;
}

void Board::ClearBlockLists() {
    wayPoints.clear();
    removablePairBlocks.clear();
    // SIZE_X and SIZE_Y must already hold the new grid size, as the state takes its own size from
    // them.
    state_.Reset(SIZE_X, SIZE_Y);
}

// The cell comes onto the board with the value it shows; the state may change it (a question
// cell holds its plain picture while the board is dealt), and the cell shows what it keeps.
void Board::AddBlockInBlockLists(Block* block) {
    if (block) {
        block->shapeNum = state_.AddCell(IndexOf(block), block->shapeNum);
    }
}

void Board::RemoveBlockInBlockLists(Block* aBlock, Block* bBlock) {
    state_.RemoveFromLists(IndexOf(aBlock), IndexOf(bBlock));
}

bool Board::IsBlankBlock(const Block* block) {
    return block && IsBlankBlock(block->shapeNum);
}
bool Board::IsNormalBlock(const Block* block) {
    return block && IsNormalBlock(block->shapeNum);
}
bool Board::IsQuestionBlock(const Block* block) {
    return block && IsQuestionBlock(block->shapeNum);
}
bool Board::IsNumberBlock(const Block* block) {
    return block && IsNumberBlock(block->shapeNum);
}
bool Board::IsObstacleBlock(const Block* block) {
    return block && IsObstacleBlock(block->shapeNum);
}
bool Board::IsActiveNumberBlock(const Block* block) {
    return block && block->isActive && IsNumberBlock(block->shapeNum);
}
bool Board::IsAvailableClearBlock(const Block* block) {
    return block && !IsBlankBlock(block->shapeNum) && !IsObstacleBlock(block->shapeNum);
}
// Numbered cells can be cleared but are kept out of the shuffle.
bool Board::IsAvailableShffleBlock(const Block* block) {
    return IsAvailableClearBlock(block) && !IsNumberBlock(block->shapeNum);
}
bool Board::IsAvailableTouchBlock(const Block* block) {
    return block && IsTouchableValue(block->shapeNum, block->isActive);
}

bool Board::IsSameBlock(const Block* aBlock, const Block* bBlock) {
    return IsAlive(aBlock) && IsAlive(bBlock) && aBlock->shapeNum == bBlock->shapeNum &&
           aBlock->indexX == bBlock->indexX && aBlock->indexY == bBlock->indexY;
}

bool Board::IsSameShapeBlock(const Block* aBlock, const Block* bBlock) {
    if (!IsAlive(aBlock) || !IsAlive(bBlock)) {
        return false;
    }
    // A cell is never its own partner, so the same position is ruled out before the pictures are
    // compared.
    if (aBlock->indexX == bBlock->indexX && aBlock->indexY == bBlock->indexY) {
        return false;
    }
    return aBlock->GetTransShapeNum() == bBlock->GetTransShapeNum();
}

}  // namespace velmora
