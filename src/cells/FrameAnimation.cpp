#include "cells/FrameAnimation.h"

#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"

namespace velmora {

void FrameAnimation::OnEnable() {
    elapsed_ = 0;
    playing_ = true;
    ShowFrame(0);
}

void FrameAnimation::Update() {
    if (!playing_) {
        return;
    }
    elapsed_ += engine().clock().deltaTime() * timeScale;
    double length = frameTime * static_cast<double>(frames.size());
    if (!Clock::Reached(elapsed_, length)) {
        ShowFrame(static_cast<std::size_t>(elapsed_ / frameTime));
        return;
    }
    playing_ = false;
    // Held in a local: the listener may hide this node or replace the listener.
    auto listener = onComplete;
    if (listener) {
        listener();
    }
}

void FrameAnimation::ShowFrame(std::size_t index) {
    if (target && index < frames.size()) {
        target->sprite = frames[index];
    }
}

}  // namespace velmora
