/*
 * Supplies default upright-quad drawing and wrapped-text measuring, built on the backend's own
 * DrawQuad and MeasureText.
 */
#include "platform/core/Backend.h"

#include <algorithm>
#include <string_view>

namespace velmora {

void RenderBackend::DrawUprightQuad(int texture, Rect source, Rect target, Color tint) {
    const Vec2 corners[4] = {{target.x, target.y},
                             {target.x + target.w, target.y},
                             {target.x + target.w, target.y + target.h},
                             {target.x, target.y + target.h}};
    DrawQuad(texture, source, corners, tint);
}

Vec2 RenderBackend::MeasureWrappedText(const std::string& text, FontStyle style, float pixelSize,
                                       float wrapWidth) {
    // One sample sets the height for all lines, so blank lines count in full.
    const float lineHeight = MeasureText("Ag", style, pixelSize).y;
    float widest = 0;
    int lines = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::string_view paragraph = rest.substr(0, end);
        std::string line;
        std::size_t start = 0;
        ++lines;
        // At start == size the loop still runs once, taking an empty word, which covers empty
        // paragraphs and trailing spaces.
        while (start <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', start);
            if (space == std::string_view::npos) {
                space = paragraph.size();
            }
            const std::string word(paragraph.substr(start, space - start));
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word too wide by itself stays whole, so the result can exceed wrapWidth. With
            // wrapWidth 100, two words of 60 joined measure over 100: the first sets widest to 60
            // and the second opens line two.
            if (!line.empty() && MeasureText(longer, style, pixelSize).x > wrapWidth) {
                widest = std::max(widest, MeasureText(line, style, pixelSize).x);
                ++lines;
                line = word;
            } else {
                line = longer;
            }
            start = space + 1;
        }
        widest = std::max(widest, MeasureText(line, style, pixelSize).x);
        if (end == std::string_view::npos) {
            break;
        }
        // Text ending in a newline leaves an empty rest, counted as one more line: "a\n" gives
        // two.
        rest.remove_prefix(end + 1);
    }
    return {widest, lineHeight * static_cast<float>(lines)};
}

}  // namespace velmora
