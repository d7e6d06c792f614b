/*
 * Holds one board in play: the grid, the lists of cells still to be cleared or shuffled, the
 * numbered cells, the listed pairs, the selection and the hint. Path finding, counting and level
 * adjustment are left to free functions of the rules, which get the grid and lists from here. A
 * count reads clearable_ and the grid and refills pairs_, so removals must update both before a
 * recount. The questions about being stuck read pairs_ or reach_ as the last count left them, and
 * are only as fresh as that count.
 */
#include "rules/BoardState.h"

#include <algorithm>

#include "rules/FairDeal.h"

namespace velmora::rules {

namespace {

// Does nothing when the cell is not listed, which lets callers pass Grid::kNone or a cell that
// belongs to only some lists. The order of the rest is kept.
void RemoveFirst(std::vector<int>& list, int cell) {
    const auto found = std::find(list.begin(), list.end(), cell);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

void BoardState::Reset(int width, int height) {
    grid_ = Grid(width, height);
    clearable_.clear();
    shufflable_.clear();
    questions_.clear();
    numbers_.Clear();
    pairs_.clear();
    count_ = CountResult{};
    selection_.reset();
    hint_.reset();
    // The reach belongs to the cells of the last full count, which go with the lists.
    reach_.Clear();
}

std::int32_t BoardState::AddCell(int cell, std::int32_t value) {
    grid_[cell] = value;
    if (IsClearableValue(value)) {
        clearable_.push_back(cell);
    }
    if (IsShufflableValue(value)) {
        shufflable_.push_back(cell);
    }
    if (IsQuestionValue(value)) {
        // The question goes into the grid as its bare picture, 1007 as 7, and questions_ remembers
        // the cell until MarkQuestions hides it again.
        grid_[cell] = value % 100;
        questions_.push_back(cell);
    }
    numbers_.Add(cell, value);
    return grid_[cell];
}

void BoardState::SetUp(const Grid& dealt) {
    Reset(dealt.width(), dealt.height());
    for (int cell = 0; cell < static_cast<int>(dealt.CellCount()); ++cell) {
        AddCell(cell, dealt[cell]);
    }
    DropLoneNumbers();
}

std::vector<int> BoardState::DropLoneNumbers() {
    std::vector<int> lone = numbers_.DropLoneCells();
    // Only clearable_ needs the removal, as numbered cells are never shufflable.
    for (int cell : lone) {
        RemoveFirst(clearable_, cell);
        grid_[cell] = BLANK;
    }
    return lone;
}

void BoardState::MarkQuestions() {
    for (int cell : questions_) {
        // Adds 1000, so picture 7 becomes 1007, which PictureOf reads as 7 again. Each listed cell
        // must still hold its bare picture: a second call would make it 2007, and a cell cleared
        // in between would turn from blank into 1000.
        grid_[cell] += QUESTION_FROM - NORMAL_FROM;
    }
}

bool BoardState::FindPath(int a, int b, Turns& turns) const {
    return rules::FindPath(grid_, a, b, turns);
}

bool BoardState::Joined(const CellPair& pair) const {
    Turns turns;
    return FindPath(pair.first, pair.second, turns);
}

void BoardState::FullCount() {
    RecountInto(true);
}

void BoardState::QuickCount() {
    RecountInto(false);
}

void BoardState::RecountInto(bool full) {
    counted_.Clear();
    for (int cell : clearable_) {
        counted_.Add(cell, PictureOf(grid_[cell]), Waiting(cell));
    }
    if (full) {
        // Only the full count is given reach_; after a quick count it still describes the cells of
        // the last full one.
        rules::FullCount(grid_, counted_, reach_, scratch_, count_);
    } else {
        rules::QuickCount(grid_, counted_, scratch_, count_);
    }
    TakePairs();
}

void BoardState::TakePairs() {
    pairs_.clear();
    // The count names cells by their place in counted_, not on the grid: with counted cells 4, 9
    // and 12, the pair (0, 2) becomes cells 4 and 12. So counted_ must not change between a count
    // and this step.
    for (const auto& [a, b] : count_.pairs) {
        pairs_.emplace_back(counted_.cells[a], counted_.cells[b]);
    }
}

// Goes by the reach of the last full count but by the grid's present values, so cells blanked
// since then pass neither test.
bool BoardState::AnyPairPossible() const {
    const CountedCells& counted = reach_.counted();
    for (std::size_t from = 0; from < counted.size(); ++from) {
        const int cell = counted.cells[from];
        const bool activeNumber = IsNumberValue(grid_[cell]) && HasTurn(cell);
        for (std::size_t to : reach_.Reachable(from)) {
            const int reached = counted.cells[to];
            // Two shufflable cells are enough whatever they show, as an exchange can give them the
            // same picture. Numbers stay where they are, so a number whose turn has come must
            // reach its equal.
            if ((IsShufflableValue(grid_[cell]) && IsShufflableValue(grid_[reached])) ||
                (activeNumber && grid_[reached] == grid_[cell])) {
                return true;
            }
        }
    }
    return false;
}

// The adjustment starts from the pairs now listed, by their place among the cells counted
// afresh; each quick count after an exchange becomes the last count.
int BoardState::AdjustLevel(int difficulty, const std::function<void(int, int)>& exchanged,
                            const std::function<void()>& counted) {
    counted_.Clear();
    for (int cell : clearable_) {
        counted_.Add(cell, PictureOf(grid_[cell]), Waiting(cell));
    }
    CountResult start;
    auto positionOf = [this](int cell) {
        const auto found = std::find(counted_.cells.begin(), counted_.cells.end(), cell);
        return found == counted_.cells.end() ? Grid::kNone
                                             : static_cast<int>(found - counted_.cells.begin());
    };
    for (const auto& [a, b] : pairs_) {
        const int first = positionOf(a);
        const int second = positionOf(b);
        // A listed pair with a cell that is no longer clearable has no place among the counted
        // cells and is left out.
        if (first != Grid::kNone && second != Grid::kNone) {
            start.pairs.emplace_back(first, second);
        }
    }
    return rules::AdjustLevel(
        grid_, counted_, reach_, difficulty, start,
        [this, &counted](const CountResult& recount) {
            // The recount uses places in the counted_ filled above, so TakePairs can translate it
            // directly; pairs_ is up to date before the caller's function runs.
            count_ = recount;
            TakePairs();
            if (counted) {
                counted();
            }
        },
        exchanged);
}

void BoardState::RemoveFromLists(int a, int b) {
    RemoveFirst(clearable_, a);
    RemoveFirst(clearable_, b);
    RemoveFirst(shufflable_, a);
    RemoveFirst(shufflable_, b);
    numbers_.Remove(a, b);
}

void BoardState::Remove(int a, int b) {
    RemoveFromLists(a, b);
    for (int cell : {a, b}) {
        // Either cell may be Grid::kNone, which is no place in the grid. pairs_ still lists the
        // old pairs afterwards; Match recounts for that reason.
        if (cell != Grid::kNone) {
            grid_[cell] = BLANK;
        }
    }
}

void BoardState::Match(int a, int b) {
    Remove(a, b);
    selection_.reset();
    hint_.reset();
    QuickCount();
}

std::vector<int> BoardState::ClearIfOnlyUnpairable() {
    // Empty pairs_ means no pair only if a count followed the last change to the board.
    if (clearable_.empty() || !pairs_.empty() || !OnlyUnpairableLeft()) {
        return {};
    }
    return ClearAll();
}

std::vector<int> BoardState::ClearAll() {
    std::vector<int> cleared = std::move(clearable_);
    for (int cell : cleared) {
        grid_[cell] = BLANK;
    }
    // A vector that was moved from has no promised content, so it is emptied explicitly. Obstacles
    // stay on the grid, as they are never listed as clearable.
    clearable_.clear();
    shufflable_.clear();
    numbers_.Clear();
    pairs_.clear();
    return cleared;
}

CellPair BoardState::ForcedHint() const {
    return rules::ForcedHint(grid_, clearable_, [this](int cell) { return HasTurn(cell); });
}

BoardState::Touched BoardState::Touch(int cell) {
    using Kind = Touched::Kind;
    // The hint comes before the selection: touching either of its cells answers with the whole
    // hinted pair, even while another cell is selected.
    if (hint_ && (cell == hint_->first || cell == hint_->second)) {
        return {Kind::Hint, *hint_};
    }
    if (!selection_) {
        Select(cell);
        return {Kind::Selected, {cell, Grid::kNone}};
    }
    const int selected = selection_->first;
    // The selected cell touched again, or another picture, starts the selection anew.
    if (cell == selected || PictureOf(grid_[cell]) != PictureOf(ValueAt(selected))) {
        Select(cell);
        return {Kind::Moved, {selected, cell}};
    }
    // Equal pictures are all that is known here, such as 7 and a question 1007; no path between
    // the two cells has been looked for.
    selection_->second = cell;
    return {Kind::Connect, *selection_};
}

void BoardState::ForceHintIfStuck() {
    if (pairs_.empty()) {
        hint_ = ForcedHint();
    }
}

bool BoardState::ClearsWithoutRedeal() const {
    return rules::ClearsWithoutRedeal(grid_, clearable_, numbers_);
}

BoardState::Snapshot BoardState::TakeSnapshot() const {
    return {grid_.values(), clearable_, shufflable_, numbers_};
}

void BoardState::Restore(const Snapshot& snapshot) {
    // The smaller size bounds the loop, so a snapshot of another board size cannot index past
    // either end.
    const std::size_t cells = std::min(snapshot.values.size(), grid_.CellCount());
    for (std::size_t index = 0; index < cells; ++index) {
        // Only clearable values are written back: this revives removed cells and leaves alone
        // those that were blank or obstacles in the snapshot.
        if (IsClearableValue(snapshot.values[index])) {
            grid_[static_cast<int>(index)] = snapshot.values[index];
        }
    }
    // The lists must match the revived cells. Pairs, reach, selection and hint are not part of the
    // snapshot and stay as they were, so a count has to follow before pairs_ is relied on.
    clearable_ = snapshot.clearable;
    shufflable_ = snapshot.shufflable;
    numbers_ = snapshot.numbers;
}

}  // namespace velmora::rules
