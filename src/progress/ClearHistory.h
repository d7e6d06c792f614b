#pragma once

#include <cstdint>

namespace velmora {

// One cleared stage and its best time.
struct ClearHistory {
    std::int32_t world = 0;
    std::int32_t stage = 0;
    // Seconds; the lowest time the stage was ever cleared in.
    double clearedTime = 0;
};

}  // namespace velmora
