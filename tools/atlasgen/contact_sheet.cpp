/*
 * Draws the sprites in a labelled grid over a checkerboard and writes the sheet as a PNG. When a
 * tile is given, a band below shows the pictures on it at the smallest size, then the pairs listed
 * as most alike. WriteContactSheet works out the full height before it makes the surface, so
 * SmallBandHeight has to reserve just the rows that DrawSmallBand fills. The drawing helpers share
 * one cairo context, and each sets the colours and fonts it needs.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstdio>

#include "likeness.h"

namespace atlas {

namespace {

constexpr int kColumns = 10;
constexpr int kCell = 172;
constexpr int kPicture = 150;
constexpr int kLabel = 24;
constexpr int kHeader = 44;
// The small-size band: real pixels, so the sheet shows what a player sees.
constexpr int kSmallColumns = 25;
constexpr int kSmallGap = 8;
constexpr int kSmallLabel = 16;
// Pairs are taken from the front of the list, so the caller passes the closest ones first.
constexpr std::size_t kShownPairs = 8;
constexpr double kBackingGrey = 0.92;

void Checkerboard(cairo_t* cr, int width, int height) {
    vtools::SetColour(cr, {0.86, 0.86, 0.88, 1});
    cairo_paint(cr);
    vtools::SetColour(cr, {0.74, 0.74, 0.77, 1});
    const int square = 12;
    for (int y = 0; y < height; y += square) {
        // Odd rows start one square in: at y = 12 the first x is 12, at y = 24 it is 0 again.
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
    // Drops the shift and the scale, so the label below is placed in sheet pixels.
    cairo_restore(cr);
    // The strip runs from y + 170 to y + 194 and the next row starts at y + 196. The name is
    // centred at y + 182, the middle of the strip.
    cairo_rectangle(cr, x + 2, y + kCell + kLabel - kLabel - 2, kCell - 4, kLabel);
    vtools::SetColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    vtools::UseFont(cr, font, 12);
    const vtools::TextExtents e = vtools::MeasureText(cr, sprite.name);
    // A name too wide for the strip gets a proportionally smaller font: one 205 pixels wide at
    // size 12 is set at 9.6 to fit 164.
    if (e.width > kCell - 8) {
        vtools::UseFont(cr, font, 12 * (kCell - 8) / e.width);
    }
    vtools::CentredTextPath(cr, sprite.name, x + kCell / 2.0, y + kCell + kLabel / 2.0 - 2);
    vtools::SetColour(cr, {0.15, 0.12, 0.2, 1});
    cairo_fill(cr);
}

void Heading(cairo_t* cr, const vtools::Font& font, const std::string& text, int width, int y) {
    cairo_rectangle(cr, 0, y, width, kHeader);
    vtools::SetColour(cr, {0.25, 0.2, 0.35, 1});
    cairo_fill(cr);
    vtools::UseFont(cr, font, 20);
    vtools::CentredTextPath(cr, text, width / 2.0, y + kHeader / 2.0);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

void Label(cairo_t* cr, const vtools::Font& font, const std::string& text, double cx, double cy) {
    vtools::UseFont(cr, font, 11);
    vtools::CentredTextPath(cr, text, cx, cy);
    vtools::SetColour(cr, {0.15, 0.12, 0.2, 1});
    cairo_fill(cr);
}

// Paints at the surface's own size with its top left corner at x, y; no scaling blurs the small
// tiles.
void PaintAt(cairo_t* cr, const vtools::Surface& surface, double x, double y) {
    cairo_set_source_surface(cr, surface.get(), x, y);
    cairo_paint(cr);
}

// The number of a picture's sprite ("block_icon_07" -> "07").
std::string ShortName(const std::string& name) {
    const std::size_t cut = name.find_last_of('_');
    // A name without an underscore is kept whole.
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Rounds the picture rows up and adds one row for the pairs: 26 pictures take two rows, three with
// the pairs. The sheet's height and the band's grey backing both come from here, so a change to
// the layout in DrawSmallBand has to be made here too.
int SmallBandHeight(std::size_t pictures) {
    const int rows = static_cast<int>((pictures + kSmallColumns - 1) / kSmallColumns);
    const int pairRows = 1;
    return kHeader + (rows + pairRows) * (kSmallestTile + kSmallLabel + kSmallGap) + kSmallGap;
}

void DrawSmallBand(cairo_t* cr, const NamedSprite& tile, const std::vector<NamedSprite>& pictures,
                   const std::vector<Likeness>& likeness, const vtools::Font& font, int width,
                   int top) {
    Heading(cr, font,
            "Pictures on the smallest tile (" + std::to_string(kSmallestTile) +
                " px) and the pairs that come closest there",
            width, top);
    vtools::SetColour(cr, {kBackingGrey, kBackingGrey, kBackingGrey, 1});
    cairo_rectangle(cr, 0, top + kHeader, width, SmallBandHeight(pictures.size()) - kHeader);
    cairo_fill(cr);
    const int step = kSmallestTile + kSmallGap;
    const int rowHeight = kSmallestTile + kSmallLabel + kSmallGap;
    // Centres the full 25 columns, so a shorter last row still starts at the same left edge.
    const int left = (width - kSmallColumns * step) / 2;
    int y = top + kHeader + kSmallGap;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int x = left + static_cast<int>(i % kSmallColumns) * step;
        const int row = static_cast<int>(i / kSmallColumns);
        PaintAt(cr, SmallTile(tile, pictures[i]), x, y + row * rowHeight);
        Label(cr, font, ShortName(pictures[i].name), x + kSmallestTile / 2.0,
              y + row * rowHeight + kSmallestTile + kSmallLabel / 2.0);
    }
    // Steps past the picture rows with the same rounding as SmallBandHeight, which puts the pairs
    // in the row reserved for them.
    y += static_cast<int>((pictures.size() + kSmallColumns - 1) / kSmallColumns) * rowHeight;
    // Looks a pair's sprite up by name; each name in likeness has to belong to one of the
    // pictures.
    const auto find = [&](const std::string& name) {
        return *std::find_if(pictures.begin(), pictures.end(),
                             [&](const NamedSprite& p) { return p.name == name; });
    };
    // Two tiles 4 pixels apart, then three gaps (24 pixels) before the next pair.
    const int pairWidth = 2 * kSmallestTile + 4 + kSmallGap * 3;
    for (std::size_t i = 0; i < std::min(kShownPairs, likeness.size()); ++i) {
        const int x = left + static_cast<int>(i) * pairWidth;
        PaintAt(cr, SmallTile(tile, find(likeness[i].a)), x, y);
        PaintAt(cr, SmallTile(tile, find(likeness[i].b)), x + kSmallestTile + 4, y);
        char text[64];
        std::snprintf(text, sizeof text, "%s-%s: %.1f", ShortName(likeness[i].a).c_str(),
                      ShortName(likeness[i].b).c_str(), likeness[i].distance);
        // Half of two tiles and the 4 pixels between them is kSmallestTile + 2, so the text sits
        // under the middle of the pair.
        Label(cr, font, text, x + kSmallestTile + 2, y + kSmallestTile + kSmallLabel / 2.0);
    }
}

}  // namespace

// A null tile leaves out the small-size band, and pictures and likeness are then not used. The
// grid's rows round up: 23 sprites make 3 rows, and the grid with its heading is 44 + 3 * 196 =
// 632 pixels high.
void WriteContactSheet(const std::vector<NamedSprite>& sprites, const NamedSprite* tile,
                       const std::vector<NamedSprite>& pictures,
                       const std::vector<Likeness>& likeness, const vtools::Font& font,
                       const std::filesystem::path& path) {
    const int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCell;
    const int spritesHeight = kHeader + rows * (kCell + kLabel);
    const int height = spritesHeight + (tile ? SmallBandHeight(pictures.size()) : 0);
    vtools::Surface sheet = vtools::MakeSurface(width, height);
    vtools::Context cr = vtools::MakeContext(sheet);
    Checkerboard(cr.get(), width, height);
    Heading(cr.get(), font, "GameAtlas: " + std::to_string(sprites.size()) + " sprites", width, 0);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Fills row by row: sprite 23 goes to column 3 of row 2, at x = 516 and y = 436.
        const int col = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        DrawCell(cr.get(), sprites[i], font, col * kCell, kHeader + row * (kCell + kLabel));
    }
    if (tile) {
        DrawSmallBand(cr.get(), *tile, pictures, likeness, font, width, spritesHeight);
    }
    vtools::WritePng(sheet, path);
}

}  // namespace atlas
