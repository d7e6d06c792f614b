#include "clearing.h"

#include <array>
#include <vector>

namespace mapgen {

namespace {

constexpr int kBlank = 0;
constexpr int kPicture = 1;
constexpr int kObstacle = -1;
constexpr int kNumberBase = 100;  // a numbered cell holds kNumberBase + its number

struct Point {
    int x = 0;
    int y = 0;
};

constexpr std::array<Point, 4> kSteps = {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}};

class ClearingBoard {
  public:
    explicit ClearingBoard(const StageRecipe& stage) {
        const Walls& w = stage.walls;
        const int ox = w.left ? 0 : 1;
        const int oy = w.top ? 0 : 1;
        width_ = stage.Width() + ox + (w.right ? 0 : 1);
        height_ = stage.Height() + oy + (w.bottom ? 0 : 1);
        cells_.assign(static_cast<std::size_t>(width_ * height_), kBlank);
        for (int y = 0; y < stage.Height(); ++y) {
            for (int x = 0; x < stage.Width(); ++x) {
                At({x + ox, y + oy}) = CellValue(stage.rows[y][x]);
            }
        }
    }

    bool ClearAll() {
        while (Remaining() > 0) {
            if (!RemoveLowestNumberPair() && !RemoveAnyPicturePair()) {
                return false;
            }
        }
        return true;
    }

    int Remaining() const {
        int left = 0;
        for (const int v : cells_) {
            left += v == kPicture || v > kNumberBase;
        }
        return left;
    }

  private:
    static int CellValue(char c) {
        const ShapeCell cell = ReadShapeCell(c).value_or(ShapeCell{});
        switch (cell.kind) {
            case CellKind::Picture:
            case CellKind::Question:
                return kPicture;
            case CellKind::Number:
                return kNumberBase + cell.number;
            case CellKind::Obstacle:
                return kObstacle;
            case CellKind::Empty:
                break;
        }
        return kBlank;
    }

    bool Inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    int& At(Point p) { return cells_[static_cast<std::size_t>(p.y * width_ + p.x)]; }
    int At(Point p) const { return cells_[static_cast<std::size_t>(p.y * width_ + p.x)]; }

    // Every occupied cell that a path of at most three legs through blank cells joins to `from`.
    std::vector<Point> Reachable(Point from) const {
        std::vector<bool> visited(cells_.size(), false);
        std::vector<bool> hit(cells_.size(), false);
        std::vector<Point> frontier = {from};
        std::vector<Point> targets;
        for (int leg = 0; leg < 3; ++leg) {
            std::vector<Point> next;
            for (const Point start : frontier) {
                for (const Point step : kSteps) {
                    Point p{start.x + step.x, start.y + step.y};
                    for (; Inside(p) && At(p) == kBlank; p = {p.x + step.x, p.y + step.y}) {
                        const auto i = static_cast<std::size_t>(p.y * width_ + p.x);
                        if (!visited[i]) {
                            visited[i] = true;
                            next.push_back(p);
                        }
                    }
                    const bool joined = Inside(p) && (p.x != from.x || p.y != from.y);
                    const auto end = static_cast<std::size_t>(p.y * width_ + p.x);
                    if (joined && !hit[end]) {
                        hit[end] = true;
                        targets.push_back(p);
                    }
                }
            }
            frontier = std::move(next);
        }
        return targets;
    }

    std::vector<Point> CellsHolding(int value) const {
        std::vector<Point> found;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At({x, y}) == value) {
                    found.push_back({x, y});
                }
            }
        }
        return found;
    }

    bool RemoveIfJoined(Point a, int partnerValue) {
        for (const Point b : Reachable(a)) {
            if (At(b) == partnerValue) {
                At(a) = kBlank;
                At(b) = kBlank;
                return true;
            }
        }
        return false;
    }

    bool RemoveLowestNumberPair() {
        for (int number = 1; number <= 10; ++number) {
            const std::vector<Point> pair = CellsHolding(kNumberBase + number);
            if (!pair.empty()) {
                return RemoveIfJoined(pair.front(), kNumberBase + number);
            }
        }
        return false;
    }

    bool RemoveAnyPicturePair() {
        for (const Point a : CellsHolding(kPicture)) {
            if (RemoveIfJoined(a, kPicture)) {
                return true;
            }
        }
        return false;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<int> cells_;
};

}  // namespace

std::optional<std::string> FindClearingProblem(const StageRecipe& stage) {
    ClearingBoard board(stage);
    if (board.ClearAll()) {
        return std::nullopt;
    }
    return std::to_string(board.Remaining()) +
           " cells stay stuck even with the pictures dealt in the player's favour; open a path "
           "to them";
}

}  // namespace mapgen
