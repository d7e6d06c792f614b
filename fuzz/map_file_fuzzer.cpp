// Any text given to the map-file reader is either refused with a MapFileError or gives stages the
// board can take: a playing area within the board's limits, converted to cell values the board
// knows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/MapFile.h"
#include "platform/core/Log.h"
#include "rules/BlockType.h"

namespace {

bool IsBoardValue(std::int32_t value) {
    using namespace velmora;
    return value == BLANK || (value >= NORMAL_FROM && value <= 40) || IsQuestionValue(value) ||
           IsNumberValue(value) || IsObstacleValue(value);
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = !velmora::SetLogToStderr(false);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::vector<velmora::Stage> stages = velmora::ReadMapFile(text);
        for (std::size_t position = 0; position < stages.size(); ++position) {
            velmora::Stage& stage = stages[position];
            Check(stage.X >= 1 && stage.X <= velmora::MAX_GRID_COLUMNS);
            Check(stage.Y >= 1 && stage.Y <= velmora::MAX_GRID_ROWS);
            velmora::ConvertMap(stage, position);
            Check(stage.MapConverted.size() == static_cast<std::size_t>(stage.X));
            for (const auto& column : stage.MapConverted) {
                Check(column.size() == static_cast<std::size_t>(stage.Y));
                for (std::int32_t value : column) {
                    Check(IsBoardValue(value));
                }
            }
        }
    } catch (const velmora::MapFileError&) {
    }
    return 0;
}
