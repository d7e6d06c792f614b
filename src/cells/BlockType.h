#pragma once

#include <cstdint>

namespace velmora {

// Range limits of a cell's value (its shapeNum).
enum BlockType : std::int32_t {
    BLANK = 0,
    NORMAL_FROM = 1,
    NORMAL_TO = 1000,
    QUESTION_FROM = 1001,
    QUESTION_TO = 2000,
    NUMBER_FROM = 5301,
    NUMBER_TO = 5310,
    OBSTACLE_FROM = 9001,
    OBSTACLE_TO = 9002,
};

}  // namespace velmora
