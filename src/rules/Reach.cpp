#include "rules/Reach.h"

#include <array>

namespace velmora::rules {

void CountedCells::Add(int cell, std::int32_t value, bool isWaiting) {
    cells.push_back(cell);
    pictures.push_back(value);
    waiting.push_back(isWaiting ? 1 : 0);
}

void CountedCells::Clear() {
    cells.clear();
    pictures.clear();
    waiting.clear();
}

namespace {

// The maximal runs of empty cells along each row and each column. Every leg of a path lies in
// one run, and a leg can stop on the occupied cell at either end of its run, so the searches
// from one cell share all their legs: a cell reaches the ends of every run that three legs can
// get into.
class Runs {
  public:
    struct Run {
        int first = 0;
        int length = 0;
        int before = Grid::kNone;  // the occupied cell at each end, kNone at the grid edge
        int after = Grid::kNone;
    };

    explicit Runs(const Grid& grid) : grid_(grid) {
        const std::size_t cells = grid.CellCount();
        rowRunOf_.assign(cells, Grid::kNone);
        columnRunOf_.assign(cells, Grid::kNone);
        for (int y = 0; y < grid.height(); ++y) {
            Collect(grid.IndexOf(0, y), 1, grid.width(), rowRuns_, rowRunOf_);
        }
        for (int x = 0; x < grid.width(); ++x) {
            Collect(grid.IndexOf(x, 0), grid.width(), grid.height(), columnRuns_, columnRunOf_);
        }
    }

    const Grid& grid() const { return grid_; }
    int RowRunOf(int cell) const { return rowRunOf_[static_cast<std::size_t>(cell)]; }
    int ColumnRunOf(int cell) const { return columnRunOf_[static_cast<std::size_t>(cell)]; }
    const Run& RowRun(int run) const { return rowRuns_[static_cast<std::size_t>(run)]; }
    const Run& ColumnRun(int run) const { return columnRuns_[static_cast<std::size_t>(run)]; }
    std::size_t RowRunCount() const { return rowRuns_.size(); }
    std::size_t ColumnRunCount() const { return columnRuns_.size(); }

  private:
    // One line of cells from `first`, `stride` apart.
    void Collect(int first, int stride, int length, std::vector<Run>& runs,
                 std::vector<int>& runOf) {
        int previous = Grid::kNone;
        for (int i = 0; i < length; ++i) {
            const int cell = first + i * stride;
            if (grid_[cell] != 0) {
                previous = cell;
                continue;
            }
            if (i == 0 || grid_[cell - stride] != 0) {
                runs.push_back({cell, 0, previous, Grid::kNone});
            }
            Run& run = runs.back();
            ++run.length;
            runOf[static_cast<std::size_t>(cell)] = static_cast<int>(runs.size() - 1);
            run.after = i + 1 < length && grid_[cell + stride] != 0 ? cell + stride : Grid::kNone;
        }
    }

    const Grid& grid_;
    std::vector<Run> rowRuns_;
    std::vector<Run> columnRuns_;
    std::vector<int> rowRunOf_;
    std::vector<int> columnRunOf_;
};

// The runs three legs from one cell get into, leg by leg; each run is taken once, at the first
// leg that reaches it, and its two ends are reached.
class Sweep {
  public:
    Sweep(const Runs& runs, const std::vector<int>& positions)
        : runs_(runs),
          positions_(positions),
          rowSeen_(runs.RowRunCount(), 0),
          columnSeen_(runs.ColumnRunCount(), 0) {}

    void From(int start, std::uint64_t* row) {
        ++stamp_;
        start_ = start;
        row_ = row;
        rows_[0].clear();
        columns_[0].clear();
        rows_[1].clear();
        columns_[1].clear();
        const Grid& grid = runs_.grid();
        const int x = grid.XOf(start);
        const int y = grid.YOf(start);
        FirstLeg(x - 1, y, true);
        FirstLeg(x + 1, y, true);
        FirstLeg(x, y - 1, false);
        FirstLeg(x, y + 1, false);
        // Second leg: across every cell of a first leg; third leg: across every second leg.
        for (int leg = 0; leg < 2; ++leg) {
            std::vector<int>* nextRows = leg == 0 ? &rows_[1] : nullptr;
            std::vector<int>* nextColumns = leg == 0 ? &columns_[1] : nullptr;
            for (int run : rows_[leg]) {
                const Runs::Run& r = runs_.RowRun(run);
                for (int i = 0, cell = r.first; i < r.length; ++i, ++cell) {
                    TakeColumn(runs_.ColumnRunOf(cell), nextColumns);
                }
            }
            const int width = grid.width();
            for (int run : columns_[leg]) {
                const Runs::Run& r = runs_.ColumnRun(run);
                for (int i = 0, cell = r.first; i < r.length; ++i, cell += width) {
                    TakeRow(runs_.RowRunOf(cell), nextRows);
                }
            }
        }
    }

