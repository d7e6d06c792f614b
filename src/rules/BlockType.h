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

// What a cell value is; the map loader, the cells, the board and the rules all ask these.
constexpr bool IsNormalValue(std::int32_t v) {
    return v >= NORMAL_FROM && v <= NORMAL_TO;
}
constexpr bool IsQuestionValue(std::int32_t v) {
    return v >= QUESTION_FROM && v <= QUESTION_TO;
}
constexpr bool IsNumberValue(std::int32_t v) {
    return v >= NUMBER_FROM && v <= NUMBER_TO;
}
constexpr bool IsObstacleValue(std::int32_t v) {
    return v >= OBSTACLE_FROM && v <= OBSTACLE_TO;
}
// A cell that has to be removed to clear the stage.
constexpr bool IsClearableValue(std::int32_t v) {
    return v != BLANK && !IsObstacleValue(v);
}
// A cell whose picture a shuffle or level control may exchange.
constexpr bool IsShufflableValue(std::int32_t v) {
    return IsClearableValue(v) && !IsNumberValue(v);
}
// A cell the player may touch: a picture, or a numbered cell whose turn has come.
constexpr bool IsTouchableValue(std::int32_t v, bool hasTurn) {
    return IsNormalValue(v) || IsQuestionValue(v) || (IsNumberValue(v) && hasTurn);
}
// Two cells match when these are equal: a question cell counts by the picture it hides.
constexpr std::int32_t PictureOf(std::int32_t v) {
    return IsQuestionValue(v) ? v % 100 : v;
}

}  // namespace velmora
