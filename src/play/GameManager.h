#pragma once

#include <cstdint>

namespace velmora {

// The stage play controller.
class GameManager {
  public:
    // The stage in play; start-up sets it to the player's current stage.
    static inline std::int32_t CurrentWorld = 1, CurrentStage = 1;
};

}  // namespace velmora
