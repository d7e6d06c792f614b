#pragma once

#include "platform/core/Math.h"

namespace velmora {

// Orthographic camera centred on the origin. World units are design pixels; one unit is
// PixelsPerUnit() screen pixels, the smaller of the width and height ratios to 720 x 1280, so
// the design area always fits the screen. World y grows upwards, screen y downwards.
class Camera {
  public:
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    void SetScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }
    float PixelsPerUnit() const {
        float wr = screen_.x / kDesignWidth;
        float hr = screen_.y / kDesignHeight;
        return wr < hr ? wr : hr;
    }
    Vec3 WorldToScreen(Vec3 world) const {
        float ppu = PixelsPerUnit();
        return {screen_.x * 0.5f + (world.x - position.x) * ppu,
                screen_.y * 0.5f - (world.y - position.y) * ppu, 0};
    }
    Vec3 ScreenToWorld(Vec3 screen) const {
        float ppu = PixelsPerUnit();
        if (ppu == 0.0f) {
            return position;
        }
        return {position.x + (screen.x - screen_.x * 0.5f) / ppu,
                position.y - (screen.y - screen_.y * 0.5f) / ppu, 0};
    }

    Vec3 position;

  private:
    Vec2 screen_{720, 1280};
};

}  // namespace velmora
