/*
 * Derives a stage's gold medal time from its cell counts, difficulty and closed sides, unless the
 * recipe sets one.
 */
#include "golden_time.h"

#include <algorithm>
#include <cmath>

#include "stage_rules.h"

namespace mapgen {

int EstimateGoldenTime(const StageRecipe& stage) {
    constexpr double kStart = 5.0;
    constexpr double kBasePerPair = 1.5;
    constexpr double kPerMissingOffer = 0.25;
    constexpr double kPerClosedSide = 0.15;
    constexpr double kPerQuestionCell = 1.0;
    constexpr double kPerNumberedPair = 2.0;
    constexpr int kRoundTo = 5;

    const CellCounts counts = CountCells(stage);
    const double perPair = kBasePerPair + kPerMissingOffer * (10 - std::min(stage.difficulty, 10)) +
                           kPerClosedSide * stage.walls.ClosedCount();
    const double seconds = kStart + counts.Pairs() * perPair + kPerQuestionCell * counts.questions +
                           kPerNumberedPair * counts.NumberedCells() / 2.0;
    // With 20 pairs, difficulty 8, one closed side and no question or numbered cells, a pair costs
    // 2.15 s, the sum is 48 s, and ceil(9.6) * 5 gives 50.
    return static_cast<int>(std::ceil(seconds / kRoundTo)) * kRoundTo;
}

int GoldenTimeOf(const StageRecipe& stage) {
    return stage.goldenTime.value_or(EstimateGoldenTime(stage));
}

}  // namespace mapgen
