#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Backend.h"
#include "platform/sdl/SdlHandles.h"

namespace velmora {

// The two UI fonts and the textures of recently drawn strings. Text is rendered once in white and
// tinted when drawn, so one texture serves every colour of the same string.
class SdlText {
  public:
    // Throws std::runtime_error naming the font that cannot be opened.
    SdlText(SDL_Renderer* renderer, const std::string& regularPath, const std::string& boldPath);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    void Draw(const TextDraw& text);
    Vec2 Measure(const std::string& text, FontStyle style, float pixelSize);
    // Exactly as Draw breaks the lines: the string is rendered (and kept for drawing).
    Vec2 MeasureWrapped(const std::string& text, FontStyle style, float pixelSize, float width,
                        TextAlign align);
    void EndFrame() { ++frame_; }

  private:
    // How a string is rendered.
    struct Look {
        FontStyle style;
        int size;
        int wrapWidth;
        TextAlign align;
        auto operator<=>(const Look&) const = default;
    };
    // The cache owns its keys' strings; a draw or a measure looks its string up through a view,
    // so a frame that draws the texts of the last one copies and allocates nothing.
    struct Key {
        std::string text;
        Look look;
    };
    struct KeyView {
        std::string_view text;
        Look look;
    };
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view aText = a.text;
            const std::string_view bText = b.text;
            return aText != bText ? aText < bText : a.look < b.look;
        }
    };
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Strings drawn more than this many at once still work; the oldest textures are dropped first.
    static constexpr std::size_t kCacheCapacity = 256;

    TTF_Font* FontFor(FontStyle style, int size);
    Entry* Rendered(const KeyView& key);
    void EvictOldest();

    SDL_Renderer* renderer_;
    FontPtr regular_;
    FontPtr bold_;
    std::map<Key, Entry, KeyOrder> cache_;
    // One line of a text being measured, kept so that its storage serves the next measure.
    std::string line_;
    std::uint64_t frame_ = 0;
};

}  // namespace velmora
