/*
 * Loads font files through FreeType for use with Cairo, and measures and draws text and emoji with
 * them. A Font ties its FreeType face to the Cairo face, which then decides when both are
 * released. UseFont has to be called before MeasureText or CentredTextPath, because both work with
 * the font currently set on the context, while DrawEmoji sets its own.
 */
#include "velmora_tools/fonts.h"

#include <algorithm>

#include "velmora_tools/recipe.h"

namespace vtools {

namespace {

FT_Library SharedFreeType() {
    // Started once, on first use, and shared by all fonts. If starting fails, the exception leaves
    // the variable unset and the next call tries again.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            throw ToolError("cannot start FreeType");
        }
        return lib;
    }();
    return library;
}

// Cairo tells user data apart by the address of the key, so its content does not matter.
const cairo_user_data_key_t kFaceKey{};

void ReleaseFreeTypeFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

Font::Font(const std::filesystem::path& file, int loadFlags) {
    if (FT_New_Face(SharedFreeType(), file.c_str(), 0, &ftFace_) != 0) {
        throw ToolError("cannot open font " + file.string());
    }
    face_ = cairo_ft_font_face_create_for_ft_face(ftFace_, loadFlags);
    // Hands the FreeType face over to the Cairo face, which releases it when its last reference
    // goes. If this fails the callback is not attached, so both faces are released by hand below.
    if (cairo_font_face_set_user_data(face_, &kFaceKey, ftFace_, ReleaseFreeTypeFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        FT_Done_Face(ftFace_);
        throw ToolError("cannot wrap font " + file.string());
    }
}

Font::~Font() {
    // Drops only this object's reference. A context may still hold the Cairo face, so the FreeType
    // face must not be freed here.
    cairo_font_face_destroy(face_);
}

bool Font::HasCodepoint(std::uint32_t codepoint) const {
    // FreeType returns index 0 for a character the font does not have.
    return GlyphIndex(codepoint) != 0;
}

unsigned long Font::GlyphIndex(std::uint32_t codepoint) const {
    return FT_Get_Char_Index(ftFace_, codepoint);
}

void UseFont(cairo_t* cr, const Font& font, double size) {
    cairo_set_font_face(cr, font.Face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, shapes and distances are not snapped to whole pixels, so text keeps its
    // proportions at any size.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextExtents MeasureText(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing};
}

void CentredTextPath(cairo_t* cr, const std::string& utf8, double cx, double cy) {
    const TextExtents e = MeasureText(cr, utf8);
    // Centres the visible ink and not the advance box, which is why the bearings are taken off.
    // With width 40, bearing 2 and cx 100, the text starts at 78 and its ink covers 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.bearingX, cy - e.height / 2 - e.bearingY);
    cairo_text_path(cr, utf8.c_str());
}

void DrawEmoji(cairo_t* cr, const Font& emoji, std::uint32_t codepoint, double x, double y,
               double size) {
    const unsigned long index = emoji.GlyphIndex(codepoint);
    if (index == 0) {
        throw ToolError("the emoji font has no picture for U+" + std::to_string(codepoint));
    }
    cairo_save(cr);
    UseFont(cr, emoji, size);
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t e;
    cairo_glyph_extents(cr, &glyph, 1, &e);
    // Pick the font size at which the ink box fills the target box, so the bitmap strike is
    // resampled once.
    UseFont(cr, emoji, size * size / std::max(e.width, e.height));
    cairo_glyph_extents(cr, &glyph, 1, &e);
    glyph.x = x + size / 2 - e.x_bearing - e.width / 2;
    glyph.y = y + size / 2 - e.y_bearing - e.height / 2;
    cairo_show_glyphs(cr, &glyph, 1);
    cairo_restore(cr);
}

// Encodes one code point in one to four bytes: the first byte tells the length and each later one
// carries six bits. For example, 0x20ac becomes e2 82 ac. The value is not checked, so it must be
// a valid code point.
std::string Utf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

}  // namespace vtools
