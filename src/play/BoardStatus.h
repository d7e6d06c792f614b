#pragma once

#include <cstdint>

namespace velmora {

// The state of the stage being played.
enum class BoardStatus : std::int32_t { WaitingToStart = 0, Playing = 1, Paused = 2, Cleared = 3 };

}  // namespace velmora
