/*
 * Wraps Cairo for the drawing tools: it makes surfaces and contexts, builds paths and gradients,
 * blurs, and writes PNG files. The path functions only append closed outlines, and the caller then
 * fills or strokes them. SoftShadow joins most of the parts: it draws a path on a temporary
 * surface, blurs that surface and paints it back under whatever the caller draws next. Failures to
 * make a surface or write a file are thrown as ToolError.
 */
#include "velmora_tools/cairo_util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vtools {

Surface MakeSurface(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through the status of the surface it returns and not through a null
    // pointer, so the status has to be checked.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                        " surface");
    }
    return s;
}

Context MakeContext(const Surface& surface) {
    Context c(cairo_create(surface.get()));
    cairo_set_antialias(c.get(), CAIRO_ANTIALIAS_BEST);
    return c;
}

void WritePng(const Surface& surface, const std::filesystem::path& path) {
    // A bare file name has no parent, so there is no folder to create.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot write " + path.string());
    }
}

void SetColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddStop(cairo_pattern_t* p, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

Pattern VerticalGradient(double y0, double y1, const Rgba& top, const Rgba& bottom) {
    Pattern p(cairo_pattern_create_linear(0, y0, 0, y1));
    AddStop(p.get(), 0, top);
    AddStop(p.get(), 1, bottom);
    return p;
}

Pattern RadialGradient(double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    Pattern p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r));
    AddStop(p.get(), 0, inner);
    AddStop(p.get(), 1, outer);
    return p;
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is limited to half the shorter side, so that the corner arcs cannot overlap: a
    // radius of 30 on a box 40 high becomes 20.
    const double r = std::min({radius, w / 2, h / 2});
    // Starts a fresh outline; without this the first arc would be joined by a line to the end of
    // any earlier path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    // Tips and notches alternate, half a point apart. Without rotation the first tip points
    // straight up, and with 5 points there is a corner every 36 degrees.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {

// One horizontal or vertical running-sum pass over the four channels.
void BoxPass(std::vector<std::uint32_t>& px, int width, int height, int stride, int radius,
             bool horizontal) {
    // The stride is counted in pixels here, not in bytes.
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<std::uint32_t> line(length);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? px[l * stride + i] : px[i * stride + l];
        };
        // The line is copied first because the results overwrite px while the sliding window still
        // needs the old values.
        for (int i = 0; i < length; ++i) {
            line[i] = at(i);
        }
        std::uint32_t sum[4] = {0, 0, 0, 0};
        auto channel = [](std::uint32_t v, int c) { return (v >> (8 * c)) & 0xffu; };
        // Pixels beyond the ends count as fully transparent, so shapes fade out towards the
        // surface's edges.
        auto sample = [&](int i) { return (i < 0 || i >= length) ? 0u : line[i]; };
        // Fills the window for pixel 0. After that each step adds one pixel and drops one, so the
        // cost does not grow with the radius.
        for (int i = -radius; i <= radius; ++i) {
            for (int c = 0; c < 4; ++c) {
                sum[c] += channel(sample(i), c);
            }
        }
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding half the window rounds to the nearest value: with radius 3, a lone 255
                // gives (255 + 3) / 7 = 36. The mean never exceeds 255, so it cannot spill into
                // the next channel.
                out |= ((sum[c] + window / 2) / window) << (8 * c);
                sum[c] += channel(sample(i + radius + 1), c);
                sum[c] -= channel(sample(i - radius), c);
            }
            at(i) = out;
        }
    }
}

}  // namespace

void BlurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) {
        return;
    }
    // Cairo must finish pending drawing before the pixels are read directly, and must be told
    // through the mark_dirty call below that they have changed.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<std::uint32_t> px(data, data + static_cast<std::size_t>(stride) * height);
    // Three box blurs in a row come close to a Gaussian. Together they spread colour up to three
    // times the radius, so radius 3 reaches 9 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(px, width, height, stride, radius, true);
        BoxPass(px, width, height, stride, radius, false);
    }
    std::copy(px.begin(), px.end(), data);
    cairo_surface_mark_dirty(surface);
}

void SoftShadow(cairo_t* cr, int width, int height, const PathFn& path, const Rgba& colour,
                double dx, double dy, int blurRadius) {
    Surface layer = MakeSurface(width, height);
    {
        Context lc = MakeContext(layer);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // The layer takes over the caller's matrix, so the shadow lands under the shape even on a
        // moved or turned canvas. The offset is added afterwards and therefore follows that matrix
        // too.
        cairo_set_matrix(lc.get(), &m);
        cairo_translate(lc.get(), dx, dy);
        path(lc.get());
        SetColour(lc.get(), colour);
        cairo_fill(lc.get());
    }
    BlurSurface(layer.get(), blurRadius);
    cairo_save(cr);
    // The layer already holds device pixels, so it is painted with no transform; otherwise the
    // matrix would be applied twice.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace vtools
