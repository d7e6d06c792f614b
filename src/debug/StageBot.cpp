#include "debug/StageBot.h"

#include "debug/BotBoard.h"
#include "platform/core/Random.h"
#include "rules/BlockType.h"

namespace velmora {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Ten minutes of play: a stage the bot has not cleared by then is not finishable.
constexpr double kPlaySeconds = 600;
// Shuffles in a row without a move before the bot gives up: the board cannot offer a pair.
constexpr int kShufflesWithoutMove = 5;

class BotRun {
  public:
    BotRun(const Stage& stage, std::uint64_t seed)
        : choice_(seed), difficulty_(stage.Difficulty), board_(DealStage(Seeded(stage, seed))) {}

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
        const rules::CellPair hint = *board_.hint();
        Record(hint, true);
        ++play_.forcedHints;
        TakePair(board_, hint);
    }

    void RemoveListedPair() {
        const auto& pairs = board_.pairs();
        const rules::CellPair pair =
            pairs[static_cast<std::size_t>(choice_.Range(0, static_cast<int>(pairs.size())))];
        Record(pair, false);
        if (board_.Joined(pair)) {
            TakePair(board_, pair);
        }
    }

    void Record(const rules::CellPair& pair, bool forced) {
        BotMove move;
        move.offeredPairs = static_cast<int>(board_.pairs().size());
        move.cellsLeft = static_cast<int>(board_.clearable().size());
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
        DealAnew(board_, difficulty_, stuck);
        busyFrames_ = DealFrames(board_.shufflable().size());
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
    int difficulty_ = 0;
    rules::BoardState board_;
    int busyFrames_ = 0;
    BotPlay play_;
};

}  // namespace

BotPlay PlayStage(const Stage& stage, std::uint64_t seed) {
    BotRun run(stage, seed);
    return run.Play();
}

}  // namespace velmora
