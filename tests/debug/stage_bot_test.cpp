/*
 * Checks that PlayStage, the bot on the rules core, plays a stage just as the same bot does on the
 * engine's board. BoardBot is that second player: it creates the board, steps the engine and takes
 * a turn whenever touches are open, noting moves, deals and times in a BotPlay. ExpectSamePlay
 * runs both with one seed and compares their plays as text. The order of random draws and the
 * frame in which each turn falls are therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "catalogue/StageCatalogue.h"
#include "cells/Block.h"
#include "cells/BlockTemplate.h"
#include "debug/StageBot.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"
#include "support/StageRows.h"

namespace velmora::testing {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A bound on game time, not real time: 600 seconds at 60 frames each are 36000 steps.
constexpr double kPlaySeconds = 600;
constexpr int kShufflesWithoutMove = 5;

// The same quick player on the game's own board in the engine, frame by frame: the play the
// bot on the rules core has to give, draw for draw and frame for frame.
class BoardBot {
  public:
    BoardBot(Engine& engine, std::uint64_t seed) : engine_(engine), choice_(seed) {
        // The board's global generator and the bot's own choice_ start from the same seed but
        // advance apart, so picking a pair does not shift the board's draws.
        Random::SetGlobalSeed(seed);
        node_ = engine.root().CreateChild("CheckedBoard");
        board_ = node_->AddComponent<Board>();
        board_->floor = node_->CreateChild("floor");
        board_->background = node_->CreateChild("background")->AddComponent<SpriteRenderer>();
        // Runs when the board's events are drained, and cleared_ stays set once it is true. The
        // lambda holds this, so the bot must not be copied or moved.
        clearListener_ = board_->events.Subscribe([this](const BoardEvent& event) {
            cleared_ = cleared_ || std::holds_alternative<board_event::Cleared>(event.value);
        });
    }
    ~BoardBot() {
        node_->Destroy();
        // Gives the engine one frame after the destroy, before the next bot puts its board under
        // the same root.
        engine_.Step();
    }
    BoardBot(const BoardBot&) = delete;
    BoardBot& operator=(const BoardBot&) = delete;

    // Good for one call per bot, as play_ and cleared_ are not reset at the start.
    BotPlay Play(const Stage& stage) {
        const SequenceHandle setUp = board_->Create(stage);
        StepWhile([&] { return board_->IsSequenceRunning(setUp); });
        // Asked of the fresh deal, before the game starts and any turn changes the cells.
        play_.pairPossible = AnyPairPossible();
        play_.dealtPairs.push_back(static_cast<int>(board_->removablePairBlocks.size()));
        bool started = false;
        board_->StartGame([&started] { started = true; });
        StepWhile([&] { return !started; });
        // Setting up and starting went through Step too, which added to both times; play is timed
        // from here.
        play_.gameSeconds = 0;
        play_.busySeconds = 0;
        int shufflesInARow = 0;
        while (!cleared_ && play_.gameSeconds < kPlaySeconds) {
            // The board holds the touches until its new deal shows.
            if (dealing_ && board_->isAvailableTouch) {
                play_.dealtPairs.push_back(static_cast<int>(board_->removablePairBlocks.size()));
                dealing_ = false;
            }
            if (board_->isAvailableTouch && !TakeTurn(shufflesInARow)) {
                break;
            }
            // Also follows the turn that clears the board, so that frame still counts in
            // gameSeconds.
            Step();
        }
        play_.finished = cleared_;
        return play_;
    }

  private:
    bool AnyPairPossible() const {
        for (const Ref<Block>& cell : board_->clearPossibleBlocks) {
            for (const Block* reached : board_->FindAvailableBlockList(cell.get())) {
                // Two cells that may be shuffled count without a look at their pictures, as a
                // shuffle can change those. An active number cell needs a reached cell of the same
                // shape.
                if ((Board::IsAvailableShffleBlock(cell.get()) &&
                     Board::IsAvailableShffleBlock(reached)) ||
                    (Board::IsActiveNumberBlock(cell.get()) &&
                     Board::IsSameShapeBlock(cell.get(), reached))) {
                    return true;
                }
            }
        }
        return false;
    }

    // Tries a hint pair first, then a random removable pair, then a shuffle. Returns false only
    // when the bot gives up; the count lives in Play so that it lasts from turn to turn.
    bool TakeTurn(int& shufflesInARow) {
        if (board_->hintPairBlock || !board_->removablePairBlocks.empty()) {
            shufflesInARow = 0;
            PairBlock pair;
            if (board_->hintPairBlock) {
                // Copied, because the match below changes the board that owns the hint. A hint
                // pair goes straight to the match without a path check.
                pair = *board_->hintPairBlock;
                Record(pair, true);
                ++play_.forcedHints;
            } else {
                const auto& pairs = board_->removablePairBlocks;
                // One draw for each turn that picks a pair, and none for hints or shuffles. An
                // extra draw would make all later picks differ from the core's.
                pair = pairs[static_cast<std::size_t>(
                    choice_.Range(0, static_cast<int>(pairs.size())))];
                Record(pair, false);
                // A pair without a path uses up the turn: the move is already recorded, but
                // nothing is removed.
                if (!board_->FindBlocks(pair.aBlock.get(), pair.bBlock.get())) {
                    return true;
                }
            }
            board_->MatchedBlocks(pair.aBlock.get(), pair.bBlock.get());
            // Without this drain cleared_ would still be false after the last pair, and the check
            // below could take an empty board for a stuck one.
            board_->events.Drain();
            if (!cleared_ && board_->IsStuck()) {
                ++play_.redeals;
                dealing_ = true;
            }
            return true;
        }
        // With a limit of 5, five turns in a row shuffle and the sixth gives up without shuffling.
        // Any turn with a pair to play sets the count back to 0.
        if (++shufflesInARow > kShufflesWithoutMove) {
            return false;
        }
        ++play_.shuffles;
        // Stays false if the board refuses the shuffle, so no new deal is noted, though the
        // attempt is counted.
        dealing_ = board_->PlayerShuffle();
        return true;
    }

    // Must be called before the match, since it stores the pairs on offer and the cells left as
    // the bot saw them when choosing.
    void Record(const PairBlock& pair, bool forced) {
        BotMove move;
        move.offeredPairs = static_cast<int>(board_->removablePairBlocks.size());
        move.cellsLeft = static_cast<int>(board_->clearPossibleBlocks.size());
        move.forcedHint = forced;
        move.question =
            Board::IsQuestionBlock(pair.aBlock.get()) || Board::IsQuestionBlock(pair.bBlock.get());
        move.numbered =
            Board::IsNumberBlock(pair.aBlock.get()) || Board::IsNumberBlock(pair.bBlock.get());
        play_.moves.push_back(move);
    }

    void Step() {
        // A frame is busy by the state it starts in, so this is read before the engine steps.
        if (!board_->isAvailableTouch) {
            play_.busySeconds += kFrameSeconds;
        }
        engine_.Step();
        board_->events.Drain();
        play_.gameSeconds += kFrameSeconds;
    }

    template <typename Condition>
    void StepWhile(Condition condition) {
        for (int frame = 0; condition(); ++frame) {
            // Turns a wait that never ends into a failure after 600 frames. ASSERT_LT returns from
            // the function, which is why this one is void.
            ASSERT_LT(frame, 600) << "the board never got there";
            Step();
        }
    }

    Engine& engine_;
    Random choice_;
    Node* node_ = nullptr;
    Board* board_ = nullptr;
    Subscription clearListener_;
    bool cleared_ = false;
    // Set by a stuck board or an accepted shuffle, and cleared once touches open and the new deal
    // is noted.
    bool dealing_ = false;
    BotPlay play_;
};

// Puts the whole play in one string, so a single comparison covers it and a failure prints both
// sides. A move reads like (4,10,010): 4 pairs offered, 10 cells left, not forced, with a question
// cell, no number. Seconds are printed, and so compared, to six significant digits.
std::string Describe(const BotPlay& play) {
    std::ostringstream text;
    text << "finished " << play.finished << " possible " << play.pairPossible << " redeals "
         << play.redeals << " forced " << play.forcedHints << " shuffles " << play.shuffles
         << " seconds " << play.gameSeconds << " busy " << play.busySeconds << " dealt";
    for (int pairs : play.dealtPairs) {
        text << ' ' << pairs;
    }
    text << " moves";
    for (const BotMove& move : play.moves) {
        text << " (" << move.offeredPairs << ',' << move.cellsLeft << ',' << move.forcedHint
             << move.question << move.numbered << ')';
    }
    return text.str();
}

class StageBotTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterBlockTemplate(engine->resources());
    }

    void ExpectSamePlay(const Stage& stage, std::uint64_t seed) {
        BotPlay onBoard;
        {
            // The block destroys the board and steps the engine once more before the core plays.
            BoardBot bot(*engine, seed);
            onBoard = bot.Play(stage);
        }
        const BotPlay onCore = PlayStage(stage, seed);
        EXPECT_EQ(Describe(onCore), Describe(onBoard))
            << "world " << stage.WorldNo << " stage " << stage.No << " seed " << seed;
    }
};

TEST_F(StageBotTest, PlaysEveryShippedStageAsTheGamesBoardDoes) {
    StageCatalogue catalogue;
    Sequence loading = catalogue.LoadStageData(DataFolder(), nullptr);
    loading.Begin(Scheduler::NewRootId());
    while (!loading.done()) {
        Frames(1);
    }
    // An empty or partly loaded catalogue would otherwise pass with little or nothing played.
    ASSERT_GT(catalogue.stages().size(), 100u);
    for (const auto& stage : catalogue.stages()) {
        // Gives each index its own seed, the same in every run: index 2 plays with 17.
        ExpectSamePlay(*stage, static_cast<std::uint64_t>(stage->Index) * 7 + 3);
    }
}

// Boards the shipped set seldom or never shows: a number on three cells, cells that no path
// ever joins (forced hints, or shuffles until the bot gives up), question cells beside their
// pictures.
TEST_F(StageBotTest, PlaysOddBoardsAsTheGamesBoardDoes) {
    const std::vector<std::vector<std::vector<int>>> maps{
        {{5302, 1, 5302, 1}, {5301, 0, 0, 5302}, {1, 5301, 1, 0}},
        {{1, 9001, 1}, {9001, 9001, 9001}, {1, 9001, 1}},
        {{1001, 1, 0, 1002}, {1, 1002, 1, 1}},
        {{1, 1, 1, 1, 1, 1}, {1, 9001, 9001, 9001, 9001, 1}, {1, 1, 1, 1, 1, 1}},
        {{1, 1, 9001, 1, 9001, 1, 9001, 1, 9001, 1}},
    };
    for (std::size_t m = 0; m < maps.size(); ++m) {
        // Closed and open differ in what can be joined: the corner 1s of the second map are cut
        // off inside the walls, but can meet around the outside without them.
        for (bool open : {false, true}) {
            Stage stage = StageFromRows(maps[m]);
            stage.WallTop = stage.WallLeft = stage.WallBottom = stage.WallRight = !open;
            stage.Difficulty = static_cast<std::int32_t>(m);
            stage.WorldNo = static_cast<std::int32_t>(m);
            stage.No = open ? 1 : 0;
            // Five maps, closed and open, with three seeds make 30 plays.
            for (std::uint64_t seed : {1u, 2u, 3u}) {
                ExpectSamePlay(stage, seed);
            }
        }
    }
}

}  // namespace
}  // namespace velmora::testing
