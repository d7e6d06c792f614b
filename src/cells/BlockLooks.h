#pragma once

#include "platform/core/Math.h"

namespace velmora::BlockLooks {

// Tints of the faces, shared by the kinds that use the same look.
inline constexpr Color32 kWhite{255, 255, 255, 255};
// The pictures are full-colour art, so they are drawn as they are and only warmed a little while
// pressed; a dark tint would turn all fifty into brown shapes that are hard to tell apart. The
// white number sprites are made to be tinted and take the pressed brown.
inline constexpr Color32 kPicture{255, 255, 255, 255};
inline constexpr Color32 kPressedPicture{255, 240, 205, 255};
inline constexpr Color32 kPressedTile{246, 255, 0, 255};
inline constexpr Color32 kPressedNumber{186, 121, 36, 255};
inline constexpr Color32 kNumberTile{255, 142, 164, 255};
inline constexpr Color32 kInactiveNumberTile{190, 148, 186, 255};
inline constexpr Color32 kInactiveNumber{220, 185, 228, 255};
inline constexpr Color32 kQuestionTile{195, 124, 64, 255};

inline constexpr const char* kFrontTile = "ingame_block_normal";
inline constexpr const char* kBackTile = "ingame_block_back";
inline constexpr const char* kObstacleTile = "ingame_block_disable01";
inline constexpr const char* kQuestionIcon = "block_icon_question";

}  // namespace velmora::BlockLooks
