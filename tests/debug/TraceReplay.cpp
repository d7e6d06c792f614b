/*
 * Replays a recorded game event by event on a grid of its own and checks each event against the
 * rules of the game. Deals, permutations and adjustments replace the grid, matches empty cells in
 * it, and counts, refusals and hints are judged against what it holds at that point. Paths are
 * found by a separate search here, so the recorded pairs and way points are tested independently.
 * A broken rule is added to a list of problems and the replay goes on, so one run can report
 * several. The events must come in recorded order, since nearly every check depends on the grid,
 * the last count or the flags left by earlier ones.
 */
#include "debug/TraceReplay.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

namespace velmora::testing {

namespace {

using json = nlohmann::ordered_json;

constexpr int kQuestionFrom = 1001;
constexpr int kQuestionTo = 2000;
constexpr int kQuestionOffset = 1000;
constexpr int kNumberFrom = 5301;
constexpr int kNumberTo = 5310;
// Two turns allow a path of at most three straight legs.
constexpr int kMaxTurns = 2;

bool IsQuestion(int value) {
    return value >= kQuestionFrom && value <= kQuestionTo;
}
bool IsNumber(int value) {
    return value >= kNumberFrom && value <= kNumberTo;
}
bool IsObstacle(int value) {
    return value == 9001 || value == 9002;
}
bool IsPicture(int value) {
    return (value >= 1 && value <= 1000) || IsQuestion(value);
}
// Whatever is neither blank nor an obstacle has to go before a stage counts as cleared, numbered
// cells included.
bool IsToBeRemoved(int value) {
    return value != 0 && !IsObstacle(value);
}
// Lets a question cell pair with the picture it hides: 1012 becomes 12 and matches a plain 12.
int PictureOf(int value) {
    return IsQuestion(value) ? value % 100 : value;
}

std::string Text(const json& value) {
    return value.dump();
}

}  // namespace

// Handlers read their fields with at(), so a missing field throws and ends the replay instead of
// being listed as a problem.
void TraceReplay::Play(const std::vector<json>& events) {
    std::uint64_t lastFrame = 0;
    for (index_ = 0; index_ < events.size(); ++index_) {
        const json& event = events[index_];
        // The order of keys can be checked because ordered_json keeps them as they were written.
        Check(event.is_object() && event.begin().key() == "frame" &&
                  std::next(event.begin()).key() == "event",
              "starts with frame and event");
        const auto frame = event.at("frame").get<std::uint64_t>();
        // Equal frame numbers are fine, as several events can happen within one frame.
        Check(frame >= lastFrame, "frames do not go back");
        lastFrame = frame;
        const std::string name = event.at("event").get<std::string>();
        ++seen[name];
        if (name == "deal") {
            OnDeal(event);
        } else if (name == "permute") {
            OnPermute(event);
        } else if (name == "adjust") {
            OnAdjust(event);
        } else if (name == "count") {
            OnCount(event);
        } else if (name == "match") {
            OnMatch(event);
        } else if (name == "refuse") {
            OnRefuse(event);
        } else if (name == "hint") {
            OnHint(event);
        } else if (name == "stuck") {
            OnStuck();
        } else if (name == "clear") {
            OnClear(event);
        } else {
            // A touch needs no check of its own; any other name that gets here is reported.
            Check(name == "touch", "known event " + name);
        }
        // Updated after the handler, so that OnCount still sees the name of the event before its
        // own.
        previous_ = name;
    }
}

void TraceReplay::Check(bool ok, const std::string& what) {
    if (!ok) {
        problems.push_back("line " + std::to_string(index_ + 1) + ": " + what);
    }
}

// The set-up turns the hidden pictures of question cells back into question values at its end.
void TraceReplay::OnDeal(const json& event) {
    const Grid next = GridOf(event.at("values"));
    const auto grid = event.at("grid");
    // The grid field holds the width first and the height second, while values are stored row by
    // row.
    Check(grid.size() == 2 && next.size() == grid[1].get<std::size_t>() &&
              (next.empty() || next[0].size() == grid[0].get<std::size_t>()),
          "values are SIZE_Y rows of SIZE_X");
    Check(event.at("walls").size() == 4, "four walls");
    // True when no permutation came before the deal of a new board. There is then no earlier grid
    // to compare with, and the values are taken as they are.
    const bool fromTheStart = newBoard_ && !setUpSeen_;
    bool restored = !fromTheStart && next.size() == grid_.size() &&
                    (next.empty() || next[0].size() == grid_[0].size());
    for (std::size_t r = 0; restored && r < next.size(); ++r) {
        for (std::size_t c = 0; restored && c < next[r].size(); ++c) {
            const int before = grid_[r][c];
            const int after = next[r][c];
            // A cell that held 12 may now hold 12 or 1012; another picture in its place fails the
            // check.
            restored = after == before || (after == before + kQuestionOffset && IsPicture(before));
        }
    }
    Check(restored || fromTheStart, "the deal holds the adjusted values, question values restored");
    grid_ = next;
    newBoard_ = false;
    setUpSeen_ = false;
    // Kept so that OnClear can tell whether the stage reported as cleared is the one dealt.
    dealt_ = json::array({event.at("world"), event.at("stage")});
}

void TraceReplay::OnPermute(const json& event) {
    Grid next = GridOf(event.at("values"));
    // On a new board the old grid belongs to the previous stage, so the values are accepted
    // unchecked. The flag makes the deal that follows compare itself with them. The board stays
    // new until that deal, so further permutations before it are accepted in the same way.
    if (newBoard_) {
        setUpSeen_ = true;
    } else {
        Check(SameFixedCellsAndPictures(next), "a permutation only moves pictures");
    }
    grid_ = std::move(next);
    // Stays set until the next adjustment, and lets OnCount recognise the counts made in between.
    levelControl_ = true;
}

void TraceReplay::OnAdjust(const json& event) {
    const Grid next = GridOf(event.at("values"));
    const int exchanges = event.at("exchanges").get<int>();
    Check(SameFixedCellsAndPictures(next), "an adjustment only moves pictures");
    // One exchange touches two cells, so three exchanges can change at most six. Fewer is allowed,
    // since equal pictures or a later exchange can leave a cell as it was.
    int changed = 0;
    for (std::size_t r = 0; r < next.size() && r < grid_.size(); ++r) {
        for (std::size_t c = 0; c < next[r].size() && c < grid_[r].size(); ++c) {
            changed += next[r][c] != grid_[r][c] ? 1 : 0;
        }
    }
    Check(
        exchanges >= 0 && changed <= 2 * exchanges,
        std::to_string(changed) + " cells changed by " + std::to_string(exchanges) + " exchanges");
    grid_ = next;
    levelControl_ = false;
    // The postponed count describes the adjusted grid, so it can only be checked after grid_ has
    // been replaced.
    if (adjustmentCount_) {
        CheckPairs(adjustmentCount_->at("pairs"));
        adjustmentCount_.reset();
    }
}

void TraceReplay::OnCount(const json& event) {
    // Stored even when the check is postponed, because OnHint and OnStuck rely on the latest
    // count.
    lastPairs_ = event.at("pairs");
    // A count right after a count inside level control is one of the adjustment's.
    if (levelControl_ && event.at("kind") == "quick" && previous_ == "count") {
        // A later count of the same adjustment overwrites this one, so only the last is checked.
        adjustmentCount_ = event;
        return;
    }
    CheckPairs(lastPairs_);
}

// The pairs must be removable on the replayed grid, no cell twice, and no removable pair of
// pictures may be missing from the list: each one has a cell in some listed pair.
void TraceReplay::CheckPairs(const json& pairs) {
    std::set<std::pair<int, int>> listed;
    const int lowest = LowestNumber();
    for (const json& pair : pairs) {
        const auto a = CellOf(pair.at(0));
        const auto b = CellOf(pair.at(1));
        // A pair without two cells on the grid is reported and skipped, since the checks below
        // read the grid at both.
        if (!a || !b || !Inside(*a) || !Inside(*b)) {
            Check(false, "pair " + Text(pair) + " has two cells on the grid");
            continue;
        }
        Check(Matching(*a, *b), "pair " + Text(pair) + " has one picture");
        Check(Connected(*a, *b), "pair " + Text(pair) + " is joined by a path");
        // Numbers go in ascending order: with 5301 and 5303 on the grid, only a pair of 5301 may
        // be listed.
        Check(!IsNumber(At(*a)) || At(*a) == lowest, "pair " + Text(pair) + " is the next number");
        // The insertion fails for a cell that is already in the set, which is how a cell used
        // twice is noticed.
        Check(listed.insert({a->x, a->y}).second && listed.insert({b->x, b->y}).second,
              "pair " + Text(pair) + " shares no cell with another");
    }
    // The other direction: looks for pairs that the count left out. Numbered cells take no part in
    // it.
    std::vector<Cell> pictures;
    for (std::size_t r = 0; r < grid_.size(); ++r) {
        for (std::size_t c = 0; c < grid_[r].size(); ++c) {
            if (IsPicture(grid_[r][c])) {
                pictures.push_back({static_cast<int>(c), static_cast<int>(r)});
            }
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const Cell a = pictures[i];
            const Cell b = pictures[j];
            // One listed cell is enough to excuse a pair. With three equal pictures A, B and C and
            // the pair A-B listed, C stays single without being reported.
            if (listed.count({a.x, a.y}) || listed.count({b.x, b.y}) || !Matching(a, b)) {
                continue;
            }
            Check(!Connected(a, b), "removable pair [[" + std::to_string(a.x) + "," +
                                        std::to_string(a.y) + "],[" + std::to_string(b.x) + "," +
                                        std::to_string(b.y) + "]] is missing from the count");
        }
    }
}

void TraceReplay::OnMatch(const json& event) {
    const auto a = CellOf(event.at("a"));
    const auto b = CellOf(event.at("b"));
    const bool hint = event.at("hint").get<bool>();
    for (const auto& cell : {a, b}) {
        if (cell) {
            Check(Inside(*cell) && IsToBeRemoved(At(*cell)), "a matched cell is still there");
        }
    }
    // The raw value is compared, so a question cell must be recorded as 1012 and not as the
    // picture behind it.
    if (a && Inside(*a)) {
        Check(At(*a) == event.at("value").get<int>(), "value is the first cell's value");
    }
    // A hint pair goes by one touch whatever lies between; a forced hint may hold one cell.
    if (hint && a && b) {
        Check(Inside(*a) && Inside(*b) && Matching(*a, *b), "a hint pair of one picture");
    }
    if (!hint) {
        ++pathMatches;
        Check(a && b && Inside(*a) && Inside(*b) && Matching(*a, *b), "a pair of one picture");
        Check(a && b && Inside(*a) && Inside(*b) && PathFollowsRules(*a, *b, event.at("wayPoints")),
              "wayPoints " + Text(event.at("wayPoints")) + " are a legal path");
    }
    // The cells are emptied last, because the checks above need their pictures. From here on,
    // later paths may pass through them.
    for (const auto& cell : {a, b}) {
        if (cell && Inside(*cell)) {
            At(*cell) = 0;
        }
    }
}

// A refusal is right only when the two pictures match and no path joins them. The grid stays as it
// is.
void TraceReplay::OnRefuse(const json& event) {
    const auto a = CellOf(event.at("a"));
    const auto b = CellOf(event.at("b"));
    Check(a && b && Inside(*a) && Inside(*b) && Matching(*a, *b), "a refused pair of one picture");
    Check(a && b && Inside(*a) && Inside(*b) && !Connected(*a, *b), "a refused pair has no path");
}

void TraceReplay::OnHint(const json& event) {
    if (event.at("forced").get<bool>()) {
        Check(lastPairs_.empty(), "a forced hint only when no pair is removable");
        return;
    }
    // The order within the pair counts: a hint of B and A is not found when the count listed A and
    // B.
    const json pair = json::array({event.at("a"), event.at("b")});
    Check(std::find(lastPairs_.begin(), lastPairs_.end(), pair) != lastPairs_.end(),
          "hint " + Text(pair) + " is a pair of the last count");
}

void TraceReplay::OnStuck() {
    // A single remaining cell does not count as stuck; at least two must be left with no pair
    // between them.
    Check(lastPairs_.empty() && RemainingCells() > 1, "stuck: cells left and no pair");
}

void TraceReplay::OnClear(const json& event) {
    Check(RemainingCells() == 0, "cleared: no cell left to remove");
    Check(json::array({event.at("world"), event.at("stage")}) == dealt_,
          "the cleared stage is the one dealt");
    // The next permutation or deal then starts afresh and is not compared with the emptied grid.
    newBoard_ = true;
}

// The tests for negative values come before the casts, which would turn them into huge sizes.
bool TraceReplay::Inside(Cell cell) const {
    return cell.y >= 0 && static_cast<std::size_t>(cell.y) < grid_.size() && cell.x >= 0 &&
           static_cast<std::size_t>(cell.x) < grid_[static_cast<std::size_t>(cell.y)].size();
}

// Breadth first over (cell, heading), counting turns, through empty cells only.
bool TraceReplay::Connected(Cell a, Cell b) const {
    constexpr std::array<Cell, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    const std::size_t height = grid_.size();
    const std::size_t width = height ? grid_[0].size() : 0;
    // Three turns is more than any path may use, so it marks a cell and heading not reached yet.
    std::vector<int> turns(width * height * kSteps.size(), kMaxTurns + 1);
    struct State {
        Cell cell;
        std::size_t heading;
        int turns;
    };
    std::deque<State> open;
    // The start is queued once for each heading with no turns used, so the first step is free in
    // all four directions.
    for (std::size_t heading = 0; heading < kSteps.size(); ++heading) {
        open.push_back({a, heading, 0});
    }
    while (!open.empty()) {
        const State state = open.front();
        open.pop_front();
        for (std::size_t heading = 0; heading < kSteps.size(); ++heading) {
            const int used = state.turns + (heading == state.heading ? 0 : 1);
            const Cell next{state.cell.x + kSteps[heading].x, state.cell.y + kSteps[heading].y};
            if (used > kMaxTurns || !Inside(next)) {
                continue;
            }
            // Tested before the check for empty cells, because the target still holds its picture
            // and would otherwise block its own path.
            if (next.x == b.x && next.y == b.y) {
                return true;
            }
            // One slot for each cell and heading. On a grid 10 wide, cell (3, 2) with heading 1
            // uses (2 * 10 + 3) * 4 + 1 = 93.
            const std::size_t slot =
                (static_cast<std::size_t>(next.y) * width + static_cast<std::size_t>(next.x)) *
                    kSteps.size() +
                heading;
            // The queue is ordered by steps and not by turns, so a cell can be reached first with
            // two turns and later with one. The later visit is kept, as it leaves a turn to spare.
            if (At(next) != 0 || turns[slot] <= used) {
                continue;
            }
            turns[slot] = used;
            open.push_back({next, heading, used});
        }
    }
    return false;
}

bool TraceReplay::PathFollowsRules(Cell a, Cell b, const json& wayPoints) const {
    if (wayPoints.size() > kMaxTurns) {
        return false;
    }
    // The corners lie between the two end cells in path order, so an empty list of way points
    // leaves a single straight leg to test.
    std::vector<Cell> corners{a};
    for (const json& point : wayPoints) {
        const auto corner = CellOf(point);
        if (!corner || !Inside(*corner) || At(*corner) != 0) {
            return false;
        }
        corners.push_back(*corner);
    }
    corners.push_back(b);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        if (!LegIsOpen(corners[i], corners[i + 1], b)) {
            return false;
        }
    }
    return true;
}

