#include "contact_sheet.h"

#include <algorithm>

namespace atlas {

namespace {

constexpr int kColumns = 10;
constexpr int kCell = 172;
constexpr int kPicture = 150;
constexpr int kLabel = 24;
constexpr int kHeader = 44;

void Checkerboard(cairo_t* cr, int width, int height) {
    vtools::SetColour(cr, {0.86, 0.86, 0.88, 1});
    cairo_paint(cr);
    vtools::SetColour(cr, {0.74, 0.74, 0.77, 1});
    const int square = 12;
    for (int y = 0; y < height; y += square) {
        for (int x = (y / square % 2) * square; x < width; x += 2 * square) {
            cairo_rectangle(cr, x, y, square, square);
        }
    }
    cairo_fill(cr);
}

void DrawCell(cairo_t* cr, const NamedSprite& sprite, const vtools::Font& font, int x, int y) {
    cairo_surface_t* s = sprite.surface->get();
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    // Shrink big sprites to fit; never enlarge, so the sheet shows real pixels.
    const double scale = std::min(1.0, static_cast<double>(kPicture) / std::max(w, h));
    cairo_save(cr);
    cairo_translate(cr, x + (kCell - w * scale) / 2, y + 6 + (kPicture - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, x + 2, y + kCell + kLabel - kLabel - 2, kCell - 4, kLabel);
    vtools::SetColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    vtools::UseFont(cr, font, 12);
    const vtools::TextExtents e = vtools::MeasureText(cr, sprite.name);
    if (e.width > kCell - 8) {
        vtools::UseFont(cr, font, 12 * (kCell - 8) / e.width);
    }
    vtools::CentredTextPath(cr, sprite.name, x + kCell / 2.0, y + kCell + kLabel / 2.0 - 2);
    vtools::SetColour(cr, {0.15, 0.12, 0.2, 1});
    cairo_fill(cr);
}

}  // namespace

void WriteContactSheet(const std::vector<NamedSprite>& sprites, const vtools::Font& font,
                       const std::filesystem::path& path) {
    const int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCell;
    const int height = kHeader + rows * (kCell + kLabel);
    vtools::Surface sheet = vtools::MakeSurface(width, height);
    vtools::Context cr = vtools::MakeContext(sheet);
    Checkerboard(cr.get(), width, height);
    cairo_rectangle(cr.get(), 0, 0, width, kHeader);
    vtools::SetColour(cr.get(), {0.25, 0.2, 0.35, 1});
    cairo_fill(cr.get());
    vtools::UseFont(cr.get(), font, 20);
    const std::string title = "GameAtlas: " + std::to_string(sprites.size()) + " sprites";
    vtools::CentredTextPath(cr.get(), title, width / 2.0, kHeader / 2.0);
    vtools::SetColour(cr.get(), {1, 1, 1, 1});
    cairo_fill(cr.get());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        DrawCell(cr.get(), sprites[i], font, col * kCell, kHeader + row * (kCell + kLabel));
    }
    vtools::WritePng(sheet, path);
}

}  // namespace atlas
