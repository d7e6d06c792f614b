/*
 * Builds and changes a bot's board state through the rules core, handing it random draws as
 * callbacks. A play starts from DealStage, then goes on with TakePair and, when pictures must
 * move, DealAnew; DealFrames gives the length of such a deal in frames.
 */
#include "debug/BotBoard.h"

#include <algorithm>
#include <cmath>

#include "board/ShuffleTiming.h"
#include "platform/core/Random.h"
#include "rules/Deal.h"

namespace velmora {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Level control gives each of its steps a frame: the exchange, the full count, the adjustment.
constexpr int kLevelControlFrames = 3;

void ControlLevel(rules::BoardState& board, int difficulty) {
    Random random;
    board.ControlLevel([&random](int from, int to) { return random.Range(from, to); }, difficulty);
}

}  // namespace

rules::BoardState DealStage(const Stage& stage) {
    rules::ShapeList shapes = rules::OrderedShapeList();
    Random random;
    rules::MixShapeList(shapes, [&random](int from, int to) { return random.Range(from, to); });
    rules::Grid grid =
        rules::Grid::AroundMap(stage.MapConverted, stage.X, stage.Y,
                               {stage.WallTop, stage.WallLeft, stage.WallBottom, stage.WallRight});
    rules::DealPictures(grid, shapes);
    rules::BoardState board;
    board.SetUp(grid);
    ControlLevel(board, stage.Difficulty);
    board.MarkQuestions();
    return board;
}

void DealAnew(rules::BoardState& board, int difficulty, bool stuck) {
    board.DropHint();
    ControlLevel(board, difficulty);
    if (stuck) {
        board.ForceHintIfStuck();
    }
}

void TakePair(rules::BoardState& board, const rules::CellPair& pair) {
    // The match comes first, so that the check that follows sees only the cells left without the
    // pair.
    board.Match(pair.first, pair.second);
    board.ClearIfOnlyUnpairable();
}

int DealFrames(std::size_t shufflable) {
    // Ten shufflable cells give 9 further turns, so 3 + 9 frames plus the settling. The cast comes
    // before the subtraction: an unsigned 0 - 1 would wrap, while here max turns -1 into 0.
    const int turnsAfterTheFirst = std::max(0, static_cast<int>(shufflable) - 1);
    const auto settleFrames = static_cast<int>(std::lround(kShuffleSettleSeconds / kFrameSeconds));
    return kLevelControlFrames + turnsAfterTheFirst + settleFrames;
}

}  // namespace velmora
