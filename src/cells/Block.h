#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class BlockBase;
class Node;
class SpriteRenderer;

// One cell of the board: its value, its place in the grid and everything the player sees of it.
// The kind-specific looks and turns live in its face (`block`), made anew from the value on
// every SetBlock().
class Block : public Behaviour {
  public:
    Node* imageRoot = nullptr;
    SpriteRenderer* background = nullptr;
    SpriteRenderer* shape = nullptr;
    Node* selectEffect = nullptr;
    Node* clearEffect = nullptr;
    Node* hintEffect = nullptr;

    std::int32_t shapeNum = 0;
    std::int32_t indexX = 0;
    std::int32_t indexY = 0;
    Vec3 screenPosition;
    // Shared so that a running turn keeps the face it started from alive until it ends.
    std::shared_ptr<BlockBase> block;
    bool isActive = true;

    void Init(std::int32_t shapeNum, std::int32_t indexX, std::int32_t indexY, Vec3 screenPosition);
    void SetBlock();
    void SetBlock(std::int32_t shapeNum, bool isDirectSetBlock);
    void SetBlockBackgroundColor(Color32 color);
    void SetBlockShapeColor(Color32 color);
    void Press(bool isPress);
    void TouchDown();
    void TouchUp(std::function<void()> onComplete = nullptr);
    void Clear();
    void Hide();
    // Brings a removed or changed cell back as it was: the value, the number's turn, the face
    // up and no effect over it. Undo puts the board back this way.
    void Restore(std::int32_t value, bool active);
    void Front(bool isAnim);
    void Back(bool isAnim);
    void Flip(bool isAnim);
    void Shuffle();
    void SetHintEffect(bool isActive);
    void Shake();
    std::int32_t GetTransShapeNum() const;

    bool IsTouchDown() const { return isTouchDown; }
    bool IsFront() const { return isFront; }

  private:
    std::shared_ptr<BlockBase> MakeFace();
    void StartSelectPulse();

    bool isTouchDown = false;
    bool isFront = true;
};

// A removed cell stays in memory until the end of the frame but takes no more part in play.
inline bool IsAlive(const Block* block) {
    return block && !block->IsDestroyPending();
}

}  // namespace velmora
