#include "debug/StageBot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "board/ShuffleTiming.h"
#include "platform/core/Random.h"
#include "rules/BlockType.h"
#include "rules/Deal.h"
#include "rules/Grid.h"
#include "rules/LevelControl.h"
#include "rules/NumberTurns.h"
#include "rules/PairCount.h"
#include "rules/PathSearch.h"
#include "rules/Reach.h"
#include "rules/StuckBoard.h"

namespace velmora {

namespace {

using rules::Grid;
using CellPair = std::pair<int, int>;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Ten minutes of play: a stage the bot has not cleared by then is not finishable.
constexpr double kPlaySeconds = 600;
// Shuffles in a row without a move before the bot gives up: the board cannot offer a pair.
constexpr int kShufflesWithoutMove = 5;
// Level control gives each of its steps a frame: the exchange, the full count, the adjustment.
// They are three awaits in the board's sequence, not a number it could hand over; the frame by
// frame comparison of the bot with the board holds the two together.
constexpr int kLevelControlFrames = 3;

// The game's board holds the touches while it deals anew: level control, then the shuffle
// turns, which begin one a frame from the frame level control ends in, and the board's settle
// time after the last one began.
int DealFrames(std::size_t shufflable) {
    const int turnsAfterTheFirst = std::max(0, static_cast<int>(shufflable) - 1);
    const auto settleFrames = static_cast<int>(std::lround(kShuffleSettleSeconds / kFrameSeconds));
    return kLevelControlFrames + turnsAfterTheFirst + settleFrames;
}

// The board of one play on the rules core: the grid and the lists the game's board keeps, in
// the same order, changed by the same steps.
class PlayBoard {
  public:
    explicit PlayBoard(const Stage& stage) : difficulty_(stage.Difficulty) {
        rules::ShapeList shapes = rules::OrderedShapeList();
        Random random;
        rules::MixShapeList(shapes, [&random](int from, int to) { return random.Range(from, to); });
        grid_ = Grid::AroundMap(stage.MapConverted, stage.X, stage.Y,
                                {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight});
        rules::DealPictures(grid_, shapes);
        for (int cell = 0; cell < static_cast<int>(grid_.CellCount()); ++cell) {
            AddToLists(cell);
        }
        DropLoneNumbers();
        ControlLevel();
        // Question cells hold their plain picture while the board is dealt.
        for (int cell : questionCells_) {
            grid_[cell] += QUESTION_FROM - NORMAL_FROM;
        }
    }

    const std::vector<CellPair>& pairs() const { return pairs_; }
    const std::optional<CellPair>& hint() const { return hint_; }
    std::size_t CellsLeft() const { return clearable_.size(); }
    std::size_t Shufflable() const { return shufflable_.size(); }
    std::int32_t ValueAt(int cell) const { return cell == Grid::kNone ? BLANK : grid_[cell]; }
    bool Cleared() const { return clearable_.empty(); }
    bool IsStuck() const { return clearable_.size() > 1 && pairs_.empty(); }
    bool Joined(const CellPair& pair) const {
        rules::Turns turns;
        return rules::FindPath(grid_, pair.first, pair.second, turns);
    }

    // Whether any two cells that can carry one picture (or the active numbered pair) could ever
    // be joined: reachability does not depend on pictures.
    bool AnyPairPossible() const {
        const rules::CountedCells& counted = reach_.counted();
        for (std::size_t from = 0; from < counted.size(); ++from) {
            const int cell = counted.cells[from];
            const bool activeNumber = IsNumberValue(grid_[cell]) && Active(cell);
            for (std::size_t to : reach_.Reachable(from)) {
                const int reached = counted.cells[to];
                if ((IsShufflableValue(grid_[cell]) && IsShufflableValue(grid_[reached])) ||
                    (activeNumber && grid_[reached] == grid_[cell])) {
                    return true;
                }
            }
        }
        return false;
    }

    // Removes the two cells and counts again; a hint pair may lack a cell.
    void Match(const CellPair& pair) {
        Remove(clearable_, pair.first);
        Remove(clearable_, pair.second);
        Remove(shufflable_, pair.first);
        Remove(shufflable_, pair.second);
        numberTurns_.Remove(pair.first, pair.second);
        for (int cell : {pair.first, pair.second}) {
            if (cell != Grid::kNone) {
                grid_[cell] = BLANK;
            }
        }
        hint_.reset();
        pairs_ = PairsOf(rules::QuickCount(grid_, counted_ = Counted()));
        ClearIfUnpairable();
    }

    // Level control: a new random permutation, the full count, then the adjustment.
    void ControlLevel() {
        Random random;
        rules::PermuteValues(
            static_cast<int>(shufflable_.size()),
            [&random](int from, int to) { return random.Range(from, to); },
            [this](int i, int j) {
                std::swap(grid_[shufflable_[static_cast<std::size_t>(i)]],
                          grid_[shufflable_[static_cast<std::size_t>(j)]]);
            });
        counted_ = Counted();
        rules::CountResult count = rules::FullCount(grid_, counted_, reach_);
        rules::AdjustLevel(grid_, counted_, reach_, difficulty_, count, nullptr);
        pairs_ = PairsOf(count);
    }

    // A board that level control left stuck gets the first touchable cell and its first partner
    // as a hint that one touch removes.
    void ForceHintIfStuck() {
        if (pairs_.empty()) {
            hint_ = rules::ForcedHint(grid_, clearable_, [this](int cell) { return Active(cell); });
        }
    }

