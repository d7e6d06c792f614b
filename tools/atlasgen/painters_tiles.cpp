// Board pieces: the tiles, their pictures and the effects drawn over them.
#include <cmath>
#include <vector>

#include "painters.h"
#include "velmora_tools/cairo_util.h"

namespace atlas {

using vtools::Rgba;

namespace {

// Paints board sprites, from emoji pictures and glyphs to tile bodies and the effects laid over
// them, with sizes taken from the Canvas and tuning values from the recipe. The front and back
// tiles share one geometry: TileShape computes it, TileBody paints the side, and FacePath and
// FaceGloss work on the smaller face above it. Soft effects are drawn on a separate layer, blurred
// and then painted onto the canvas. Nothing is kept between calls, and even the stone's irregular
// look comes from a seed. AddTilePainters makes the painters available by name.
std::uint32_t ParseCodepoint(const std::string& hex) {
    // Base 16, so "1F600" becomes 128512. std::stoul throws when the text does not begin with a
    // number, and it ignores whatever follows the last hex digit.
    return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

// A picture from the colour emoji font. So that fifty of them stay apart on the smallest tile,
// each may sit on a disc of its own colour ("backdrop") and carry a dark outline ("outline", in
// pixels) that keeps its shape readable when it is small.
void Emoji(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double inset = c.Number("inset", 8);
    // The key's presence switches the disc on, so the transparent fallback colour below is not
    // what leaves it out.
    if (c.recipe.contains("backdrop")) {
        const Rgba disc = c.Colour("backdrop", {1, 1, 1, 0});
        vtools::CirclePath(cr, c.w / 2.0, c.h / 2.0, c.w * 0.47);
        vtools::Pattern shade =
            vtools::RadialGradient(c.w * 0.42, c.h * 0.38, c.w * 0.55, disc.Lighter(0.25), disc);
        cairo_set_source(cr, shade.get());
        // The path is kept for the border. With a width of 100 the disc has radius 47 and the 3
        // pixel border reaches 48.5, just inside the canvas.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        vtools::SetColour(cr, disc.Darker(0.25));
        cairo_stroke(cr);
    }
    // The picture gets its own layer because it is used in two ways: its alpha as a stencil for
    // the outline, and its colours for the final paint.
    vtools::Surface picture = vtools::MakeSurface(c.w, c.h);
    {
        vtools::Context pc = vtools::MakeContext(picture);
        vtools::DrawEmoji(pc.get(), c.fonts.emoji, ParseCodepoint(c.Text("codepoint")), inset,
                          inset, c.w - 2 * inset);
    }
    const double outline = c.Number("outline", 0);
    if (outline > 0) {
        // The picture's shape, widened in every direction, in the outline colour.
        vtools::SetColour(cr, c.Colour("outline_colour", {0.18, 0.13, 0.2, 0.9}));
        // Sixteen copies are stamped in a circle whose radius is the outline width. For an outline
        // of 4 the first is shifted by (4, 0), the third by about (2.8, 2.8) and the fifth by (0,
        // 4). An outline wider than `inset` can run off the canvas.
        constexpr int kSteps = 16;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * M_PI * i / kSteps;
            // The mask takes just the alpha of the picture and paints with the current source, so
            // the outline colour has to be set before the loop.
            cairo_mask_surface(cr, picture.get(), outline * std::cos(a), outline * std::sin(a));
        }
    }
    // Painted last, so that it covers the inside of the stamped copies and leaves only their edge
    // visible.
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_paint(cr);
}

// A white glyph with a faint dark rim: white so the face can tint it, the rim so it stays
// readable on a light tile.
void WhiteGlyph(const Canvas& c) {
    cairo_t* cr = c.cr;
    vtools::UseFont(cr, c.fonts.bold, c.Number("font_size", 84));
    const std::string text = c.Text("text");
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const double maxWidth = c.w * 0.8;
    const vtools::TextExtents e = vtools::MeasureText(cr, text);
    // Shrinks the font in proportion when the text is wider than 80 percent of the canvas: 120
    // pixels of text on a width of 100 gives 84 * 80 / 120 = 56. Shorter text keeps its size.
    if (e.width > maxWidth) {
        vtools::UseFont(cr, c.fonts.bold, c.Number("font_size", 84) * maxWidth / e.width);
    }
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { vtools::CentredTextPath(s, text, cx, cy); },
        {0, 0, 0, 0.35}, 0, 3, 3);
    vtools::CentredTextPath(cr, text, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    vtools::SetColour(cr, {0.2, 0.12, 0.1, 0.35});
    // The rim goes first and the path is kept, so the white fill covers the inner half of the
    // stroke and 3 pixels remain around the glyph.
    cairo_stroke_preserve(cr);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// The outer box of a tile with its corner radius. `depth` is the height of the strip at the bottom
// where the side shows below the face.
struct TileGeometry {
    double x, y, w, h, radius, depth;
};

// The box sits 1 pixel above the even margin, which leaves more room below for the shadow. A
// canvas of 100 by 100 gives x = 4, y = 3, w = 92 and h = 91, so 6 pixels stay free at the bottom.
TileGeometry TileShape(const Canvas& c) {
    const double m = 4;
    return {m, m - 1, c.w - 2 * m, c.h - 2 * m - 1, c.Number("radius", 20), c.Number("depth", 8)};
}

// The body every tile shares: soft shadow, darker side showing the depth, then the face path.
void TileBody(const Canvas& c, const TileGeometry& g, const Rgba& side) {
    cairo_t* cr = c.cr;
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { vtools::RoundedRectPath(s, g.x, g.y, g.w, g.h, g.radius); },
        {0.15, 0.1, 0.2, 0.35}, 0, 2, 2);
    // The side fills the full box, including the part under the face. The callers then paint the
    // face over it with FacePath, and what remains visible is the bottom strip and a thin edge.
    vtools::RoundedRectPath(cr, g.x, g.y, g.w, g.h, g.radius);
    vtools::Pattern sidePaint = vtools::VerticalGradient(g.y, g.y + g.h, side, side.Darker(0.2));
    cairo_set_source(cr, sidePaint.get());
    cairo_fill(cr);
}

void FacePath(cairo_t* cr, const TileGeometry& g) {
    // One pixel in from the box at the left, top and right, and `depth` pixels up from its bottom.
    // For a box that starts at 3 and is 91 high with depth 8, the face runs from 4 to 86 and the
    // side shows from there to 94. The radius shrinks along with the inset so the corners stay
    // parallel.
    vtools::RoundedRectPath(cr, g.x + 1, g.y + 1, g.w - 2, g.h - g.depth - 1, g.radius - 1);
}

void FaceGloss(cairo_t* cr, const TileGeometry& g) {
    vtools::RoundedRectPath(cr, g.x + 3, g.y + 3, g.w - 6, (g.h - g.depth) * 0.45, g.radius - 3);
    // The gradient ends a little below the shape, at 0.5 of the face height against 3 pixels plus
    // 0.45. On a face of 83 pixels that is 41.5 against about 40.4, so the gloss is almost
    // transparent at its lower edge and shows no hard line.
    vtools::Pattern gloss =
        vtools::VerticalGradient(g.y, g.y + (g.h - g.depth) * 0.5, {1, 1, 1, 0.55}, {1, 1, 1, 0});
    cairo_set_source(cr, gloss.get());
    cairo_fill(cr);
}

void TileFront(const Canvas& c) {
    cairo_t* cr = c.cr;
    const TileGeometry g = TileShape(c);
    // Light and nearly neutral: the faces tint the tile (pressed yellow, numbered pink, ...).
    TileBody(c, g, c.Colour("side", {0.78, 0.75, 0.74, 1}));
    FacePath(cr, g);
    vtools::Pattern face = vtools::VerticalGradient(g.y, g.y + g.h - g.depth, {1, 1, 1, 1},
                                                    c.Colour("face_bottom", {0.93, 0.92, 0.91, 1}));
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
    FaceGloss(cr, g);
    // The gloss has used up the path, so it is built again; the bright edge is stroked last to lie
    // over the gloss.
    FacePath(cr, g);
    cairo_set_line_width(cr, 1.5);
    vtools::SetColour(cr, {1, 1, 1, 0.9});
    cairo_stroke(cr);
}

void TileBack(const Canvas& c) {
    cairo_t* cr = c.cr;
    const TileGeometry g = TileShape(c);
    const Rgba base = c.Colour("colour", {0.36, 0.62, 0.9, 1});
    TileBody(c, g, base.Darker(0.35));
    FacePath(cr, g);
    vtools::Pattern face =
        vtools::VerticalGradient(g.y, g.y + g.h - g.depth, base.Lighter(0.25), base.Darker(0.05));
    cairo_set_source(cr, face.get());
    // The path is kept because the same outline serves as the clip for the lattice.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // A diagonal lattice of small diamonds, the classic card back.
    vtools::SetColour(cr, base.Lighter(0.45).WithAlpha(0.45));
    const double step = 15;
    // Starts one step outside the box and ends past it, so that the pattern has no gaps at the
    // borders; the clip cuts off the excess.
    for (double y = g.y - step; y < g.y + g.h + step; y += step) {
        for (double x = g.x - step; x < g.x + g.w + step; x += step) {
            // Odd rows are shifted by half a step, 7.5 pixels. The row above the box has index -1
            // and moves by -7.5, which gives the same staggering.
            const double ox = (static_cast<int>((y - g.y) / step) % 2) * step / 2;
            cairo_move_to(cr, x + ox, y - 4);
            cairo_line_to(cr, x + ox + 4, y);
            cairo_line_to(cr, x + ox, y + 4);
            cairo_line_to(cr, x + ox - 4, y);
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
    // Lifts the clip, so the frame, disc and star that follow are drawn without it.
    cairo_restore(cr);
    const double cx = c.w / 2.0;
    // The middle of the face, not of the canvas: with the default depth on a canvas 100 high it is
    // 44.5 instead of 50.
    const double cy = g.y + (g.h - g.depth) / 2;
    vtools::RoundedRectPath(cr, g.x + 10, g.y + 10, g.w - 20, g.h - g.depth - 20, g.radius - 8);
    cairo_set_line_width(cr, 3);
    vtools::SetColour(cr, {1, 1, 1, 0.75});
    cairo_stroke(cr);
    vtools::CirclePath(cr, cx, cy, 22);
    vtools::SetColour(cr, base.Darker(0.15));
    cairo_fill(cr);
    vtools::StarPath(cr, cx, cy, 17, 7.5, 5);
    vtools::SetColour(cr, {1, 0.96, 0.8, 1});
    cairo_fill(cr);
    // Comes last so that the lattice, the frame and the star all appear to lie under the same
    // shine.
    FaceGloss(cr, g);
}

// Rough stone: a lumpy outline, grey speckles and two cracks, so it reads as "not a tile".
void TileStone(const Canvas& c) {
    cairo_t* cr = c.cr;
    const TileGeometry g = TileShape(c);
    const Rgba stone = c.Colour("colour", {0.6, 0.58, 0.55, 1});
    // A given seed yields the same stone each time. The outline and the speckles draw from this
    // one sequence in turn, so an extra draw, or a different number of corners, changes everything
    // after it.
    vtools::SeededRandom rng(static_cast<std::uint32_t>(c.Number("seed", 7)));
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    std::vector<std::pair<double, double>> outline;
    const int corners = 11;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        const double r = (c.w / 2.0 - 6) * rng.Uniform(0.86, 1.0);
        // Push towards a square so stones fill their cell like tiles do.
        const double sx = std::copysign(std::pow(std::abs(std::cos(a)), 0.6), std::cos(a));
        const double sy = std::copysign(std::pow(std::abs(std::sin(a)), 0.6), std::sin(a));
        outline.emplace_back(cx + r * sx, cy + r * sy);
    }
    // Smooths the polygon: the curve runs from the middle of one side to the middle of the next,
    // and the corner between them is both control points. It starts in the middle of the first
    // side, so corner 0 is handled by the extra curve after the loop, which leads back to the
    // start.
    auto lumpy = [&](cairo_t* s, double dy) {
        cairo_new_sub_path(s);
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& p = outline[i];
            const auto& q = outline[(i + 1) % n];
            const double mx = (p.first + q.first) / 2;
            const double my = (p.second + q.second) / 2 + dy;
            if (i == 0) {
                cairo_move_to(s, mx, my);
            } else {
                cairo_curve_to(s, p.first, p.second + dy, p.first, p.second + dy, mx, my);
            }
        }
        const auto& p = outline[0];
        const auto& q = outline[1];
        cairo_curve_to(s, p.first, p.second + dy, p.first, p.second + dy, (p.first + q.first) / 2,
                       (p.second + q.second) / 2 + dy);
        cairo_close_path(s);
    };
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { lumpy(s, 3); }, {0.1, 0.08, 0.1, 0.45}, 0, 2, 3);
    // The same outline is painted dark 2 pixels down and then as the face 2 pixels up, so 4 pixels
    // of dark side remain at the bottom.
    lumpy(cr, 2);
    vtools::SetColour(cr, stone.Darker(0.45));
    cairo_fill(cr);
    lumpy(cr, -2);
    vtools::Pattern face = vtools::RadialGradient(cx - 18, cy - 22, c.w * 0.7, stone.Lighter(0.35),
                                                  stone.Darker(0.25));
    cairo_set_source(cr, face.get());
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 40; ++i) {
        // x and y are drawn in statements of their own, which fixes the order of the random
        // numbers; C++ leaves the order open between arguments of one call.
        const double x = rng.Uniform(g.x, g.x + g.w);
        const double y = rng.Uniform(g.y, g.y + g.h);
        vtools::CirclePath(cr, x, y, rng.Uniform(1.2, 3.5));
        vtools::SetColour(cr, (i % 3 == 0) ? stone.Lighter(0.5).WithAlpha(0.5)
                                           : stone.Darker(0.4).WithAlpha(0.45));
        cairo_fill(cr);
    }
    vtools::SetColour(cr, stone.Darker(0.6).WithAlpha(0.8));
    // Three lines in one path: the first crack, a branch that starts at its second point, and a
    // separate crack at the lower right. The offsets are in pixels and do not grow with the
    // canvas.
    cairo_move_to(cr, cx - 30, cy - 38);
    cairo_line_to(cr, cx - 14, cy - 12);
    cairo_line_to(cr, cx - 22, cy + 6);
    cairo_line_to(cr, cx - 4, cy + 24);
    cairo_move_to(cr, cx - 14, cy - 12);
    cairo_line_to(cr, cx + 8, cy - 18);
    cairo_move_to(cr, cx + 36, cy + 10);
    cairo_line_to(cr, cx + 20, cy + 22);
    cairo_line_to(cr, cx + 26, cy + 40);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The border is stroked after the clip is gone, so its full width shows and covers the cut
    // edges of the speckles.
    lumpy(cr, -2);
    cairo_set_line_width(cr, 2);
    vtools::SetColour(cr, stone.Darker(0.5));
    cairo_stroke(cr);
}

