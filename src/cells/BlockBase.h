#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Block;

// The face of a normal picture cell, and the base of the other kinds: it decides the sprites and
// tints of its cell and runs the cell's flip and shuffle turns.
class BlockBase : public std::enable_shared_from_this<BlockBase> {
  public:
    explicit BlockBase(Block* blockObj);
    virtual ~BlockBase() = default;

    virtual void SetBlock();
    virtual void Press(bool isPress);
    virtual void SetFront(bool isAnim);
    virtual void SetBack(bool isAnim);
    virtual void Shuffle();
    virtual void OnShuffleChangeBlockImages();

  protected:
    // The tile and picture tints; Paint sets the picture sprite too, and ShowFace also turns
    // the tile and the picture on.
    static void Tint(Block& cell, Color32 tile, Color32 picture);
    static void Paint(Block& cell, const std::string& sprite, Color32 tile, Color32 picture);
    static void ShowFace(Block& cell, const std::string& sprite, Color32 tile, Color32 picture);
    static std::string PictureSprite(std::int32_t picture);

    void ShowFrontSide();
    void ShowBackSide();
    // Squeezes the cell to a narrow strip and back `loops` times in all; onStep runs at the end
    // of each loop.
    void StartTurn(int loops, std::function<void(BlockBase&)> onStep);
    void OnFrontTurnStep();
    void OnBackTurnStep();

    Ref<Block> blockObj;
    std::int32_t flipStep = 0;
};

std::string TwoDigits(std::int32_t value);

}  // namespace velmora