  private:
    void FirstLeg(int x, int y, bool horizontal) {
        const Grid& grid = runs_.grid();
        if (!grid.Inside(x, y)) {
            return;
        }
        const int cell = grid.IndexOf(x, y);
        if (grid[cell] != 0) {
            Reached(cell);
        } else if (horizontal) {
            TakeRow(runs_.RowRunOf(cell), &rows_[0]);
        } else {
            TakeColumn(runs_.ColumnRunOf(cell), &columns_[0]);
        }
    }

    void TakeRow(int run, std::vector<int>* taken) {
        Take(runs_.RowRun(run), rowSeen_[static_cast<std::size_t>(run)], run, taken);
    }
    void TakeColumn(int run, std::vector<int>* taken) {
        Take(runs_.ColumnRun(run), columnSeen_[static_cast<std::size_t>(run)], run, taken);
    }

    // A run is taken once per sweep; `taken` collects the runs the next leg turns off.
    void Take(const Runs::Run& r, std::uint32_t& seen, int run, std::vector<int>* taken) {
        if (seen == stamp_) {
            return;
        }
        seen = stamp_;
        Reached(r.before);
        Reached(r.after);
        if (taken) {
            taken->push_back(run);
        }
    }

    void Reached(int cell) {
        if (cell == Grid::kNone || cell == start_) {
            return;
        }
        const int position = positions_[static_cast<std::size_t>(cell)];
        if (position != Grid::kNone) {
            row_[position / 64] |= std::uint64_t{1} << (position % 64);
        }
    }

    const Runs& runs_;
    const std::vector<int>& positions_;
    std::vector<std::uint32_t> rowSeen_;
    std::vector<std::uint32_t> columnSeen_;
    std::uint32_t stamp_ = 0;
    int start_ = Grid::kNone;
    std::uint64_t* row_ = nullptr;
    std::array<std::vector<int>, 2> rows_;
    std::array<std::vector<int>, 2> columns_;
};

}  // namespace

void Reach::Compute(const Grid& grid, const CountedCells& counted) {
    counted_ = counted;
    positions_.assign(grid.CellCount(), Grid::kNone);
    for (std::size_t p = 0; p < counted.size(); ++p) {
        positions_[static_cast<std::size_t>(counted.cells[p])] = static_cast<int>(p);
    }
    const std::size_t n = counted.size();
    wordsPerRow_ = (n + 63) / 64;
    bits_.assign(n * wordsPerRow_, 0);
    const Runs runs(grid);
    Sweep sweep(runs, positions_);
    for (std::size_t p = 0; p < n; ++p) {
        sweep.From(counted.cells[p], bits_.data() + p * wordsPerRow_);
    }
}

void Reach::Clear() {
    counted_ = {};
    positions_.clear();
    wordsPerRow_ = 0;
    bits_.clear();
}

int Reach::PositionOf(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < positions_.size()
               ? positions_[static_cast<std::size_t>(cell)]
               : Grid::kNone;
}

std::vector<std::size_t> Reach::Listed(std::size_t from, bool joined) const {
    std::vector<std::size_t> listed;
    for (std::size_t to = 0; to < counted_.size(); ++to) {
        if (to != from && !counted_.waiting[to] && Joins(from, to) == joined) {
            listed.push_back(to);
        }
    }
    return listed;
}

std::size_t Reach::Bytes() const {
    return bits_.capacity() * sizeof(std::uint64_t) + positions_.capacity() * sizeof(int) +
           counted_.cells.capacity() * sizeof(int) +
           counted_.pictures.capacity() * sizeof(std::int32_t) + counted_.waiting.capacity();
}

}  // namespace velmora::rules
