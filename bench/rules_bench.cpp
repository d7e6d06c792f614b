#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "rules/Deal.h"
#include "rules/LevelControl.h"
#include "rules/PairCount.h"
#include "rules/PathSearch.h"
#include "rules/Reach.h"

namespace velmora {
namespace {

using rules::Grid;

// A map of width by height filled with dealt pictures (open on every side unless walled), then
// shuffled the way a stage's level control does, always with the same seed.
struct BenchBoard {
    Grid grid;
    rules::CountedCells counted;

    explicit BenchBoard(int side) : BenchBoard(side, side, {false, false, false, false}) {}
    BenchBoard(int width, int height, rules::Walls walls) {
        const std::vector<std::vector<std::int32_t>> map(
            static_cast<std::size_t>(width),
            std::vector<std::int32_t>(static_cast<std::size_t>(height), 1));
        grid = Grid::AroundMap(map, width, height, walls);
        rules::ShapeList shapes = rules::OrderedShapeList();
        std::mt19937 random(42);
        std::shuffle(shapes.begin(), shapes.end(), random);
        rules::DealPictures(grid, shapes);
        Recount();
        rules::PermuteValues(
            static_cast<int>(counted.size()),
            [&random](int from, int to) {
                return std::uniform_int_distribution<int>(from, to - 1)(random);
            },
            [this](int i, int j) {
                std::swap(grid[counted.cells[static_cast<std::size_t>(i)]],
                          grid[counted.cells[static_cast<std::size_t>(j)]]);
            });
        Recount();
    }

    void Recount() {
        std::vector<int> cells;
        for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
            if (grid[cell] != 0) {
                cells.push_back(cell);
            }
        }
        counted = rules::CountedCellsOf(grid, cells, [](int) { return false; });
    }

    // Takes out the last removable pair, as play would, until `left` cells remain; when none is
    // removable, the first two cells of one picture go, as a re-deal would let them.
    void PlayDownTo(std::size_t left) {
        while (counted.size() > left) {
            const rules::CountResult count = rules::QuickCount(grid, counted);
            auto pair = count.pairs.empty() ? FirstTwoAlike() : count.pairs.back();
            grid[counted.cells[pair.first]] = 0;
            grid[counted.cells[pair.second]] = 0;
            Recount();
        }
    }

    std::pair<std::size_t, std::size_t> FirstTwoAlike() const {
        for (std::size_t i = 0; i < counted.size(); ++i) {
            for (std::size_t j = i + 1; j < counted.size(); ++j) {
                if (counted.pictures[i] == counted.pictures[j]) {
                    return {i, j};
                }
            }
        }
        return {0, 1};
    }
};

BenchBoard Board(int side, std::size_t left) {
    BenchBoard board(side);
    board.PlayDownTo(left);
    return board;
}

// The boards the counts are measured on: 12 x 12 with 100 cells, 20 x 20 with 324, and the
// 12 x 12 one played down to 56 cells.
const BenchBoard& BoardFor(int which) {
    static const std::array<BenchBoard, 3> boards{Board(10, 100), Board(18, 324), Board(10, 56)};
    return boards[static_cast<std::size_t>(which)];
}

// The benchmark's own reference for the full count: reachability by shared legs, written
// plainly. From each cell it sweeps the straight runs once, then the runs that turn off every
// cell of those, then once more; each cell where a run stops is reached. Pairs are then taken
// greedily in list order.
class SharedLegCount {
  public:
    rules::PairList Count(const Grid& grid, const rules::CountedCells& counted) {
        const std::size_t n = counted.size();
        position_.assign(grid.CellCount(), -1);
        for (std::size_t p = 0; p < n; ++p) {
            position_[static_cast<std::size_t>(counted.cells[p])] = static_cast<int>(p);
        }
        reach_.assign(n * n, 0);
        seen_.assign(grid.CellCount(), 0);
        for (std::size_t p = 0; p < n; ++p) {
            Sweep(grid, counted.cells[p], &reach_[p * n]);
        }
        rules::PairList pairs;
        std::vector<std::uint8_t> paired(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n && !paired[i]; ++j) {
                if (i != j && !paired[j] && reach_[i * n + j] &&
                    counted.pictures[i] == counted.pictures[j]) {
                    pairs.emplace_back(i, j);
                    paired[i] = paired[j] = 1;
                }
            }
        }
        return pairs;
    }

