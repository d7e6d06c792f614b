/*
 * Builds boards for tests from hand-written rows of numbers and offers short ways to read the
 * result. SetUp makes an empty board on a node; Build then turns the rows into a stage and deals
 * its cells, and BuildValues starts from a blank build and puts exact values in. The helpers that
 * read cells need one of these builds first. Rows are written from the top, while grid positions
 * are given column first.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "board/Board.h"
#include "cells/CellTestKit.h"
#include "platform/core/Node.h"
#include "support/StageRows.h"

namespace velmora::testing {

// The closed sides of a map. An open side adds an empty border line to the grid: a map of 4 by 3
// cells with its left side open becomes 5 by 3.
struct Walls {
    bool top = true;
    bool left = true;
    bool bottom = true;
    bool right = true;
};
inline constexpr Walls kClosed{};
inline constexpr Walls kOpen{false, false, false, false};

// Counts one kind of a board's events, as a listener hears them when the board is drained.
template <class Kind>
class BoardEventCount {
  public:
    // The listener holds this object's address, so the counter has to stay where it was made while
    // it is subscribed.
    explicit BoardEventCount(Board& board)
        : board_(board), listening_(board.events.Subscribe([this](const BoardEvent& event) {
              count_ += std::holds_alternative<Kind>(event.value) ? 1 : 0;
          })) {}
    int heard() const { return count_; }
    int Drained() {
        board_.events.Drain();
        return count_;
    }

  private:
    Board& board_;
    // Declared before the subscription, so it is zero before the listener exists and is destroyed
    // only after the subscription.
    int count_ = 0;
    Subscription listening_;
};

// A board on its own node, built from a hand-made map drawn row by row from the top.
class BoardFixture : public CellFixture {
  protected:
    void SetUp() override {
        CellFixture::SetUp();
        MakeBoard();
    }
    // Each call adds another node and points board to the new one; the earlier board is not
    // removed.
    Node* MakeBoard() {
        Node* boardNode = engine->root().CreateChild("Board");
        board = boardNode->AddComponent<Board>();
        board->floor = boardNode->CreateChild("floor");
        board->background = boardNode->CreateChild("background")->AddComponent<SpriteRenderer>();
        // Dealing takes its pictures from this list, so it has to be filled before a build.
        board->CreateBlockShapeList();
        return boardNode;
    }

    static Stage MakeStage(const std::vector<std::vector<int>>& rows, Walls walls,
                           int difficulty = 0) {
        Stage stage = StageFromRows(rows);
        stage.WallTop = walls.top;
        stage.WallLeft = walls.left;
        stage.WallBottom = walls.bottom;
        stage.WallRight = walls.right;
        stage.Difficulty = difficulty;
        return stage;
    }

    void Build(const std::vector<std::vector<int>>& rows, Walls walls = kClosed,
               int difficulty = 0) {
        board->stage = MakeStage(rows, walls, difficulty);
        board->mapInfo = board->stage.MapConverted;
        board->ApplyBoardGeometry(board->stage.X, board->stage.Y);
        // Comes last, since the cells need the map as well as the grid size and scale set just
        // above.
        board->CreateBlocks();
    }

    // Builds a board whose cells hold exactly these values (no dealing), rows from the top.
    void BuildValues(const std::vector<std::vector<int>>& rows, Walls walls = kClosed,
                     int difficulty = 0) {
        // The width is taken from the first row, so there must be at least one row and all should
        // be equally long. Zeros keep Build from dealing any pictures.
        std::vector<std::vector<int>> blanks(rows.size(), std::vector<int>(rows[0].size(), 0));
        Build(blanks, walls, difficulty);
        // An open left or top side shifts the map by one: with both open, rows[0][0] lands in
        // column 1, row 1.
        const int ox = walls.left ? 0 : 1;
        const int oy = walls.top ? 0 : 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                At(static_cast<int>(c) + ox, static_cast<int>(r) + oy)->SetBlock(rows[r][c], true);
            }
        }
        // Build filled the lists from the blank cells, so they are emptied and filled again from
        // the new values, row by row from the top.
        board->ClearBlockLists();
        for (int r = 0; r < board->SIZE_Y; ++r) {
            for (int c = 0; c < board->SIZE_X; ++c) {
                board->AddBlockInBlockLists(At(c, r));
            }
        }
        board->UpdateQuestionBlocks();
    }

    // The board keeps ownership of the cell. Nothing checks the range, so both indices must lie
    // within the grid, borders included.
    Block* At(int column, int row) const { return board->blocks[column][row].get(); }

    std::vector<std::pair<int, int>> WayPoints() const {
        std::vector<std::pair<int, int>> points;
        for (const Ref<Block>& cell : board->wayPoints) {
            points.emplace_back(cell->indexX, cell->indexY);
        }
        return points;
    }

    // Each removable pair as the grid positions of its two cells.
    std::vector<std::vector<int>> PairPositions() const {
        std::vector<std::vector<int>> pairs;
        for (const PairBlock& pair : board->removablePairBlocks) {
            pairs.push_back({pair.aBlock->indexX, pair.aBlock->indexY, pair.bBlock->indexX,
                             pair.bBlock->indexY});
        }
        return pairs;
    }

    std::vector<int> Values(int row) const {
        std::vector<int> values;
        for (int c = 0; c < board->SIZE_X; ++c) {
            values.push_back(At(c, row)->shapeNum);
        }
        return values;
    }

    Board* board = nullptr;
};

}  // namespace velmora::testing