  private:
    bool Active(int cell) const { return numberTurns_.HasTurn(cell); }

    void AddToLists(int cell) {
        std::int32_t& value = grid_[cell];
        if (IsClearableValue(value)) {
            clearable_.push_back(cell);
        }
        if (IsShufflableValue(value)) {
            shufflable_.push_back(cell);
        }
        if (IsQuestionValue(value)) {
            value %= 100;
            questionCells_.push_back(cell);
        }
        numberTurns_.Add(cell, value);
    }

    // A numbered cell without a partner could never go, so the board leaves it out.
    void DropLoneNumbers() {
        for (int cell : numberTurns_.DropLoneCells()) {
            Remove(clearable_, cell);
            grid_[cell] = BLANK;
        }
    }

    // Cells left of which no two share a picture can never go: the board clears them.
    void ClearIfUnpairable() {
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

    rules::CountedCells Counted() const {
        return rules::CountedCellsOf(grid_, clearable_, [this](int cell) {
            return IsNumberValue(grid_[cell]) && !Active(cell);
        });
    }

    std::vector<CellPair> PairsOf(const rules::CountResult& count) const {
        std::vector<CellPair> pairs;
        for (const auto& [a, b] : count.pairs) {
            pairs.emplace_back(counted_.cells[a], counted_.cells[b]);
        }
        return pairs;
    }

    static void Remove(std::vector<int>& list, int cell) {
        const auto found = std::find(list.begin(), list.end(), cell);
        if (found != list.end()) {
            list.erase(found);
        }
    }

    int difficulty_ = 0;
    Grid grid_;
    std::vector<int> clearable_;
    std::vector<int> shufflable_;
    std::vector<int> questionCells_;
    rules::NumberTurns numberTurns_;
    rules::CountedCells counted_;
    rules::Reach reach_;
    std::vector<CellPair> pairs_;
    std::optional<CellPair> hint_;
};

class BotRun {
  public:
    BotRun(const Stage& stage, std::uint64_t seed) : choice_(seed), board_(Seeded(stage, seed)) {}

    BotPlay Play() {
        play_.pairPossible = board_.AnyPairPossible();
        play_.dealtPairs.push_back(static_cast<int>(board_.pairs().size()));
        int shufflesInARow = 0;
        while (!board_.Cleared() && play_.gameSeconds < kPlaySeconds) {
            if (TouchesAvailable() && !TakeTurn(shufflesInARow)) {
                break;
            }
            Step();
        }
        play_.finished = board_.Cleared();
        return play_;
    }

  private:
    // The board's generators are made after this, so its draws follow the seed too.
    static const Stage& Seeded(const Stage& stage, std::uint64_t seed) {
        Random::SetGlobalSeed(seed);
        return stage;
    }

    // False when the bot gives up: nothing to remove however often it shuffles.
    bool TakeTurn(int& shufflesInARow) {
        if (board_.hint() || !board_.pairs().empty()) {
            shufflesInARow = 0;
            if (board_.hint()) {
                RemoveForcedHint();
            } else {
                RemoveListedPair();
            }
            // A match that leaves the board stuck makes it deal anew by itself.
            if (!board_.Cleared() && board_.IsStuck()) {
                ++play_.redeals;
                Deal(true);
            }
            return true;
        }
        if (++shufflesInARow > kShufflesWithoutMove) {
            return false;
        }
        ++play_.shuffles;
        Deal(false);
        return true;
    }

    void RemoveForcedHint() {
        const CellPair hint = *board_.hint();
        Record(hint, true);
        ++play_.forcedHints;
        board_.Match(hint);
    }

    void RemoveListedPair() {
        const auto& pairs = board_.pairs();
        const CellPair pair =
            pairs[static_cast<std::size_t>(choice_.Range(0, static_cast<int>(pairs.size())))];
        Record(pair, false);
        if (board_.Joined(pair)) {
            board_.Match(pair);
        }
    }

    void Record(const CellPair& pair, bool forced) {
        BotMove move;
        move.offeredPairs = static_cast<int>(board_.pairs().size());
        move.cellsLeft = static_cast<int>(board_.CellsLeft());
        move.forcedHint = forced;
        const std::int32_t a = board_.ValueAt(pair.first);
        const std::int32_t b = board_.ValueAt(pair.second);
        move.question = IsQuestionValue(a) || IsQuestionValue(b);
        move.numbered = IsNumberValue(a) || IsNumberValue(b);
        play_.moves.push_back(move);
    }

    // Level control and the shuffle turns; a re-deal of a stuck board also forces a hint if it
    // is still stuck. The pairs are those of the new deal.
    void Deal(bool stuck) {
        board_.ControlLevel();
        if (stuck) {
            board_.ForceHintIfStuck();
        }
        busyFrames_ = DealFrames(board_.Shufflable());
        play_.dealtPairs.push_back(static_cast<int>(board_.pairs().size()));
    }

    bool TouchesAvailable() const { return busyFrames_ == 0; }

    void Step() {
        if (busyFrames_ > 0) {
            play_.busySeconds += kFrameSeconds;
            --busyFrames_;
        }
        play_.gameSeconds += kFrameSeconds;
    }

    Random choice_;
    PlayBoard board_;
    int busyFrames_ = 0;
    BotPlay play_;
};

}  // namespace

BotPlay PlayStage(const Stage& stage, std::uint64_t seed) {
    BotRun run(stage, seed);
    return run.Play();
}

}  // namespace velmora