  private:
    void Sweep(const Grid& grid, int start, std::uint8_t* row) {
        static constexpr std::array<std::pair<int, int>, 4> kSteps{
            {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        ++stamp_;
        frontier_.assign(1, start);
        for (int leg = 0; leg < 3; ++leg) {
            next_.clear();
            for (int from : frontier_) {
                for (const auto& [dx, dy] : kSteps) {
                    int x = grid.XOf(from) + dx;
                    int y = grid.YOf(from) + dy;
                    for (; grid.IsEmpty(x, y); x += dx, y += dy) {
                        const int cell = grid.IndexOf(x, y);
                        if (seen_[static_cast<std::size_t>(cell)] != stamp_) {
                            seen_[static_cast<std::size_t>(cell)] = stamp_;
                            next_.push_back(cell);
                        }
                    }
                    if (grid.Inside(x, y)) {
                        const int reached = position_[static_cast<std::size_t>(grid.IndexOf(x, y))];
                        if (reached >= 0 && grid.IndexOf(x, y) != start) {
                            row[reached] = 1;
                        }
                    }
                }
            }
            frontier_.swap(next_);
        }
    }

    std::vector<int> position_;
    std::vector<std::uint8_t> reach_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
    std::vector<int> frontier_;
    std::vector<int> next_;
};

void Describe(benchmark::State& state, const BenchBoard& board, std::size_t pairs) {
    state.counters["grid"] = board.grid.width();
    state.counters["cells"] = static_cast<double>(board.counted.size());
    state.counters["pairs"] = static_cast<double>(pairs);
}

void BM_FullCount(benchmark::State& state) {
    const BenchBoard& board = BoardFor(static_cast<int>(state.range(0)));
    rules::Reach reach;
    SharedLegCount reference;
    if (rules::FullCount(board.grid, board.counted, reach).pairs !=
        reference.Count(board.grid, board.counted)) {
        state.SkipWithError("the full count and the reference list different pairs");
        return;
    }
    // Buffers kept between counts, as the board keeps them.
    rules::CountScratch scratch;
    rules::CountResult result;
    for (auto _ : state) {
        rules::FullCount(board.grid, board.counted, reach, scratch, result);
    }
    Describe(state, board, result.pairs.size());
    state.counters["bytes"] = static_cast<double>(reach.Bytes());
}

void BM_SharedLegReference(benchmark::State& state) {
    const BenchBoard& board = BoardFor(static_cast<int>(state.range(0)));
    SharedLegCount reference;
    std::size_t pairs = 0;
    for (auto _ : state) {
        pairs = reference.Count(board.grid, board.counted).size();
    }
    Describe(state, board, pairs);
}

// The full count as one path search per ordered pair, the way the rules state it.
void BM_SearchEveryPair(benchmark::State& state) {
    const BenchBoard& board = BoardFor(static_cast<int>(state.range(0)));
    const std::vector<int>& cells = board.counted.cells;
    int joined = 0;
    for (auto _ : state) {
        joined = 0;
        for (int a : cells) {
            for (int b : cells) {
                rules::Turns turns;
                joined += a != b && rules::FindPath(board.grid, a, b, turns) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(joined);
    }
    Describe(state, board, 0);
    state.counters["joined"] = joined;
}

void BM_QuickCount(benchmark::State& state) {
    const BenchBoard& board = BoardFor(static_cast<int>(state.range(0)));
    rules::CountScratch scratch;
    rules::CountResult result;
    for (auto _ : state) {
        rules::QuickCount(board.grid, board.counted, scratch, result);
    }
    Describe(state, board, result.pairs.size());
}

BENCHMARK(BM_FullCount)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SharedLegReference)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchEveryPair)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickCount)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Single searches on the largest board: neighbours, a two-turn path round the open border of a
// 10 x 2 map, and two cells no path joins.
void BM_FindPath(benchmark::State& state) {
    const BenchBoard& largest = BoardFor(0);
    const Grid border = Grid::AroundMap({{1, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {9001, 9001},
                                         {1, 9001}},
                                        10, 2, {false, false, false, false});
    const int which = static_cast<int>(state.range(0));
    const Grid& grid = which == 1 ? border : largest.grid;
    const int start = which == 0   ? grid.IndexOf(5, 5)
                      : which == 1 ? grid.IndexOf(1, 1)
                                   : grid.IndexOf(3, 3);
    const int end = which == 0   ? grid.IndexOf(6, 5)
                    : which == 1 ? grid.IndexOf(10, 1)
                                 : grid.IndexOf(8, 8);
    rules::Turns turns;
    bool joined = false;
    for (auto _ : state) {
        joined = rules::FindPath(grid, start, end, turns);
        benchmark::DoNotOptimize(joined);
    }
    state.counters["joined"] = joined;
    state.counters["turns"] = turns.count;
}
BENCHMARK(BM_FindPath)->DenseRange(0, 2);

// The level adjustment after a full count on the largest board, for difficulty d, from the
// same dealt pictures each run.
void BM_AdjustLevel(benchmark::State& state) {
    const BenchBoard& board = BoardFor(0);
    rules::Reach reach;
    const rules::CountResult dealt = rules::FullCount(board.grid, board.counted, reach);
    int exchanges = 0;
    for (auto _ : state) {
        Grid grid = board.grid;
        rules::CountedCells counted = board.counted;
        rules::CountResult count = dealt;
        exchanges = rules::AdjustLevel(grid, counted, reach, static_cast<int>(state.range(0)),
                                       count, nullptr);
    }
    state.counters["exchanges"] = exchanges;
}
BENCHMARK(BM_AdjustLevel)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// A full count on the largest stage the loader takes: a map of 10 x 13 pictures open on every
// side, so a grid of 12 x 15 cells with its empty border, the most the board shows; and on a
// 100 x 100 map, to show how the memory grows.
void BM_FullCount_Large(benchmark::State& state) {
    static const BenchBoard largest(10, 13, {false, false, false, false});
    static const BenchBoard huge(100);
    const BenchBoard& board = state.range(0) == 0 ? largest : huge;
    rules::Reach reach;
    rules::CountScratch scratch;
    rules::CountResult result;
    for (auto _ : state) {
        rules::FullCount(board.grid, board.counted, reach, scratch, result);
    }
    Describe(state, board, result.pairs.size());
    state.counters["rows"] = board.grid.height();
    state.counters["bytes"] = static_cast<double>(reach.Bytes());
}
BENCHMARK(BM_FullCount_Large)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCount_Large)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velmora
