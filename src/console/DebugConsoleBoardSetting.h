#pragma once

#include <cstdint>

#include "console/DebugConsoleLayer.h"
#include "platform/core/Object.h"

namespace velmora {

class GameManager;
class Text;

// Rebuilds the board in play with a chosen number of columns and rows (3 to 11 each).
class DebugConsoleBoardSetting : public DebugConsoleLayer {
  public:
    static constexpr std::int32_t kSmallest = 3;
    static constexpr std::int32_t kLargest = 11;

    std::int32_t boardX = 5;
    std::int32_t boardY = 5;
    Ref<Text> labelX;
    Ref<Text> labelY;
    Ref<GameManager> gameManager;

    void Awake() override;
    void ResizeBoardX(std::int32_t x);
    void ResizeBoardY(std::int32_t y);
    void ResetBoard();
    void UpdateSize();
};

}  // namespace velmora
