#pragma once

namespace velmora {

// After the last cell of a shuffle has begun to turn, the board waits this long before it takes
// touches again. The stage bot counts the same wait.
inline constexpr double kShuffleSettleSeconds = 1.0;

}  // namespace velmora
