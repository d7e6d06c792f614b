#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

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
    struct Key {
        std::string text;
        FontStyle style;
        int size;
        int wrapWidth;
        TextAlign align;
        auto operator<=>(const Key&) const = default;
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
    Entry* Rendered(const Key& key);
    void EvictOldest();

    SDL_Renderer* renderer_;
    FontPtr regular_;
    FontPtr bold_;
    std::map<Key, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace velmora
