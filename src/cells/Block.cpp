/*
 * Drives one board cell by changing its nodes and sprites directly and passing the kind-specific
 * looks and turns to a face object chosen from shapeNum. SetBlock() rebuilds that face from the
 * value; a blank cell has none, so turning or shuffling it does nothing. Selecting runs from
 * TouchDown() through TouchUp() to an endless pulse, which stops itself once the select frame is
 * hidden. The callbacks of the select tweens hold a Ref and test it, as the cell may be gone by
 * then.
 */
#include "cells/Block.h"

#include "audio/SoundManager.h"
#include "cells/BlockBase.h"
#include "cells/BlockNumber.h"
#include "cells/BlockObstacle.h"
#include "cells/BlockQuestion.h"
#include "cells/FrameAnimation.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "rules/BlockType.h"

namespace velmora {

namespace {

// These two must match the orders BuildBlock() gives the sprites, because TouchUp() puts them
// back.
constexpr int kBackgroundOrder = 11;
constexpr int kShapeOrder = 12;
// Above the select and hint sprites (13 to 15) and below the clear effect (18).
constexpr int kLiftedBackgroundOrder = 16;
constexpr int kLiftedShapeOrder = 17;
constexpr float kClearEffectTimeScale = 1.3f;

SpriteRenderer* ImageOf(Node* effect, const char* child) {
    Node* image = effect ? effect->Find(child) : nullptr;
    return image ? image->GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

void Block::Init(std::int32_t value, std::int32_t x, std::int32_t y, Vec3 screen) {
    shapeNum = value;
    indexX = x;
    indexY = y;
    screenPosition = screen;
    SetBlock();
    Press(false);
}

std::shared_ptr<BlockBase> Block::MakeFace() {
    if (IsObstacleValue(shapeNum)) {
        return std::make_shared<BlockObstacle>(this);
    }
    if (IsQuestionValue(shapeNum)) {
        return std::make_shared<BlockQuestion>(this);
    }
    if (IsNumberValue(shapeNum)) {
        return std::make_shared<BlockNumber>(this);
    }
    return std::make_shared<BlockBase>(this);
}

void Block::SetBlock() {
    // Both sprites go off first and the face is left to turn on what it needs, so a blank cell
    // ends up showing nothing.
    background->node()->SetActive(false);
    shape->node()->SetActive(false);
    if (shapeNum <= BLANK) {
        block.reset();
        return;
    }
    block = MakeFace();
    block->SetBlock();
}

// With isDirectSetBlock false only the number changes; the old face and sprites stay until the
// next SetBlock().
void Block::SetBlock(std::int32_t value, bool isDirectSetBlock) {
    shapeNum = value;
    if (isDirectSetBlock) {
        SetBlock();
    }
}

void Block::SetBlockBackgroundColor(Color32 color) {
    background->color = color;
}

void Block::SetBlockShapeColor(Color32 color) {
    shape->color = color;
}

// An inactive cell ignores a release as well as a press, so its select frame is not hidden here. A
// blank cell has no face but still loses the frame on release.
void Block::Press(bool isPress) {
    if (!isActive) {
        return;
    }
    if (block) {
        if (isPress) {
            SoundManager::instance()->Play(SFX::BlockPress);
        }
        block->Press(isPress);
    }
    if (!isPress) {
        selectEffect->SetActive(false);
    }
}

void Block::TouchDown() {
    imageRoot->localPosition = {0, 50, 0};
    imageRoot->localScale = {1.5f, 1.5f, 1};
    background->sortingOrder = kLiftedBackgroundOrder;
    shape->sortingOrder = kLiftedShapeOrder;
    isTouchDown = true;
}

// Does nothing, not even onComplete, unless the cell was lifted. Otherwise the frame shrinks from
// 1.5 to 1 in 0.18 seconds, and then either onComplete runs or, without one, the pulse starts.
void Block::TouchUp(std::function<void()> onComplete) {
    if (!isTouchDown) {
        return;
    }
    isTouchDown = false;
    imageRoot->localPosition = {};
    imageRoot->localScale = {1, 1, 1};
    background->sortingOrder = kBackgroundOrder;
    shape->sortingOrder = kShapeOrder;

    selectEffect->localScale = {1.5f, 1.5f, 1};
    Ref<Block> self(this);
    DOScale(selectEffect, {1, 1, 1}, 0.18f).OnComplete([self, onComplete] {
        if (onComplete) {
            onComplete();
            return;
        }
        if (self) {
            self->StartSelectPulse();
        }
    });
    selectEffect->SetActive(true);
}

void Block::StartSelectPulse() {
    SpriteRenderer* image = ImageOf(selectEffect, "Image");
    if (!image) {
        return;
    }
    image->color = Color(1, 1, 1, 0.5f);
    Ref<Block> self(this);
    Ref<SpriteRenderer> pulsing(image);
    DOFloat(
        image, [pulsing] { return pulsing ? pulsing->color.a : 1.0f; },
        [pulsing](float alpha) {
            if (pulsing) {
                pulsing->color.a = alpha;
            }
        },
        1.0f, 0.5f)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo)
        .OnStepComplete([self, pulsing, tweens = &engine().tweens()] {
            // The loop has no end of its own, so after each half-second step it checks whether the
            // frame is still shown. The tween manager is captured beforehand because the cell may
            // no longer exist to ask for it.
            if (!self || !self->selectEffect->activeSelf()) {
                tweens->Kill(pulsing.get(), false);
            }
        });
}

// Leaves the tile and picture sprites as they are; Hide() is what takes them off the screen.
void Block::Clear() {
    block.reset();
    shapeNum = BLANK;
    selectEffect->SetActive(false);
}

void Block::Hide() {
    imageRoot->SetActive(false);
    if (auto* animation = clearEffect->GetComponentInChildren<FrameAnimation>()) {
        animation->timeScale = kClearEffectTimeScale;
        Node* effect = clearEffect;
        animation->onComplete = [effect] { effect->SetActive(false); };
    }
    clearEffect->SetActive(true);
}

void Block::Restore(std::int32_t value, bool active) {
    // Set before SetBlock(), so that the new face is drawn with the restored state already in
    // place.
    isActive = active;
    SetBlock(value, true);
    Front(false);
    imageRoot->SetActive(true);
    clearEffect->SetActive(false);
    selectEffect->SetActive(false);
    SetHintEffect(false);
}

// isFront changes as soon as SetFront() returns, so a Flip() during the animation goes by the new
// side. A blank cell keeps its old isFront.
void Block::Front(bool isAnim) {
    if (block) {
        block->SetFront(isAnim);
        isFront = true;
    }
}

void Block::Back(bool isAnim) {
    if (block) {
        block->SetBack(isAnim);
        isFront = false;
    }
}

void Block::Flip(bool isAnim) {
    if (isFront) {
        Back(isAnim);
    } else {
        Front(isAnim);
    }
}

void Block::Shuffle() {
    if (block) {
        block->Shuffle();
    }
}

void Block::SetHintEffect(bool active) {
    SpriteRenderer* glow = ImageOf(hintEffect, "Image2");
    if (!active) {
        hintEffect->SetActive(false);
        // Both hint tweens loop forever and have different targets, so each needs its own Kill().
        engine().tweens().Kill(hintEffect, false);
        if (glow) {
            engine().tweens().Kill(glow, false);
        }
        return;
    }
    hintEffect->SetActive(true);
    hintEffect->localScale = {0.9f, 0.9f, 1};
    DOScale(hintEffect, {1, 1, hintEffect->localScale.z}, 0.3f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    if (!glow) {
        return;
    }
    glow->color = Color(1, 1, 1, 0);
    Ref<SpriteRenderer> target(glow);
    DOColor(
        glow, [target] { return target ? target->color : Color(); },
        [target](Color color) {
            if (target) {
                target->color = color;
            }
        },
        Color(1, 1, 1, 1), 0.3f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

// Shakes the cell's own node, so the face and the effects move together and imageRoot keeps its
// own offset.
void Block::Shake() {
    ShakeSettings settings;
    settings.duration = 0.2f;
    settings.strength = 15.0f;
    settings.vibrato = 50;
    settings.randomness = 90.0f;
    settings.snapping = false;
    settings.fadeOut = true;
    DOShakePosition(node(), settings);
}

// A question's last two digits give its picture: 1005 becomes 5, so it compares equal to a normal
// cell of value 5.
std::int32_t Block::GetTransShapeNum() const {
    if (IsQuestionValue(shapeNum)) {
        return shapeNum % 100;
    }
    return shapeNum;
}

}  // namespace velmora
