#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "rules/GridRows.h"
#include "rules/StuckBoard.h"

namespace velmora::testing {
namespace {

using rules::Grid;
using Point = std::pair<int, int>;
using PointPair = std::pair<Point, Point>;

constexpr Point kNoPoint{-1, -1};

Point PointOf(const Grid& grid, int cell) {
    return cell == Grid::kNone ? kNoPoint : Point{grid.XOf(cell), grid.YOf(cell)};
}

// The cells a board lists as still to be removed: the given points in their order, or else every
// picture and numbered cell in reading order.
std::vector<int> CellsLeft(const Grid& grid, const std::optional<std::vector<Point>>& listed) {
    std::vector<int> cells;
    if (listed) {
        for (const auto& [x, y] : *listed) {
            cells.push_back(grid.IndexOf(x, y));
        }
        return cells;
    }
    for (int cell = 0; cell < static_cast<int>(grid.CellCount()); ++cell) {
        if (IsClearableValue(grid[cell])) {
            cells.push_back(cell);
        }
    }
    return cells;
}

struct UnpairableCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    std::optional<std::vector<Point>> listed;
    bool unpairable;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const UnpairableCase& c, std::ostream* out) {
    *out << c.name;
}

class RulesUnpairableTest : public ::testing::TestWithParam<UnpairableCase> {};

TEST_P(RulesUnpairableTest, CellsOfWhichNoTwoShareAPictureCanNeverPair) {
    const UnpairableCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    EXPECT_EQ(rules::NoneCanPair(grid, CellsLeft(grid, c.listed)), c.unpairable);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RulesUnpairableTest,
    ::testing::Values(
        UnpairableCase{"NoCells", {{9001, 0}}, std::nullopt, true},
        UnpairableCase{"OneCell", {{0, 7, 9001}}, std::nullopt, true},
        UnpairableCase{"DifferentPictures", {{1, 2}, {9001, 3}}, std::nullopt, true},
        // Cells without a partner come first; the pair further on still counts.
        UnpairableCase{"APairBehindLoneCells", {{1, 2, 3, 2}}, std::nullopt, false},
        UnpairableCase{"AQuestionCellAndItsPicture", {{1003, 9001, 3}}, std::nullopt, false},
        UnpairableCase{"QuestionCellsOfTwoPictures", {{1003, 1004}}, std::nullopt, true},
        UnpairableCase{"TwoNumbers", {{5301, 5302}}, std::nullopt, true},
        UnpairableCase{"TwoCellsOfANumber", {{5302, 1, 5302}}, std::nullopt, false},
        // A cell the board no longer lists is no partner, whatever the grid still holds.
        UnpairableCase{
            "OnlyListedCellsCount", {{1, 2, 1}}, std::vector<Point>{{0, 0}, {1, 0}}, true}),
    [](const ::testing::TestParamInfo<UnpairableCase>& info) { return info.param.name; });

struct HintCase {
    std::string name;
    std::vector<std::vector<int>> rows;
    std::vector<Point> withTurn;  // numbered cells whose turn has come
    std::optional<std::vector<Point>> listed;
    PointPair hint;
};

void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class RulesForcedHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(RulesForcedHintTest, FirstTouchableCellAndItsFirstPartner) {
    const HintCase& c = GetParam();
    const Grid grid = GridFromRows(c.rows);
    const auto [a, b] = rules::ForcedHint(grid, CellsLeft(grid, c.listed), [&](int cell) {
        return std::find(c.withTurn.begin(), c.withTurn.end(), PointOf(grid, cell)) !=
               c.withTurn.end();
    });
    EXPECT_EQ(PointPair(PointOf(grid, a), PointOf(grid, b)), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RulesForcedHintTest,
    ::testing::Values(
        HintCase{"FirstCellAndItsFirstPartner",
                 {{2, 1, 9001}, {1, 2, 2}},
                 {},
                 std::nullopt,
                 {{0, 0}, {1, 1}}},
        HintCase{
            "AWaitingNumberIsPassedOver", {{5302, 1, 5302, 1}}, {}, std::nullopt, {{1, 0}, {3, 0}}},
        HintCase{"ANumberWhoseTurnHasCome",
                 {{5301, 1, 1, 5301}},
                 {{0, 0}, {3, 0}},
                 std::nullopt,
                 {{0, 0}, {3, 0}}},
        HintCase{"AQuestionCellFindsItsPicture",
                 {{1004, 2, 9001, 4}},
                 {},
                 std::nullopt,
                 {{0, 0}, {3, 0}}},
        // The hint goes out without a partner: one touch takes the lone cell off.
        HintCase{"ALoneCellHasNoPartner",
                 {{5301, 9001, 1, 2}},
                 {{0, 0}},
                 std::nullopt,
                 {{0, 0}, kNoPoint}},
        HintCase{"NothingToTouch", {{5302, 9001, 5302}}, {}, std::nullopt, {kNoPoint, kNoPoint}},
        // The board's list order decides, not where the cells stand.
        HintCase{"ListOrderBeforeGridOrder",
                 {{1, 2, 1, 2}},
                 {},
                 std::vector<Point>{{3, 0}, {0, 0}, {1, 0}, {2, 0}},
                 {{3, 0}, {1, 0}}}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::testing
