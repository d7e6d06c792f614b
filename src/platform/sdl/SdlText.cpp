/*
 * Turns strings into textures with SDL_ttf and copies them to the renderer, or reports the pixels
 * they take. Draw and MeasureWrapped share Rendered, which looks a string up by its text and look
 * and renders it on a miss, while Measure asks the font alone and leaves the cache untouched. The
 * two fonts are shared by all sizes, so FontFor has to set the size before each use. Every use
 * stamps an entry with the current frame number, and EvictOldest goes by that stamp.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace velmora {
namespace {

// SDL_ttf sizes fonts in points at 72 dpi, which makes a point one pixel.
constexpr int kOpenSize = 24;

FontPtr OpenFont(const std::string& path) {
    FontPtr font(TTF_OpenFont(path.c_str(), kOpenSize));
    if (!font) {
        throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    }
    return font;
}

// Rounds to the nearest pixel and stops at 1: 17.6 gives 18, 0.2 gives 1.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// SDL_ttf takes a wrap width of at least one pixel.
int WrapWidth(float width) {
    // The fraction is cut off, so 120.9 wraps at 120. The floor of 1 also keeps a tiny box from
    // yielding 0, which would break at newlines only.
    return std::max(1, static_cast<int>(width));
}

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// In a box at x 10 and 100 wide, a text 40 wide starts at 10, 70 or 40 for left, right and centre.
// A text wider than the box sticks out on the side away from its alignment, or on both when
// centred.
float AlignedX(const Rect& box, float width, TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return box.x;
        case TextAlign::Right:
            return box.x + box.w - width;
        case TextAlign::Center:
            break;
    }
    return box.x + (box.w - width) * 0.5f;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, const std::string& regularPath,
                 const std::string& boldPath)
    : renderer_(renderer) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    // The destructor does not run for a constructor that throws, so SDL_ttf is shut down here. The
    // regular font may be open already and has to be closed before TTF_Quit; bold_ is assigned
    // last and is still empty.
    try {
        regular_ = OpenFont(regularPath);
        bold_ = OpenFont(boldPath);
    } catch (...) {
        regular_.reset();
        TTF_Quit();
        throw;
    }
}

// Members are destroyed only after this body, which would be after TTF_Quit, so the fonts are
// released by hand first.
SdlText::~SdlText() {
    cache_.clear();
    regular_.reset();
    bold_.reset();
    TTF_Quit();
}

// The next call for the same style may change the size of the font returned here, so use it before
// asking again.
TTF_Font* SdlText::FontFor(FontStyle style, int size) {
    TTF_Font* font = style == FontStyle::Bold ? bold_.get() : regular_.get();
    TTF_SetFontSize(font, size);
    return font;
}

void SdlText::EvictOldest() {
    auto oldest = std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
    });
    if (oldest != cache_.end()) {
        cache_.erase(oldest);
    }
}

// The pointer stays good until its entry is evicted, which a later miss can do, so callers use it
// at once and don't keep it. Null means that rendering failed; failures are not cached, so the
// next call tries again.
SdlText::Entry* SdlText::Rendered(const KeyView& view) {
    if (auto found = cache_.find(view); found != cache_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    Key key{std::string(view.text), view.look};
    TTF_Font* font = FontFor(key.look.style, key.look.size);
    // The alignment is a setting of the shared font, so it is set anew for each rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.look.align));
    // A wrap width of 0 still breaks at newlines.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), {255, 255, 255, 255},
                                                      static_cast<Uint32>(key.look.wrapWidth)));
    if (!surface) {
        return nullptr;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // Evicting before the insert keeps the cache at 256 entries or fewer, and doing it after the
    // rendering means a failed one costs no entry.
    if (cache_.size() >= kCacheCapacity) {
        EvictOldest();
    }
    Entry entry{std::move(texture), surface->w, surface->h, frame_};
    return &cache_.insert_or_assign(std::move(key), std::move(entry)).first->second;
}

void SdlText::Draw(const TextDraw& text) {
    if (text.text.empty() || text.color.a <= 0) {
        return;
    }
    int wrapWidth = text.wrap ? WrapWidth(text.box.w) : 0;
    Entry* entry =
        Rendered({text.text, {text.style, PixelSize(text.pixelSize), wrapWidth, text.align}});
    if (!entry) {
        return;
    }
    float width = static_cast<float>(entry->width);
    float height = static_cast<float>(entry->height);
    // A text 30 high in a box at y 10 and 50 high starts at y 20.
    float y = text.verticalCenter ? text.box.y + (text.box.h - height) * 0.5f : text.box.y;
    SDL_FRect target{AlignedX(text.box, width, text.align), y, width, height};
    SDL_Color color = ToSdl(text.color);
    // The texture may last have been drawn in another colour, so both the tint and the alpha are
    // set on every draw.
    SDL_SetTextureColorMod(entry->texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry->texture.get(), color.a);
    SDL_RenderCopyF(renderer_, entry->texture.get(), nullptr, &target);
}

Vec2 SdlText::MeasureWrapped(const std::string& text, FontStyle style, float pixelSize, float width,
                             TextAlign align) {
    if (text.empty()) {
        return {0, 0};
    }
    Entry* entry = Rendered({text, {style, PixelSize(pixelSize), WrapWidth(width), align}});
    if (!entry) {
        return Measure(text, style, pixelSize);
    }
    return {static_cast<float>(entry->width), static_cast<float>(entry->height)};
}

// The width is that of the widest line and the height is the line count times the font's line
// skip. "ab\n" counts as two lines, and an empty text is one line high, unlike in MeasureWrapped.
Vec2 SdlText::Measure(const std::string& text, FontStyle style, float pixelSize) {
    TTF_Font* font = FontFor(style, PixelSize(pixelSize));
    int widest = 0;
    int lines = 0;
    std::string_view rest = text;
    while (true) {
        std::size_t end = rest.find('\n');
        // SDL_ttf wants its string ended by a zero: the last line is, as the end of the text.
        const char* line = rest.data();
        if (end != std::string_view::npos) {
            line_.assign(rest.substr(0, end));
            line = line_.c_str();
        }
        int width = 0;
        int height = 0;
        // An empty line, or one that cannot be measured, adds height but no width.
        if (*line != '\0' && TTF_SizeUTF8(font, line, &width, &height) == 0) {
            widest = std::max(widest, width);
        }
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

}  // namespace velmora
