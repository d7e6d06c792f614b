/*
 * Turns what happens on a board into self-contained records and tells them to listeners later.
 * Each raising method first checks that someone listens, then copies positions and pictures out of
 * the board; Raise stamps the record with a frame number and appends it to queue_. Drain swaps
 * that queue into telling_ and tells it in order, so what a listener raises lands in queue_ and
 * waits for another drain.
 */
#include "board/BoardEvents.h"

#include <utility>

#include "board/Board.h"
#include "board/PairBlock.h"
#include "cells/Block.h"
#include "platform/core/Engine.h"

namespace velmora {

namespace {

// Null gives an empty optional, so a missing cell stays distinct from column 0, row 0.
board_event::CellAt Cell(const Block* block) {
    if (!block) {
        return std::nullopt;
    }
    return std::array<std::int32_t, 2>{block->indexX, block->indexY};
}

// The outer loop runs over rows although the board stores its cells by column, so rows[r][c] is
// the cell at column c, row r.
board_event::Values Values(const Board& board) {
    board_event::Values rows;
    rows.reserve(static_cast<std::size_t>(board.SIZE_Y));
    for (std::int32_t r = 0; r < board.SIZE_Y; ++r) {
        std::vector<std::int32_t>& row = rows.emplace_back();
        row.reserve(static_cast<std::size_t>(board.SIZE_X));
        for (std::int32_t c = 0; c < board.SIZE_X; ++c) {
            const Block* cell = board.BlockAt(c, r);
            row.push_back(cell ? cell->shapeNum : 0);
        }
    }
    return rows;
}

// Compares the cells themselves, first with first and second with second; no hint means false.
bool IsHintPair(const Board& board, const Block* a, const Block* b) {
    return board.hintPairBlock && board.hintPairBlock->aBlock.get() == a &&
           board.hintPairBlock->bBlock.get() == b;
}

// Gives 0 when the board has no node or the node finds no engine, so events can be raised outside
// a running engine.
std::uint64_t FrameOf(const Board& board) {
    const Engine* engine = board.node() ? board.node()->FindEngine() : nullptr;
    return engine ? engine->clock().frameCount() : 0;
}

}  // namespace

// A drain asked for by a listener does nothing: the one telling goes on in order.
void BoardEvents::Drain() {
    if (draining_ || queue_.empty()) {
        return;
    }
    // The destructor resets the state on every way out, also when a listener throws; otherwise
    // draining_ would stay true and later drains would return at once.
    struct Done {
        BoardEvents& events;
        ~Done() {
            events.telling_.clear();
            events.draining_ = false;
        }
    } done{*this};
    draining_ = true;
    // telling_ was cleared by the last drain, so the swap leaves queue_ empty. The loop then walks
    // a vector that Raise does not touch; a push_back into the walked one could invalidate its
    // iterators.
    telling_.swap(queue_);
    for (const BoardEvent& event : telling_) {
        listeners_.Invoke(event);
    }
}

void BoardEvents::Raise(const Board& board, BoardEvent::Value value) {
    queue_.push_back({FrameOf(board), std::move(value)});
}

void BoardEvents::Deal(const Board& board) {
    if (!Followed()) {
        return;
    }
    const Stage& stage = board.stage;
    Raise(board,
          board_event::Deal{stage.WorldNo,
                            stage.No,
                            board.SIZE_X,
                            board.SIZE_Y,
                            {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight},
                            stage.Difficulty,
                            Values(board)});
}

void BoardEvents::Permute(const Board& board) {
    if (Followed()) {
        Raise(board, board_event::Permute{Values(board)});
    }
}

void BoardEvents::Adjust(const Board& board, int exchanges) {
    if (Followed()) {
        Raise(board, board_event::Adjust{Values(board), exchanges});
    }
}

// Copies removablePairBlocks, so the caller must have rebuilt that list first, as FinishCount
// does.
void BoardEvents::Count(const Board& board, bool full) {
    if (!Followed()) {
        return;
    }
    board_event::Count count{full, {}};
    count.pairs.reserve(board.removablePairBlocks.size());
    for (const PairBlock& pair : board.removablePairBlocks) {
        count.pairs.push_back({Cell(pair.aBlock.get()), Cell(pair.bBlock.get())});
    }
    Raise(board, std::move(count));
}

void BoardEvents::Touch(const Board& board, Vec3 position, TouchPhase phase, int finger,
                        bool accepted) {
    if (Followed()) {
        Raise(board, board_event::Touch{position, phase, finger, accepted});
    }
}

void BoardEvents::Match(const Board& board, const Block* a, const Block* b) {
    if (!Followed()) {
        return;
    }
    // Either cell may be null: the picture comes from whichever is there, and is 0 when both are
    // missing.
    const Block* valued = a ? a : b;
    board_event::Match match{
        Cell(a), Cell(b), valued ? valued->shapeNum : 0, {}, IsHintPair(board, a, b)};
    match.wayPoints.reserve(board.wayPoints.size());
    for (const Ref<Block>& cell : board.wayPoints) {
        match.wayPoints.push_back(Cell(cell.get()));
    }
    Raise(board, std::move(match));
}

void BoardEvents::Refuse(const Board& board, const Block* a, const Block* b) {
    if (Followed()) {
        Raise(board, board_event::Refuse{Cell(a), Cell(b)});
    }
}

void BoardEvents::Hint(const Board& board, const PairBlock& pair, bool forced) {
    if (Followed()) {
        Raise(board, board_event::Hint{Cell(pair.aBlock.get()), Cell(pair.bBlock.get()), forced});
    }
}

void BoardEvents::Undo(const Board& board) {
    if (Followed()) {
        Raise(board, board_event::Undo{Values(board)});
    }
}

void BoardEvents::Stuck(const Board& board) {
    if (Followed()) {
        Raise(board, board_event::Stuck{});
    }
}

void BoardEvents::Cleared(const Board& board) {
    if (Followed()) {
        Raise(board, board_event::Cleared{});
    }
}

}  // namespace velmora
