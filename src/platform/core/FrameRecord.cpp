/*
 * Records a frame's drawing requests in one of two buffers and compares it with the other. Begin
 * swaps the buffers and must come before a frame's Add calls, or they would extend the previous
 * record. Each Add method stores its data in a list for its kind and a command with the index
 * there, so the commands keep the order across kinds.
 */
#include "platform/core/FrameRecord.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

static_assert(sizeof(FrameRecord::Quad) == 17 * 4 && sizeof(FrameRecord::Line) == 7 * 4 &&
                  sizeof(FrameRecord::Command) == 2 * 4 && sizeof(Vec2) == 2 * 4,
              "frame records compare bytewise and may hold no padding");

// Bytewise, for records of floats and ints with no padding: a value that did not change compares
// equal, and a NaN that stays a NaN too.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty check keeps memcmp from being handed the null data() an empty vector may have.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

void FrameRecord::Begin(Color clear) {
    // Reuses the buffer from two frames ago. Its texts are not cleared, only their count.
    current_ = 1 - current_;
    Frame& frame = current();
    frame.clear = clear;
    frame.commands.clear();
    frame.quads.clear();
    frame.lines.clear();
    frame.points.clear();
    frame.textCount = 0;
    frame.recorded = true;
}

void FrameRecord::AddQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) {
    Frame& frame = current();
    frame.commands.push_back({Kind::Quad, static_cast<std::uint32_t>(frame.quads.size())});
    frame.quads.push_back(
        {texture, source, {corners[0], corners[1], corners[2], corners[3]}, tint});
}

void FrameRecord::AddLine(const std::vector<Vec2>& points, float width, Color color) {
    Frame& frame = current();
    frame.commands.push_back({Kind::Line, static_cast<std::uint32_t>(frame.lines.size())});
    // firstPoint is taken before the points are appended: with 5 points stored, a line of 3 gets
    // firstPoint 5 and leaves 8.
    frame.lines.push_back({static_cast<std::uint32_t>(frame.points.size()),
                           static_cast<std::uint32_t>(points.size()), width, color});
    frame.points.insert(frame.points.end(), points.begin(), points.end());
}

void FrameRecord::AddText(const TextDraw& text) {
    Frame& frame = current();
    frame.commands.push_back({Kind::Text, static_cast<std::uint32_t>(frame.textCount)});
    // Into an older record where there is one, so that its string keeps its storage.
    if (frame.textCount < frame.texts.size()) {
        frame.texts[frame.textCount] = text;
    } else {
        frame.texts.push_back(text);
    }
    ++frame.textCount;
}

bool FrameRecord::SameAsLast() const {
    const Frame& now = current();
    const Frame& last = frames_[1 - current_];
    // A buffer that was never begun matches nothing, so the first frame always counts as changed.
    if (!last.recorded || now.clear != last.clear || now.textCount != last.textCount ||
        !SameBytes(now.commands, last.commands) || !SameBytes(now.quads, last.quads) ||
        !SameBytes(now.lines, last.lines) || !SameBytes(now.points, last.points)) {
        return false;
    }
    // The equal counts checked above guarantee that last.texts reaches as far as this range;
    // leftover texts beyond it are ignored.
    return std::equal(now.texts.begin(),
                      now.texts.begin() + static_cast<std::ptrdiff_t>(now.textCount),
                      last.texts.begin());
}

}  // namespace velmora