// A straight leg whose cells after `from` are empty, up to `to` (which may be the end cell).
bool TraceReplay::LegIsOpen(Cell from, Cell to, Cell end) const {
    // A leg that changes both column and row is not straight.
    if (from.x != to.x && from.y != to.y) {
        return false;
    }
    // Each difference of comparisons gives -1, 0 or 1, the step toward the target. When both ends
    // are the same cell the loop below does not run.
    const int dx = (to.x > from.x) - (to.x < from.x);
    const int dy = (to.y > from.y) - (to.y < from.y);
    for (Cell cell = from; cell.x != to.x || cell.y != to.y;) {
        // The step comes before the test, so the cell the leg starts from is never examined; for
        // the first leg it holds a picture.
        cell = {cell.x + dx, cell.y + dy};
        // Only the end of the whole path may be filled. A corner that is not empty still closes
        // the leg.
        const bool arrives = cell.x == to.x && cell.y == to.y && to.x == end.x && to.y == end.y;
        if (At(cell) != 0 && !arrives) {
            return false;
        }
    }
    return true;
}

// Both cells must lie on the grid, as their values are read without a check. A cell does not match
// itself.
bool TraceReplay::Matching(Cell a, Cell b) const {
    return (a.x != b.x || a.y != b.y) && IsToBeRemoved(At(a)) && IsToBeRemoved(At(b)) &&
           PictureOf(At(a)) == PictureOf(At(b));
}

