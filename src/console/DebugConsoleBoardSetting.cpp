/*
 * Holds the column and row counts chosen in the console and shows them in two labels. Both resize
 * methods change a count and go through UpdateSize, which clamps before it writes the labels; the
 * board itself changes only when ResetBoard passes the counts on.
 */
#include "console/DebugConsoleBoardSetting.h"

#include <algorithm>
#include <string>

#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"

namespace velmora {

void DebugConsoleBoardSetting::Awake() {
    if (!labelX) {
        if (Node* x = node()->Find("x")) {
            labelX = x->GetComponent<Text>();
        }
    }
    if (!labelY) {
        if (Node* y = node()->Find("y")) {
            labelY = y->GetComponent<Text>();
        }
    }
    UpdateSize();
}

void DebugConsoleBoardSetting::UpdateSize() {
    // Steps past either end are dropped here: at 11, adding 1 gives 12, which falls back to 11.
    boardX = std::clamp(boardX, kSmallest, kLargest);
    boardY = std::clamp(boardY, kSmallest, kLargest);
    if (labelX) {
        labelX->text = std::to_string(boardX);
    }
    if (labelY) {
        labelY->text = std::to_string(boardY);
    }
}

void DebugConsoleBoardSetting::ResizeBoardX(std::int32_t x) {
    boardX += x;
    UpdateSize();
}

void DebugConsoleBoardSetting::ResizeBoardY(std::int32_t y) {
    boardY += y;
    UpdateSize();
}

void DebugConsoleBoardSetting::ResetBoard() {
    UpdateSize();
    if (gameManager) {
        gameManager->ResetBoard(boardX, boardY);
    }
}

}  // namespace velmora
