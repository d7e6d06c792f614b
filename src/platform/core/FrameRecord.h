#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Math.h"

namespace velmora {

// What one frame asked a backend to draw, in order. A backend records the frame here and draws it
// at its end, so that it can tell a frame that shows exactly what the last one showed and leave
// the screen as it is. Everything is kept flat and keeps its storage, so that recording a frame
// allocates nothing once the lists have grown.
class FrameRecord {
  public:
    struct Quad {
        int texture;
        Rect source;
        Vec2 corners[4];
        Color tint;
    };
    struct Line {
        std::uint32_t firstPoint;  // into points()
        std::uint32_t pointCount;
        float width;
        Color color;
    };
    // Four-byte fields only, so that records hold no padding and compare byte for byte.
    enum class Kind : std::uint32_t { Quad, Line, Text };
    struct Command {
        Kind kind;
        std::uint32_t index;  // into quads(), lines() or texts()
    };

    // Starts a new frame; the one recorded so far becomes the last frame.
    void Begin(Color clear);
    void AddQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint);
    void AddLine(const std::vector<Vec2>& points, float width, Color color);
    void AddText(const TextDraw& text);
    // True when the frame recorded since Begin asks for exactly what the last frame did.
    bool SameAsLast() const;

    Color clear() const { return current().clear; }
    const std::vector<Command>& commands() const { return current().commands; }
    const std::vector<Quad>& quads() const { return current().quads; }
    const std::vector<Line>& lines() const { return current().lines; }
    const std::vector<Vec2>& points() const { return current().points; }
    // Only the first TextCount() are this frame's: the rest keep their strings' storage.
    const std::vector<TextDraw>& texts() const { return current().texts; }
    std::size_t TextCount() const { return current().textCount; }

  private:
    struct Frame {
        Color clear;
        std::vector<Command> commands;
        std::vector<Quad> quads;
        std::vector<Line> lines;
        std::vector<Vec2> points;
        std::vector<TextDraw> texts;
        std::size_t textCount = 0;
        bool recorded = false;
    };
    const Frame& current() const { return frames_[current_]; }
    Frame& current() { return frames_[current_]; }

    Frame frames_[2];
    int current_ = 0;
};

}  // namespace velmora
