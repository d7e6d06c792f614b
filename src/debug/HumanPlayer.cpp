#include "debug/HumanPlayer.h"

#include <set>

#include "debug/BotBoard.h"
#include "platform/core/Random.h"
#include "rules/BlockType.h"

namespace velmora {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The hints a stage gives.
constexpr int kHintsPerStage = 9;
// Shuffles in a row without a move before the person gives up: the board cannot offer a pair.
constexpr int kShufflesWithoutMove = 5;
// A search is up to half again as quick or as slow as the average one, and a whole play up to
// 15 %.
constexpr double kLuckSpread = 0.5;
constexpr double kFormSpread = 0.15;

class PersonRun {
  public:
    PersonRun(const Stage& stage, std::uint64_t seed)
        : choice_(seed),
          difficulty_(stage.Difficulty),
          board_(DealStage(Seeded(stage, seed))),
          stepLimit_(20 * static_cast<int>(board_.clearable().size()) + 100) {}

    PersonPlay Play() {
        play_.form = Spread(kFormSpread);
        int shufflesInARow = 0;
        while (!board_.Cleared() && static_cast<int>(play_.steps.size()) < stepLimit_) {
            if (!TakeStep(shufflesInARow)) {
                break;
            }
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

    // False when the person gives up: nothing to remove however often it shuffles.
    bool TakeStep(int& shufflesInARow) {
        if (const auto hint = board_.hint()) {
            shufflesInARow = 0;
            Take(*hint, Step(PersonStep::Kind::ForcedHint));
            return true;
        }
        const std::vector<rules::CellPair> seen = SeenPairs();
        if (!seen.empty()) {
            shufflesInARow = 0;
            PersonStep step = Step(PersonStep::Kind::Pair);
            step.seenPairs = static_cast<int>(seen.size());
            Take(seen[Pick(seen.size())], step);
            return true;
        }
        if (!board_.pairs().empty()) {
            shufflesInARow = 0;
            if (hintsLeft_ > 0) {
                --hintsLeft_;
                ++play_.hints;
                Take(board_.pairs()[Pick(board_.pairs().size())], Step(PersonStep::Kind::Hint));
            } else {
                TurnACell();
            }
            return true;
        }
        if (++shufflesInARow > kShufflesWithoutMove) {
            return false;
        }
        Deal(PersonStep::Kind::Shuffle);
        return true;
    }

    // Whether the person knows what the cell shows.
    bool Seen(int cell) const {
        return !IsQuestionValue(board_.ValueAt(cell)) || turned_.count(cell) > 0;
    }

    // Every two cells the person can see carry one picture and a path joins.
    std::vector<rules::CellPair> SeenPairs() const {
        std::vector<int> cells;
        for (int cell : board_.clearable()) {
            if (board_.Touchable(cell) && Seen(cell)) {
                cells.push_back(cell);
            }
        }
        std::vector<rules::CellPair> pairs;
        for (std::size_t a = 0; a < cells.size(); ++a) {
            for (std::size_t b = a + 1; b < cells.size(); ++b) {
                const rules::CellPair pair{cells[a], cells[b]};
                if (SamePicture(pair) && board_.Joined(pair)) {
                    pairs.push_back(pair);
                }
            }
        }
        return pairs;
    }

    bool SamePicture(const rules::CellPair& pair) const {
        return PictureOf(board_.ValueAt(pair.first)) == PictureOf(board_.ValueAt(pair.second));
    }

    // The board lists a pair the person cannot see, so some question cell hides a picture it
    // needs. A cell beside free space can be joined at once, so the person turns those first.
    void TurnACell() {
        std::vector<int> hidden;
        std::vector<int> open;
        for (int cell : board_.clearable()) {
            if (board_.Touchable(cell) && !Seen(cell)) {
                hidden.push_back(cell);
                if (board_.grid().HasEmptyNeighbour(cell)) {
                    open.push_back(cell);
                }
            }
        }
        if (hidden.empty()) {
            // Every cell is in sight, so the listed pairs are too; nothing is left to learn.
            Take(board_.pairs().front(), Step(PersonStep::Kind::Pair));
            return;
        }
        const std::vector<int>& from = open.empty() ? hidden : open;
        const int cell = from[Pick(from.size())];
        play_.steps.push_back(Step(PersonStep::Kind::Turn));
        ++play_.turns;
        turned_.insert(cell);
        for (int other : board_.clearable()) {
            const rules::CellPair pair{cell, other};
            if (other != cell && board_.Touchable(other) && Seen(other) && SamePicture(pair) &&
                board_.Joined(pair)) {
                Take(pair, Step(PersonStep::Kind::TwinOfTurn));
                return;
            }
        }
    }

    PersonStep Step(PersonStep::Kind kind) {
        PersonStep step;
        step.kind = kind;
        step.cellsLeft = static_cast<int>(board_.clearable().size());
        step.luck = Spread(kLuckSpread);
        return step;
    }

    // A factor drawn evenly from 1 - spread to 1 + spread.
    double Spread(double spread) {
        return 1 + spread * (2 * static_cast<double>(choice_.Value01()) - 1);
    }

    void Take(const rules::CellPair& pair, PersonStep step) {
        step.numbered = IsNumberValue(board_.ValueAt(pair.first));
        play_.steps.push_back(step);
        TakePair(board_, pair);
        turned_.erase(pair.first);
        turned_.erase(pair.second);
        // A match that leaves the board stuck makes it deal anew by itself.
        if (!board_.Cleared() && board_.IsStuck()) {
            Deal(PersonStep::Kind::NewDeal);
        }
    }

    // Level control and the shuffle turns; a re-deal of a stuck board also forces a hint if it
    // is still stuck. The pictures move, so what the person had turned is no use any more.
    void Deal(PersonStep::Kind kind) {
        PersonStep step = Step(kind);
        DealAnew(board_, difficulty_, kind == PersonStep::Kind::NewDeal);
        step.waitSeconds = DealFrames(board_.shufflable().size()) * kFrameSeconds;
        play_.steps.push_back(step);
        turned_.clear();
    }

    std::size_t Pick(std::size_t count) {
        return static_cast<std::size_t>(choice_.Range(0, static_cast<int>(count)));
    }

    Random choice_;
    int difficulty_ = 0;
    rules::BoardState board_;
    int stepLimit_ = 0;
    int hintsLeft_ = kHintsPerStage;
    std::set<int> turned_;
    PersonPlay play_;
};

}  // namespace

PersonPlay PlayAsPerson(const Stage& stage, std::uint64_t seed) {
    PersonRun run(stage, seed);
    return run.Play();
}

}  // namespace velmora