// A white rounded ring with a soft halo; white so the game can tint and pulse it.
void SelectFrame(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double m = c.Number("margin", 8);
    const double radius = c.Number("radius", 24);
    const double width = c.Number("width", 7);
    // Strokes as well as builds the path, 4 pixels wider than the frame, so 2 pixels of the halo
    // show on each side even before the blur.
    auto ring = [&](cairo_t* s) {
        vtools::RoundedRectPath(s, m, m, c.w - 2 * m, c.h - 2 * m, radius);
        cairo_set_line_width(s, width + 4);
        cairo_stroke(s);
    };
    vtools::Surface halo = vtools::MakeSurface(c.w, c.h);
    {
        vtools::Context hc = vtools::MakeContext(halo);
        vtools::SetColour(hc.get(), {1, 1, 1, 0.8});
        ring(hc.get());
    }
    vtools::BlurSurface(halo.get(), 3);
    cairo_set_source_surface(cr, halo.get(), 0, 0);
    cairo_paint(cr);
    vtools::RoundedRectPath(cr, m, m, c.w - 2 * m, c.h - 2 * m, radius);
    cairo_set_line_width(cr, width);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_stroke(cr);
}

// The hint's outer ring: golden corner brackets around the cell.
void HintRing(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba gold = c.Colour("colour", {1, 0.78, 0.2, 1});
    const double m = 8;
    const double len = c.w * 0.28;
    auto brackets = [&](cairo_t* s) {
        // Four separate corners, each begun with its own move, so no line joins them. At a width
        // of 100 the arms are 28 long and leave a gap of 28 between them.
        const double l = m, t = m, r = c.w - m, b = c.h - m;
        cairo_move_to(s, l, t + len);
        cairo_line_to(s, l, t);
        cairo_line_to(s, l + len, t);
        cairo_move_to(s, r - len, t);
        cairo_line_to(s, r, t);
        cairo_line_to(s, r, t + len);
        cairo_move_to(s, r, b - len);
        cairo_line_to(s, r, b);
        cairo_line_to(s, r - len, b);
        cairo_move_to(s, l + len, b);
        cairo_line_to(s, l, b);
        cairo_line_to(s, l, b - len);
        cairo_set_line_cap(s, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(s, CAIRO_LINE_JOIN_ROUND);
    };
    // Three strokes on the same line, from wide to narrow: 12 dark, 8 gold and 3 light. Each
    // leaves part of the one before visible at both sides.
    brackets(cr);
    cairo_set_line_width(cr, 12);
    vtools::SetColour(cr, gold.Darker(0.35));
    cairo_stroke(cr);
    brackets(cr);
    cairo_set_line_width(cr, 8);
    vtools::SetColour(cr, gold);
    cairo_stroke(cr);
    brackets(cr);
    cairo_set_line_width(cr, 3);
    vtools::SetColour(cr, gold.Lighter(0.6));
    cairo_stroke(cr);
}

// A soft rounded glow covering the cell; the hint pulses its alpha.
void Glow(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba colour = c.Colour("colour", {1, 0.9, 0.45, 1});
    const int blur = static_cast<int>(c.Number("blur", 8));
    vtools::Surface layer = vtools::MakeSurface(c.w, c.h);
    {
        vtools::Context lc = vtools::MakeContext(layer);
        // The margin grows with the blur to give it room to fade out: the default of 8 gives 17.6
        // pixels on each side. The canvas must be wider and higher than twice that.
        const double m = blur * 2.2;
        vtools::RoundedRectPath(lc.get(), m, m, c.w - 2 * m, c.h - 2 * m, c.Number("radius", 22));
        cairo_set_line_width(lc.get(), c.Number("width", 10));
        vtools::SetColour(lc.get(), colour);
        cairo_stroke_preserve(lc.get());
        vtools::SetColour(lc.get(), colour.WithAlpha(0.35));
        cairo_fill(lc.get());
    }
    vtools::BlurSurface(layer.get(), blur);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
}

// One frame of the removal burst: a flash, an expanding ring and sparkles flying out; the last
// frame is almost empty so the effect visibly ends.
void Burst(const Canvas& c) {
    cairo_t* cr = c.cr;
    // Progress from 0 in the first frame to 1 in the last. With 8 frames, frame 3 is at about 0.43
    // and still has the flash, and frame 4 at about 0.57 has not. `frames` must be at least 2,
    // because the divisor is one less.
    const double t = c.Number("frame", 0) / (c.Number("frames", 8) - 1);
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const double reach = c.w / 2.0 - 8;
    const Rgba warm = c.Colour("colour", {1, 0.85, 0.35, 1});
    // Stays bright for the first half, then fades quickly: it reads as a pop, not a fade.
    const double fade = 1 - t * t;
    if (t < 0.5) {
        // The flash's centre alpha falls to 0 exactly at t = 0.5, so leaving the flash out from
        // then on makes no visible jump.
        vtools::Pattern flash = vtools::RadialGradient(
            cx, cy, reach * (0.45 + 0.8 * t), {1, 1, 0.95, 1 - t / 0.5}, warm.WithAlpha(0));
        vtools::CirclePath(cr, cx, cy, reach);
        cairo_set_source(cr, flash.get());
        cairo_fill(cr);
    }
    // The square root makes the ring start fast and slow down: from 0.3 of the reach it has got to
    // 0.61 at a quarter of the time and ends at 0.92.
    const double ringR = reach * (0.3 + 0.62 * std::sqrt(t));
    vtools::CirclePath(cr, cx, cy, ringR);
    cairo_set_line_width(cr, 3 + 14 * (1 - t));
    vtools::SetColour(cr, warm.WithAlpha(0.95 * fade));
    cairo_stroke(cr);
    vtools::CirclePath(cr, cx, cy, ringR);
    cairo_set_line_width(cr, 1 + 5 * (1 - t));
    vtools::SetColour(cr, Rgba{1, 1, 1, 0.9 * fade});
    cairo_stroke(cr);
    const int sparkles = 8;
    for (int i = 0; i < sparkles; ++i) {
        const double a = 2 * M_PI * i / sparkles + 0.3;
        // Even sparkles are larger, warm and fly the full distance; odd ones are smaller, white
        // and stop at 0.8 of it. The 8 pixels kept out of `reach` hold the tips, since a size of
        // 15 has shrunk to 6 by the end.
        const double r = reach * (0.25 + 0.75 * std::sqrt(t)) * (i % 2 == 0 ? 1.0 : 0.8);
        const double size = (i % 2 == 0 ? 15 : 11) * (1 - 0.6 * t);
        const Rgba tint = (i % 2 == 0) ? warm.Lighter(0.2) : Rgba{1, 1, 1, 1};
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        vtools::StarPath(cr, x, y, size, size * 0.38, 4, a);
        vtools::SetColour(cr, warm.Darker(0.2).WithAlpha(0.6 * fade));
        cairo_set_line_width(cr, 2);
        cairo_stroke_preserve(cr);
        vtools::SetColour(cr, tint.WithAlpha(fade));
        cairo_fill(cr);
    }
}

// A round soft brush: a solid core that falls off smoothly to transparent; lines are drawn by
// stretching it, so it is white and tinted by the line colour.
void Brush(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const double r = c.w / 2.0;
    // The share of the radius that is fully opaque, from 0 up to 1. At 0.5 the alpha is 1 until
    // half the radius, 0.45 at three quarters and 0 at the edge.
    const double core = c.Number("core", 0.5);
    vtools::Pattern p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r));
    vtools::AddStop(p.get(), 0, {1, 1, 1, 1});
    vtools::AddStop(p.get(), core, {1, 1, 1, 1});
    vtools::AddStop(p.get(), (core + 1) / 2, {1, 1, 1, 0.45});
    vtools::AddStop(p.get(), 1, {1, 1, 1, 0});
    cairo_set_source(cr, p.get());
    // Fills the whole canvas without a circle path: beyond its last stop a Cairo gradient goes on
    // with that stop's colour, which is transparent here, so the corners stay empty.
    cairo_paint(cr);
}

// Flat white: dims and plain rectangles, tinted by the game.
void Solid(const Canvas& c) {
    vtools::SetColour(c.cr, c.Colour("colour", {1, 1, 1, 1}));
    cairo_paint(c.cr);
}

}  // namespace

// Writes into the caller's map, replacing an entry of the same name. Each function must keep the
// exact Painter signature to be stored here.
void AddTilePainters(std::map<std::string, Painter>& painters) {
    painters["emoji"] = Emoji;
    painters["white_glyph"] = WhiteGlyph;
    painters["tile_front"] = TileFront;
    painters["tile_back"] = TileBack;
    painters["tile_stone"] = TileStone;
    painters["select_frame"] = SelectFrame;
    painters["hint_ring"] = HintRing;
    painters["glow"] = Glow;
    painters["burst"] = Burst;
    painters["brush"] = Brush;
    painters["solid"] = Solid;
}

}  // namespace atlas
