/*
 * Keeps one play's grid together with the cell lists, number turns and listed pairs that must
 * agree with it. The constructor deals the pictures, fills the lists, runs level control and only
 * then turns the question cells into questions. From there Match removes pairs and ControlLevel
 * moves the pictures, and both end by rebuilding pairs_ from a fresh count. ForceHintIfStuck
 * relies on that list, so it belongs after ControlLevel.
 */
#include "debug/PlayBoard.h"

#include <algorithm>
#include <cmath>

#include "board/ShuffleTiming.h"
#include "platform/core/Random.h"
#include "rules/BlockType.h"
#include "rules/Deal.h"
#include "rules/LevelControl.h"
#include "rules/PathSearch.h"
#include "rules/StuckBoard.h"

namespace velmora {

namespace {

using rules::Grid;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Level control gives each of its steps a frame: the exchange, the full count, the adjustment.
// They are three awaits in the board's sequence, not a number it could hand over; the frame by
// frame comparison of the bot with the board holds the two together.
constexpr int kLevelControlFrames = 3;

// A cell that is not in the list is ignored, which lets Match pass cells that a list never held,
// or Grid::kNone. Erasing keeps the order of the rest, and the random picks by position depend on
// that order.
void Remove(std::vector<int>& list, int cell) {
    const auto found = std::find(list.begin(), list.end(), cell);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

int DealFrames(std::size_t shufflable) {
    const int turnsAfterTheFirst = std::max(0, static_cast<int>(shufflable) - 1);
    const auto settleFrames = static_cast<int>(std::lround(kShuffleSettleSeconds / kFrameSeconds));
    return kLevelControlFrames + turnsAfterTheFirst + settleFrames;
}

PlayBoard::PlayBoard(const Stage& stage) : difficulty_(stage.Difficulty) {
    rules::ShapeList shapes = rules::OrderedShapeList();
    Random random;
    rules::MixShapeList(shapes, [&random](int from, int to) { return random.Range(from, to); });
    grid_ = Grid::AroundMap(stage.MapConverted, stage.X, stage.Y,
                            {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight});
    rules::DealPictures(grid_, shapes);
    // Going up through the grid indices fixes the order of the lists, and with it which cells a
    // given random draw exchanges.
    for (int cell = 0; cell < static_cast<int>(grid_.CellCount()); ++cell) {
        AddToLists(cell);
    }
    // Lone numbers go before level control, so that its counts never include them.
    DropLoneNumbers();
    ControlLevel();
    // Question cells hold their plain picture while the board is dealt.
    for (int cell : questionCells_) {
        grid_[cell] += QUESTION_FROM - NORMAL_FROM;
    }
}

std::int32_t PlayBoard::ValueAt(int cell) const {
    return cell == Grid::kNone ? BLANK : grid_[cell];
}

bool PlayBoard::Touchable(int cell) const {
    return cell != Grid::kNone && IsTouchableValue(grid_[cell], Active(cell));
}

bool PlayBoard::Joined(const CellPair& pair) const {
    // FindPath needs somewhere to put the turns of the path; only its yes or no matters here.
    rules::Turns turns;
    return rules::FindPath(grid_, pair.first, pair.second, turns);
}

bool PlayBoard::AnyPairPossible() const {
    // reach_ is handed only to the steps of ControlLevel and Match leaves it alone, so the
    // reachability is that of the last level control, while the values are read from the grid as
    // it is now.
    const rules::CountedCells& counted = reach_.counted();
    for (std::size_t from = 0; from < counted.size(); ++from) {
        const int cell = counted.cells[from];
        const bool activeNumber = IsNumberValue(grid_[cell]) && Active(cell);
        for (std::size_t to : reach_.Reachable(from)) {
            const int reached = counted.cells[to];
            // Two shufflable cells count even with different pictures, since a shuffle could give
            // them the same one. Numbers do not move, so a numbered cell needs its turn and an
            // equal value at the other end.
            if ((IsShufflableValue(grid_[cell]) && IsShufflableValue(grid_[reached])) ||
                (activeNumber && grid_[reached] == grid_[cell])) {
                return true;
            }
        }
    }
    return false;
}

void PlayBoard::Match(const CellPair& pair) {
    Remove(clearable_, pair.first);
    Remove(clearable_, pair.second);
    Remove(shufflable_, pair.first);
    Remove(shufflable_, pair.second);
    // The turns must be updated before the count below, because Counted asks Active which numbers
    // are still waiting.
    numberTurns_.Remove(pair.first, pair.second);
    for (int cell : {pair.first, pair.second}) {
        if (cell != Grid::kNone) {
            grid_[cell] = BLANK;
        }
    }
    hint_.reset();
    // counted_ is assigned while the argument is evaluated, before PairsOf runs, so the positions
    // in the result refer to the new list.
    pairs_ = PairsOf(rules::QuickCount(grid_, counted_ = Counted()));
    ClearIfUnpairable();
}

void PlayBoard::ControlLevel() {
    Random random;
    // Only the values in the grid change places; shufflable_ keeps its cells and their order.
    rules::PermuteValues(
        static_cast<int>(shufflable_.size()),
        [&random](int from, int to) { return random.Range(from, to); },
        [this](int i, int j) {
            std::swap(grid_[shufflable_[static_cast<std::size_t>(i)]],
                      grid_[shufflable_[static_cast<std::size_t>(j)]]);
        });
    // Taken after the permutation, since the counted cells are built from the values now in the
    // grid.
    counted_ = Counted();
    rules::CountResult count = rules::FullCount(grid_, counted_, reach_);
    rules::AdjustLevel(grid_, counted_, reach_, difficulty_, count, nullptr);
    pairs_ = PairsOf(count);
}

void PlayBoard::ForceHintIfStuck() {
    if (pairs_.empty()) {
        hint_ = rules::ForcedHint(grid_, clearable_, [this](int cell) { return Active(cell); });
    }
}

void PlayBoard::AddToLists(int cell) {
    std::int32_t& value = grid_[cell];
    if (IsClearableValue(value)) {
        clearable_.push_back(cell);
    }
    if (IsShufflableValue(value)) {
        shufflable_.push_back(cell);
    }
    if (IsQuestionValue(value)) {
        // value refers to the grid cell, so this changes the grid itself. The two checks above
        // must see the question value first, while numberTurns_ below gets the reduced one.
        value %= 100;
        questionCells_.push_back(cell);
    }
    numberTurns_.Add(cell, value);
}

// A numbered cell without a partner could never go, so the board leaves it out.
void PlayBoard::DropLoneNumbers() {
    for (int cell : numberTurns_.DropLoneCells()) {
        Remove(clearable_, cell);
        grid_[cell] = BLANK;
    }
}

// Cells left of which no two share a picture can never go: the board clears them.
void PlayBoard::ClearIfUnpairable() {
    // Cells that do share a picture but have no path between them stay, because a new deal can
    // still bring them together.
    if (clearable_.empty() || !pairs_.empty() || !rules::NoneCanPair(grid_, clearable_)) {
        return;
    }
    for (int cell : clearable_) {
        grid_[cell] = BLANK;
    }
    clearable_.clear();
    shufflable_.clear();
    numberTurns_.Clear();
}

rules::CountedCells PlayBoard::Counted() const {
    return rules::CountedCellsOf(grid_, clearable_, [this](int cell) {
        return IsNumberValue(grid_[cell]) && !Active(cell);
    });
}

std::vector<CellPair> PlayBoard::PairsOf(const rules::CountResult& count) const {
    std::vector<CellPair> pairs;
    for (const auto& [a, b] : count.pairs) {
        // A count names cells by their position in counted_: if cells[2] is 37, a 2 in the pair
        // becomes grid index 37. counted_ must therefore be the list that was counted.
        pairs.emplace_back(counted_.cells[a], counted_.cells[b]);
    }
    return pairs;
}

}  // namespace velmora
