/*
 * Tallies a stage's cells by kind and turns the tallies into a list of broken map rules.
 * CountStage looks at the stage twice, as converted and as raw map, because the converted map has
 * had its picture count evened and can no longer show an odd one. MapProblems works on the census
 * alone and needs no stage.
 */
#include "debug/StageCensus.h"

#include <tuple>

#include "rules/BlockType.h"
#include "rules/Deal.h"

namespace velmora {

namespace {

constexpr int kMaxPictures = 2 * rules::kPictureCount;

void CountConverted(const Stage& stage, StageCensus& census) {
    for (const auto& column : stage.MapConverted) {
        for (std::int32_t value : column) {
            census.pictures += rules::IsPictureCell(value) ? 1 : 0;
            census.questions += IsQuestionValue(value) ? 1 : 0;
            census.obstacles += IsObstacleValue(value) ? 1 : 0;
            if (IsNumberValue(value)) {
                ++census.numbered;
                // An unseen number starts at 0 here, so the map holds just the values found, with
                // at least one cell each.
                ++census.numberCells[value];
            }
        }
    }
}

}  // namespace

StageCensus CountStage(const Stage& stage) {
    StageCensus census;
    CountConverted(stage, census);
    for (std::int32_t y = 0; y < stage.Y; ++y) {
        for (std::int32_t x = 0; x < stage.X; ++x) {
            census.rawPictures += rules::IsPictureCell(RawMapCell(stage, x, y).value_or(0)) ? 1 : 0;
        }
    }
    std::tie(census.gridX, census.gridY) = GridSize(stage, stage.X, stage.Y);
    return census;
}

std::vector<std::string> MapProblems(const StageCensus& census) {
    std::vector<std::string> problems;
    if (census.rawPictures % 2 != 0) {
        problems.push_back("odd picture count " + std::to_string(census.rawPictures) +
                           " (the loader blanks one)");
    }
    if (census.pictures > kMaxPictures) {
        problems.push_back("more than " + std::to_string(kMaxPictures) + " pictures");
    }
    for (const auto& [value, cells] : census.numberCells) {
        // Three cells of 5304 give "number 4 on 3 cells"; a number on no cell at all is no
        // problem.
        if (cells != 2) {
            problems.push_back("number " + std::to_string(value % 100) + " on " +
                               std::to_string(cells) + " cells");
        }
    }
    // Question cells are already among the pictures, so they are not added again.
    if (census.pictures + census.numbered == 0) {
        problems.push_back("nothing to remove");
    }
    return problems;
}

}  // namespace velmora
