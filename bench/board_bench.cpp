/*
 * Times the board's path search, pair listing and level adjustment on small seeded boards run by a
 * headless engine. Each benchmark builds its own BenchBoard outside the timed loop, so only the
 * board call, plus any reset it needs, is measured. The helper passes through the setup calls that
 * lead from a stage to shuffled blocks. Counters are read from the board after the loop, so they
 * show what the last iteration left.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/Board.h"
#include "cells/Block.h"
#include "cells/BlockTemplate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/StageRows.h"

namespace velmora {
namespace {

// A headless engine with one board, built from a map drawn row by row from the top.
class BenchBoard {
  public:
    // The steps depend on their order: the shape list is created and shuffled first, the stage is
    // filled before its size and converted map are read, and the blocks exist before they are
    // permuted.
    BenchBoard(const std::vector<std::vector<int>>& rows, bool open, int difficulty = 0) {
        SetLogToStderr(false);
        // Seeding comes before both shuffles, so each run of a benchmark deals the same pictures
        // and timings stay comparable.
        Random::SetGlobalSeed(42);
        engine_ = std::make_unique<Engine>(platform_);
        RegisterBlockTemplate();
        Node* node = engine_->root().CreateChild("Board");
        board = node->AddComponent<Board>();
        board->floor = node->CreateChild("floor");
        board->CreateBlockShapeList();
        board->ShuffleBlockShapeList();
        Stage& stage = board->stage;
        stage = testing::StageFromRows(rows);
        stage.WallTop = stage.WallLeft = stage.WallBottom = stage.WallRight = !open;
        stage.Difficulty = difficulty;
        board->mapInfo = stage.MapConverted;
        board->ApplyBoardGeometry(stage.X, stage.Y);
        board->CreateBlocks();
        board->PermuteShufflePossibleBlocks();
    }

    // Indexes go column first and count the border, so the map's cells start at 1: a ten-wide map
    // spans columns 1 to 10.
    Block* At(int column, int row) const { return board->blocks[column][row].get(); }

    // Takes out every other removable pair, as play would, until about half the cells are gone.
    void PlayHalfway() {
        // A board of 100 cells gives a target of 50, reached after 25 pairs. If the pairs run out
        // earlier, the loop stops above the target, which is why the mid-game benchmarks report
        // the actual cell count.
        std::size_t target = board->clearPossibleBlocks.size() / 2;
        while (board->clearPossibleBlocks.size() > target) {
            board->UpdateRemovableBlocks();
            if (board->removablePairBlocks.empty()) {
                break;
            }
            // Copied out of the list, so the pair stays usable while the block lists change.
            PairBlock pair = board->removablePairBlocks.back();
            board->RemoveBlockInBlockLists(pair.aBlock.get(), pair.bBlock.get());
            pair.aBlock->Clear();
            pair.bBlock->Clear();
        }
    }

    Board* board = nullptr;

  private:
    // Declared before engine_ because members are destroyed in reverse order: the engine goes
    // first, while the platform it was built on still exists.
    HeadlessPlatform platform_;
    std::unique_ptr<Engine> engine_;
};

std::vector<std::vector<int>> FullMap(int size) {
    return std::vector<std::vector<int>>(static_cast<std::size_t>(size),
                                         std::vector<int>(static_cast<std::size_t>(size), 1));
}

void BM_FindBlocks_Neighbours(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    Block* a = bench.At(5, 5);
    Block* b = bench.At(6, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.board->FindBlocks(a, b));
    }
}
BENCHMARK(BM_FindBlocks_Neighbours);

// The two pictures stand at the ends of one row with obstacles between them. The path has to leave
// that row, run along the open border and come back, for instance (1,1) to (1,0) to (10,0) to
// (10,1).
void BM_FindBlocks_TwoTurns(benchmark::State& state) {
    BenchBoard bench({{1, 9001, 9001, 9001, 9001, 9001, 9001, 9001, 9001, 1},
                      {9001, 9001, 9001, 9001, 9001, 9001, 9001, 9001, 9001, 9001}},
                     true);
    Block* a = bench.At(1, 1);
    Block* b = bench.At(10, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.board->FindBlocks(a, b));
    }
    state.counters["turns"] = static_cast<double>(bench.board->wayPoints.size());
}
BENCHMARK(BM_FindBlocks_TwoTurns);

// On a full board each of these inner cells is hemmed in by pictures, and the two are not
// adjacent, so the search has to fail.
void BM_FindBlocks_NoPath(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    Block* a = bench.At(3, 3);
    Block* b = bench.At(8, 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.board->FindBlocks(a, b));
    }
}
BENCHMARK(BM_FindBlocks_NoPath);

void BM_AllFindBlocks_Largest(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    for (auto _ : state) {
        bench.board->AllFindBlocks();
    }
    state.counters["pairs"] = static_cast<double>(bench.board->removablePairBlocks.size());
}
BENCHMARK(BM_AllFindBlocks_Largest)->Unit(benchmark::kMicrosecond);

void BM_UpdateRemovableBlocks_Largest(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    for (auto _ : state) {
        bench.board->UpdateRemovableBlocks();
    }
    state.counters["pairs"] = static_cast<double>(bench.board->removablePairBlocks.size());
}
BENCHMARK(BM_UpdateRemovableBlocks_Largest)->Unit(benchmark::kMicrosecond);

void BM_AllFindBlocks_MidGame(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    bench.PlayHalfway();
    for (auto _ : state) {
        bench.board->AllFindBlocks();
    }
    state.counters["cells"] = static_cast<double>(bench.board->clearPossibleBlocks.size());
}
BENCHMARK(BM_AllFindBlocks_MidGame)->Unit(benchmark::kMicrosecond);

void BM_UpdateRemovableBlocks_MidGame(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true);
    bench.PlayHalfway();
    for (auto _ : state) {
        bench.board->UpdateRemovableBlocks();
    }
    state.counters["cells"] = static_cast<double>(bench.board->clearPossibleBlocks.size());
}
BENCHMARK(BM_UpdateRemovableBlocks_MidGame)->Unit(benchmark::kMicrosecond);

// The level adjustment after a full count, restoring the dealt pictures before each run.
void BM_AdjustLevel(benchmark::State& state) {
    BenchBoard bench(FullMap(10), true, static_cast<int>(state.range(0)));
    Board& board = *bench.board;
    board.AllFindBlocks();
    // A copy, since the adjustment works on the board's own list and each run needs the original
    // count again.
    const std::vector<PairBlock> pairs = board.removablePairBlocks;
    std::vector<std::int32_t> values;
    for (const Ref<Block>& cell : board.shufflePossibleBlocks) {
        values.push_back(cell->shapeNum);
    }
    for (auto _ : state) {
        // Values are matched to cells by position in shufflePossibleBlocks. This restoring runs
        // inside the timed loop, so its cost is part of the result.
        for (std::size_t i = 0; i < values.size(); ++i) {
            board.shufflePossibleBlocks[i]->shapeNum = values[i];
        }
        board.removablePairBlocks = pairs;
        board.AdjustLevel();
    }
    state.counters["pairs"] = static_cast<double>(board.removablePairBlocks.size());
}
BENCHMARK(BM_AdjustLevel)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
