/*
 * Small value types for positions, colours and areas, passed by copy and computed in float. Their
 * interpolation does not limit t, so a t outside 0..1 runs past the ends, and colours are only
 * brought back into range when they are turned into bytes. Equality compares floats exactly, with
 * no tolerance.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }

    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Does not overshoot: from (0, 0, 0) towards (3, 4, 0) with maxStep 2 the distance is 5, so it
    // moves by 2/5 of the way to (1.2, 1.6, 0). The test for length zero keeps a negative maxStep
    // from dividing by zero.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
        Vec3 d = target - current;
        float length = d.Length();
        if (length <= maxStep || length == 0.0f) {
            return target;
        }
        return current + d * (maxStep / length);
    }
};

// Colours are floats 0..1 inside the engine; Color32 is the byte form the game's tables use.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(Color32, Color32) = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color32 can be passed wherever a Color is expected.
    constexpr Color(Color32 c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    Color32 ToBytes() const {
        auto byte = [](float v) {
            // Clamps before rounding, since a value such as 1.2 would not fit a byte; 0.5 gives
            // 127.5 and becomes 128.
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    friend bool operator==(Color, Color) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    // The right and bottom edges are outside, so rectangles side by side do not share a point: x
    // 10 with w 5 holds 10 but not 15. A negative width or height holds nothing; use Normalized
    // first.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // The same area with a width and height that are not negative (a mirrored rectangle).
    Rect Normalized() const {
        Rect r = *this;
        if (r.w < 0) {
            // The corner moves before the sign flips: x 10 with w -4 becomes x 6 with w 4.
            r.x += r.w;
            r.w = -r.w;
        }
        if (r.h < 0) {
            r.y += r.h;
            r.h = -r.h;
        }
        return r;
    }
};

}  // namespace velmora
