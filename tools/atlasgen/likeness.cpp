/*
 * Ranks pairs of pictures by how alike they look when drawn small. CompareAtSmallestSize lays each
 * picture on the tile, reduces the result to a coarse grid of mean Lab colours, and measures each
 * pair of grids cell against cell. WriteLikenessReport takes entries from the front of the list,
 * so it depends on the ascending sort done there.
 */
#include "likeness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace atlas {

namespace {

constexpr int kGrid = 6;
// What shows round a tile: the board's light backing.
constexpr double kBacking = 0.92;

using Lab = std::array<double, 3>;

// Undoes the sRGB curve for a channel from 0 to 1, because the weights in ToLab apply to linear
// light.
double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(double r, double g, double b) {
    r = Linear(r);
    g = Linear(g);
    b = Linear(b);
    // The divisors are the white point, so pure white comes out near L = 100 with a and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The tile's mean colour in each cell of a coarse grid.
std::vector<Lab> Cells(const vtools::Surface& small) {
    cairo_surface_t* s = small.get();
    cairo_surface_flush(s);
    const int size = cairo_image_surface_get_width(s);
    // The stride is in bytes and a pixel takes four, so this is the step from row to row in
    // pixels.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    std::vector<std::array<double, 4>> sums(kGrid * kGrid, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = px[y * stride + x];
            // Premultiplied ARGB, laid over the backing.
            const double a = (p >> 24 & 0xff) / 255.0;
            // Whole-number scaling picks the cell. At 57 pixels, x = 56 gives 336 / 57 = 5, the
            // last column, and each cell is 9 or 10 pixels wide. The image is taken to be square
            // and at least kGrid wide, or some cells would stay empty and divide by zero.
            auto& cell = sums[(y * kGrid / size) * kGrid + x * kGrid / size];
            // The channel already includes its alpha, so only the backing is weighted:
            // half-transparent white gives 0.5 + 0.5 * 0.92 = 0.96.
            cell[0] += (p >> 16 & 0xff) / 255.0 + (1 - a) * kBacking;
            cell[1] += (p >> 8 & 0xff) / 255.0 + (1 - a) * kBacking;
            cell[2] += (p & 0xff) / 255.0 + (1 - a) * kBacking;
            cell[3] += 1;
        }
    }
    std::vector<Lab> cells;
    for (const auto& c : sums) {
        cells.push_back(ToLab(c[0] / c[3], c[1] / c[3], c[2] / c[3]));
    }
    return cells;
}

double Distance(const std::vector<Lab>& a, const std::vector<Lab>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::hypot(a[i][0] - b[i][0], a[i][1] - b[i][1], a[i][2] - b[i][2]);
    }
    return sum / static_cast<double>(a.size());
}

void PaintScaled(cairo_t* cr, const vtools::Surface& surface, double x, double y, double size) {
    cairo_surface_t* s = surface.get();
    const double w = cairo_image_surface_get_width(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Both axes use the width, so a square surface fills exactly size by size.
    cairo_scale(cr, size / w, size / w);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

vtools::Surface SmallTile(const NamedSprite& tile, const NamedSprite& picture) {
    vtools::Surface small = vtools::MakeSurface(kSmallestTile, kSmallestTile);
    vtools::Context cr = vtools::MakeContext(small);
    PaintScaled(cr.get(), *tile.surface, 0, 0, kSmallestTile);
    // Dividing by 2.0 keeps the half pixel: (57 - 46) / 2 is 5.5, which centres the picture.
    const double inset = (kSmallestTile - kSmallestPicture) / 2.0;
    PaintScaled(cr.get(), *picture.surface, inset, inset, kSmallestPicture);
    return small;
}

std::vector<Likeness> CompareAtSmallestSize(const NamedSprite& tile,
                                            const std::vector<NamedSprite>& pictures) {
    std::vector<std::vector<Lab>> cells;
    // The grids are worked out once per picture and keep the order of `pictures`, so one index
    // serves both lists.
    for (const NamedSprite& picture : pictures) {
        cells.push_back(Cells(SmallTile(tile, picture)));
    }
    std::vector<Likeness> pairs;
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        // Starting after a skips self-pairs and mirrored pairs: 4 pictures give 6 pairs, and a
        // single one gives none.
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            pairs.push_back({pictures[a].name, pictures[b].name, Distance(cells[a], cells[b])});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Likeness& x, const Likeness& y) { return x.distance < y.distance; });
    return pairs;
}

void WriteLikenessReport(const std::vector<Likeness>& pairs, std::size_t count,
                         const std::filesystem::path& path) {
    vtools::Json closest = vtools::Json::array();
    for (std::size_t i = 0; i < std::min(count, pairs.size()); ++i) {
        closest.push_back({{"a", pairs[i].a},
                           {"b", pairs[i].b},
                           {"distance", std::round(pairs[i].distance * 10) / 10}});
    }
    const vtools::Json report = {
        {"tile", kSmallestTile}, {"picture", kSmallestPicture}, {"closest", closest}};
    vtools::WriteTextFile(path, report.dump(1) + "\n");
}

}  // namespace atlas
