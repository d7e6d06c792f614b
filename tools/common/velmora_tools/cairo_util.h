#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <cairo.h>

#include "velmora_tools/recipe.h"

namespace vtools {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

Surface MakeSurface(int width, int height);
Context MakeContext(const Surface& surface);
void WritePng(const Surface& surface, const std::filesystem::path& path);

void SetColour(cairo_t* cr, const Rgba& c);
void AddStop(cairo_pattern_t* p, double offset, const Rgba& c);
Pattern VerticalGradient(double y0, double y1, const Rgba& top, const Rgba& bottom);
Pattern RadialGradient(double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

// Path builders: they only add to the current path.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);

using PathFn = std::function<void(cairo_t*)>;

// A blurred copy of a filled path, painted under whatever is drawn next: the soft shadows and
// glows of the whole game come from here so they all have the same feel.
void SoftShadow(cairo_t* cr, int width, int height, const PathFn& path, const Rgba& colour,
                double dx, double dy, int blurRadius);

// Box blur, three passes (close to a Gaussian), in place on a premultiplied ARGB surface.
void BlurSurface(cairo_surface_t* surface, int radius);

}  // namespace vtools