// Returns 0 when no numbered cell is left.
int TraceReplay::LowestNumber() const {
    int lowest = 0;
    for (const auto& row : grid_) {
        for (int value : row) {
            if (IsNumber(value) && (lowest == 0 || value < lowest)) {
                lowest = value;
            }
        }
    }
    return lowest;
}

int TraceReplay::RemainingCells() const {
    int remaining = 0;
    for (const auto& row : grid_) {
        remaining += static_cast<int>(std::count_if(row.begin(), row.end(), IsToBeRemoved));
    }
    return remaining;
}

// Blank, numbered and obstacle cells stay where they are; the pictures are the same multiset.
bool TraceReplay::SameFixedCellsAndPictures(const Grid& next) const {
    if (next.size() != grid_.size()) {
        return false;
    }
    // Raw values are collected, so 12 and 1012 count as different here. A picture replaced by
    // something else also shows up as a difference between the two sets.
    std::multiset<int> before;
    std::multiset<int> after;
    for (std::size_t r = 0; r < next.size(); ++r) {
        if (next[r].size() != grid_[r].size()) {
            return false;
        }
        for (std::size_t c = 0; c < next[r].size(); ++c) {
            const int old = grid_[r][c];
            if (!IsPicture(old) && next[r][c] != old) {
                return false;
            }
            if (IsPicture(old)) {
                before.insert(old);
                after.insert(next[r][c]);
            }
        }
    }
    return before == after;
}

// Anything but an array of two gives no cell, which is how a hint with only one cell is read. The
// column comes first: [3, 2] is column 3, row 2.
std::optional<TraceReplay::Cell> TraceReplay::CellOf(const json& value) {
    if (!value.is_array() || value.size() != 2) {
        return std::nullopt;
    }
    return Cell{value[0].get<int>(), value[1].get<int>()};
}

TraceReplay::Grid TraceReplay::GridOf(const json& values) {
    return values.get<Grid>();
}

}  // namespace velmora::testing
