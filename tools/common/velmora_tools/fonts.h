#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <cairo-ft.h>
#include <cairo.h>

namespace vtools {

// One font file opened with FreeType and wrapped for cairo. cairo keeps the FreeType face alive
// for as long as it holds the font, so glyph caches never outlive their face.
class Font {
  public:
    Font(const std::filesystem::path& file, int loadFlags);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    cairo_font_face_t* Face() const { return face_; }
    bool HasCodepoint(std::uint32_t codepoint) const;
    unsigned long GlyphIndex(std::uint32_t codepoint) const;

  private:
    cairo_font_face_t* face_ = nullptr;
    FT_Face ftFace_ = nullptr;
};

// Sets the font and options that keep text rendering the same on every machine.
void UseFont(cairo_t* cr, const Font& font, double size);

struct TextExtents {
    double width = 0, height = 0, bearingX = 0, bearingY = 0;
};
TextExtents MeasureText(cairo_t* cr, const std::string& utf8);

// Adds the outline of a line of text to the path, centred on (cx, cy) by its ink box.
void CentredTextPath(cairo_t* cr, const std::string& utf8, double cx, double cy);

// Draws one colour glyph of a bitmap emoji font scaled to fit a size x size box at (x, y).
void DrawEmoji(cairo_t* cr, const Font& emoji, std::uint32_t codepoint, double x, double y,
               double size);

std::string Utf8(std::uint32_t codepoint);

}  // namespace vtools
