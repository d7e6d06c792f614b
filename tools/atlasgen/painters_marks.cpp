// Rewards, navigator items, the intro and the mascot.
#include <cmath>

#include "icons.h"
#include "painters.h"
#include "velmora_tools/cairo_util.h"

namespace atlas {

using vtools::Rgba;

namespace {

// Paints single sprites on a Cairo canvas, where each painter takes its size from the Canvas and
// its colours from the recipe, with defaults where a colour is left out. Painting runs back to
// front: shadow or halo, dark underlay, body, then highlights, so a later step hides the edges of
// an earlier one. Shapes needed more than once are lambdas that rebuild the path, because
// cairo_fill and cairo_stroke clear it. Painters keep nothing between calls. AddMarkPainters is
// the way in from outside: it files them under the names by which a caller finds them.
Rgba Gold() {
    return {1, 0.76, 0.18, 1};
}

// A coin: rim, face and a star pressed into it.
void Coin(cairo_t* cr, int w, int h, double cx, double cy, double r, const Rgba& metal) {
    // The shadow helper needs the size of the whole canvas besides the circle, which is why Coin
    // takes w and h next to its own centre and radius.
    vtools::SoftShadow(
        cr, w, h, [&](cairo_t* s) { vtools::CirclePath(s, cx, cy, r); }, {0.2, 0.1, 0, 0.45}, 0, 3,
        3);
    vtools::CirclePath(cr, cx, cy, r);
    vtools::Pattern rim =
        vtools::VerticalGradient(cy - r, cy + r, metal.Lighter(0.3), metal.Darker(0.35));
    cairo_set_source(cr, rim.get());
    cairo_fill(cr);
    vtools::CirclePath(cr, cx, cy, r * 0.8);
    vtools::Pattern face = vtools::RadialGradient(cx - r * 0.3, cy - r * 0.35, r * 1.2,
                                                  metal.Lighter(0.55), metal.Darker(0.05));
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
    // The dark star is slightly larger and sits lower by 0.04 of the radius, so a thin edge of it
    // stays visible under the light star drawn next.
    vtools::StarPath(cr, cx, cy + r * 0.04, r * 0.55, r * 0.24, 5);
    vtools::SetColour(cr, metal.Darker(0.2));
    cairo_fill(cr);
    vtools::StarPath(cr, cx, cy, r * 0.52, r * 0.22, 5);
    vtools::SetColour(cr, metal.Lighter(0.7));
    cairo_fill(cr);
}

// The coin's radius follows from the width alone, and its centre is placed so that 10 pixels stay
// free below it. With a width of 100 and a height of 140, r is 36 and cy is 94. The ribbon is
// painted first because the coin has to cover its lower ends.
void Medal(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2.0;
    const double r = c.w * 0.36;
    const double cy = c.h - r - 10;
    const Rgba left = c.Colour("ribbon", {0.32, 0.55, 0.95, 1});
    const Rgba right = left.Mix({0.95, 0.35, 0.4, 1}, 1);
    // Each strip starts on its own side at the top and slants across the middle, ending at the
    // height of the coin's centre. The right strip is painted second and so lies over the left one
    // where they cross.
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        cairo_move_to(cr, cx + dir * r * 0.9, 4);
        cairo_line_to(cr, cx + dir * r * 0.1, 4);
        cairo_line_to(cr, cx - dir * r * 0.35, cy);
        cairo_line_to(cr, cx + dir * r * 0.45, cy);
        cairo_close_path(cr);
        vtools::SetColour(cr, side == 0 ? left : right);
        cairo_fill(cr);
    }
    Coin(cr, c.w, c.h, cx, cy, r, c.Colour("colour", Gold()));
}

// The new-record tag: a red ribbon with stars at both ends; the game writes the text on it.
void RecordTag(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.Colour("colour", {0.95, 0.32, 0.38, 1});
    const double top = 10;
    const double bottom = c.h - 10;
    const double notch = 16;
    auto tag = [&](cairo_t* s) {
        // Both short ends are cut in by `notch` pixels at half height, which gives the
        // swallow-tail shape. The 4 pixels at the sides and 10 above and below leave room for the
        // shadow.
        cairo_move_to(s, 4, top);
        cairo_line_to(s, c.w - 4, top);
        cairo_line_to(s, c.w - 4 - notch, (top + bottom) / 2);
        cairo_line_to(s, c.w - 4, bottom);
        cairo_line_to(s, 4, bottom);
        cairo_line_to(s, 4 + notch, (top + bottom) / 2);
        cairo_close_path(s);
    };
    vtools::SoftShadow(cr, c.w, c.h, tag, {0, 0, 0, 0.35}, 0, 3, 3);
    tag(cr);
    vtools::Pattern fill =
        vtools::VerticalGradient(top, bottom, base.Lighter(0.25), base.Darker(0.1));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    // Two separate lines collected in one path, so a single stroke paints both with the same width
    // and colour.
    cairo_move_to(cr, 30, top + 6);
    cairo_line_to(cr, c.w - 30, top + 6);
    cairo_move_to(cr, 30, bottom - 6);
    cairo_line_to(cr, c.w - 30, bottom - 6);
    cairo_set_line_width(cr, 2);
    vtools::SetColour(cr, {1, 1, 1, 0.6});
    cairo_stroke(cr);
    // The stars stand 22 pixels inward from the tips of the notches, which is 38 pixels from
    // either edge of the canvas.
    for (double x : {notch + 22.0, c.w - notch - 22.0}) {
        vtools::StarPath(cr, x, (top + bottom) / 2, 12, 5, 5);
        vtools::SetColour(cr, {1, 0.9, 0.4, 1});
        cairo_fill(cr);
    }
}

// The cup is laid out in fixed pixels around the horizontal centre: it reaches down to y = 142,
// and the handles reach about 67 pixels to each side. A smaller canvas cuts it off, and a larger
// one does not scale it up.
void Trophy(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba metal = c.Colour("colour", {0.55, 0.75, 0.95, 1});
    const double cx = c.w / 2.0;
    auto cup = [&](cairo_t* s) {
        cairo_new_sub_path(s);
        cairo_move_to(s, cx - 44, 22);
        cairo_line_to(s, cx + 44, 22);
        cairo_curve_to(s, cx + 44, 80, cx + 20, 96, cx + 8, 100);
        cairo_line_to(s, cx + 8, 118);
        cairo_line_to(s, cx + 30, 128);
        cairo_line_to(s, cx + 30, 142);
        cairo_line_to(s, cx - 30, 142);
        cairo_line_to(s, cx - 30, 128);
        cairo_line_to(s, cx - 8, 118);
        cairo_line_to(s, cx - 8, 100);
        cairo_curve_to(s, cx - 20, 96, cx - 44, 80, cx - 44, 22);
        cairo_close_path(s);
    };
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        cairo_new_sub_path(cr);
        // Half circles that bulge outwards: the left one runs from the bottom over the left to the
        // top, the right one from the top over the right to the bottom. They are stroked before
        // the cup, which then covers their inner ends.
        cairo_arc(cr, cx + dir * 44, 46, 18, dir < 0 ? M_PI / 2 : -M_PI / 2,
                  dir < 0 ? 3 * M_PI / 2 : M_PI / 2);
        cairo_set_line_width(cr, 9);
        vtools::SetColour(cr, metal.Darker(0.25));
        cairo_stroke(cr);
    }
    vtools::SoftShadow(cr, c.w, c.h, cup, {0, 0, 0.1, 0.4}, 0, 3, 3);
    cup(cr);
    // The gradient runs from left to right, with its brightest stop at 35 percent and darker metal
    // at both sides, so the flat outline looks like a round, polished body.
    vtools::Pattern fill(cairo_pattern_create_linear(cx - 44, 0, cx + 44, 0));
    vtools::AddStop(fill.get(), 0, metal.Darker(0.15));
    vtools::AddStop(fill.get(), 0.35, metal.Lighter(0.6));
    vtools::AddStop(fill.get(), 1, metal.Darker(0.3));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    // The recipe must name an icon, as Text has no fallback.
    DrawIcon(cr, c.Text("icon"), cx, 56, 50, {1, 1, 1, 0.95});
}

void CrownMark(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0 + 6;
    const double s = c.w * 0.95;
    // DrawIcon paints with a colour instead of leaving a path behind, so the crown's shadow is
    // made by hand: a dark crown on a layer of its own, blurred and then painted under the real
    // one.
    vtools::Surface shadow = vtools::MakeSurface(c.w, c.h);
    {
        // The inner block ends this context before the layer's pixels are blurred.
        vtools::Context sc = vtools::MakeContext(shadow);
        DrawIcon(sc.get(), "crown", cx, cy + 4, s, {0.3, 0.15, 0, 0.45});
    }
    vtools::BlurSurface(shadow.get(), 3);
    cairo_set_source_surface(cr, shadow.get(), 0, 0);
    cairo_paint(cr);
    // The dark crown at full size stays visible as a rim around the bright one, which is 10
    // percent smaller and 2 pixels higher.
    DrawIcon(cr, "crown", cx, cy, s, Gold().Darker(0.2));
    DrawIcon(cr, "crown", cx, cy - 2, s * 0.9, Gold());
    // The band, gems and sparkles are placed as fractions of `s`, so they keep their place on the
    // crown when the sprite size changes. For a width of 100, s is 95, and the band is 68.4 wide
    // and 9.5 high.
    cairo_rectangle(cr, cx - s * 0.36, cy + s * 0.12, s * 0.72, s * 0.1);
    vtools::SetColour(cr, Gold().Lighter(0.4));
    cairo_fill(cr);
    const Rgba gems[] = {{0.9, 0.2, 0.3, 1}, {0.2, 0.6, 0.95, 1}, {0.3, 0.8, 0.4, 1}};
    for (int i = 0; i < 3; ++i) {
        vtools::CirclePath(cr, cx + (i - 1) * s * 0.24, cy + s * 0.01, s * 0.055);
        vtools::SetColour(cr, gems[i]);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // (i - 1) gives -1, 0 and 1, so the sparkles stand left, centre and right, with the middle
        // one 6 pixels higher.
        vtools::StarPath(cr, cx + (i - 1) * s * 0.44, cy - s * 0.38 - (i == 1 ? 6 : 0), 8, 3, 4);
        vtools::SetColour(cr, {1, 0.97, 0.75, 1});
        cairo_fill(cr);
    }
}

// How one item state looks. `alpha` applies to the finished item as a whole; `lock` and `check`
// choose the corner mark, and LookFor sets at most one of them.
struct ItemLook {
    Rgba colour;
    double alpha;
    bool lock;
    bool check;
    bool glow;
};

// Turns the recipe's state into a look. "unavailable" has the padlock of "locked" but is greyer
// and drawn at 0.55 alpha, and "current" is the one state with a glow and without a corner mark.
ItemLook LookFor(const std::string& state) {
    if (state == "cleared") {
        return {{0.38, 0.78, 0.45, 1}, 1, false, true, false};
    }
    if (state == "current") {
        return {{1, 0.68, 0.2, 1}, 1, false, false, true};
    }
    if (state == "locked") {
        return {{0.58, 0.62, 0.74, 1}, 1, true, false, false};
    }
    if (state == "unavailable") {
        return {{0.68, 0.69, 0.74, 1}, 0.55, true, false, false};
    }
    // A misspelt state ends in an error here instead of producing an item with a default look.
    throw vtools::ToolError("unknown item state " + state);
}

// Small corner mark of an item: a check for cleared, a padlock for locked.
void CornerMark(cairo_t* cr, int w, int h, double x, double y, double r, const ItemLook& look) {
    // The check decides both the disc colour and the icon; a look without it gets the padlock, so
    // call this only when one of the two flags is set.
    const Rgba disc = look.check ? Rgba{0.25, 0.62, 0.32, 1} : Rgba{0.4, 0.43, 0.53, 1};
    vtools::SoftShadow(
        cr, w, h, [&](cairo_t* s) { vtools::CirclePath(s, x, y, r); }, {0, 0, 0, 0.35}, 0, 2, 2);
    vtools::CirclePath(cr, x, y, r);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    // Three pixels less than the white disc below, which leaves a white ring around the mark.
    vtools::CirclePath(cr, x, y, r - 3);
    vtools::SetColour(cr, disc);
    cairo_fill(cr);
    DrawIcon(cr, look.check ? "check" : "lock", x, y, r * 1.25, {1, 1, 1, 1});
}

// Items carry a number written by the game in their middle, so their centre stays plain.
void Item(const Canvas& c, bool round) {
    cairo_t* cr = c.cr;
    const ItemLook look = LookFor(c.Text("state"));
    // The item is built at full strength on its own layer and faded once at the end. Fading each
    // part separately would let the body show through the outline and the corner mark.
    vtools::Surface layer = vtools::MakeSurface(c.w, c.h);
    {
        vtools::Context lc = vtools::MakeContext(layer);
        cairo_t* l = lc.get();
        // The margin leaves room around the shape for the glow. The size is taken from the width
        // only, and the shape starts at the top margin.
        const double m = 12;
        const double size = c.w - 2 * m;
        auto shape = [&](cairo_t* s) {
            if (round) {
                vtools::CirclePath(s, c.w / 2.0, m + size / 2, size / 2);
            } else {
                vtools::RoundedRectPath(s, m, m, size, size, size * 0.24);
            }
        };
        if (look.glow) {
            vtools::SoftShadow(l, c.w, c.h, shape, {1, 0.85, 0.3, 0.95}, 0, 0, 5);
        }
        GlossyBody(l, c.w, c.h, shape, m, m + size, look.colour, size * 0.08);
        shape(l);
        cairo_set_line_width(l, 3);
        vtools::SetColour(l, {1, 1, 1, 0.9});
        cairo_stroke(l);
        // For a width of 124 the body is 100 pixels and starts at 12, so the strip runs from y =
        // 78 to 98, inside the body's lower edge at 112.
        if (!round) {
            // Stage items hold the best time on a light strip at the bottom.
            vtools::RoundedRectPath(l, m + 10, m + size * 0.66, size - 20, size * 0.2, 8);
            vtools::SetColour(l, {1, 1, 1, 0.3});
            cairo_fill(l);
        }
        if (look.check || look.lock) {
            // The mark is placed from the canvas corner, not from the body: its disc ends 2 pixels
            // before the right and bottom edges and overlaps the item.
            const double r = c.w * 0.14;
            CornerMark(l, c.w, c.h, c.w - r - 2, c.h - r - 2, r, look);
        }
    }
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint_with_alpha(cr, look.alpha);
}

// A Painter is a plain function pointer that takes just the canvas, so the choice of shape is
// fixed in these two small wrappers.
void WorldItem(const Canvas& c) {
    Item(c, true);
}
void StageItem(const Canvas& c) {
    Item(c, false);
}

void Pin(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.Colour("colour", {0.95, 0.3, 0.4, 1});
    const double cx = c.w / 2.0;
    const double r = c.w / 2.0 - 6;
    const double cy = r + 4;
    auto pin = [&](cairo_t* s) {
        cairo_new_sub_path(s);
        // Goes from the lower left over the top to the lower right, since y points down and angles
        // grow clockwise. The line to the tip and the closing line then form the point.
        cairo_arc(s, cx, cy, r, M_PI * 0.8, M_PI * 2.2);
        cairo_line_to(s, cx, c.h - 4);
        cairo_close_path(s);
    };
    vtools::SoftShadow(cr, c.w, c.h, pin, {0, 0, 0, 0.4}, 1, 2, 2);
    pin(cr);
    vtools::Pattern fill = vtools::RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 1.8,
                                                  base.Lighter(0.4), base.Darker(0.2));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    vtools::CirclePath(cr, cx, cy, r * 0.42);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// The darker star is larger and 1 pixel lower, so it remains as a rim that is a little heavier at
// the bottom.
void StarMark(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const double r = c.w / 2.0 - 3;
    auto star = [&](cairo_t* s) { vtools::StarPath(s, cx, cy + 1, r, r * 0.45, 5); };
    vtools::SoftShadow(cr, c.w, c.h, star, {0.3, 0.15, 0, 0.5}, 0, 1, 1);
    star(cr);
    vtools::SetColour(cr, Gold().Darker(0.25));
    cairo_fill(cr);
    vtools::StarPath(cr, cx, cy, r * 0.85, r * 0.38, 5);
    vtools::Pattern fill = vtools::VerticalGradient(cy - r, cy + r, Gold().Lighter(0.5), Gold());
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
}

// The game's name: chunky letters with a warm gradient, a dark outline and a lifted shadow.
void Title(const Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string text = c.Text("text");
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0 - 6;
    vtools::UseFont(cr, c.fonts.bold, c.Number("font_size", 130));
    const vtools::TextExtents e = vtools::MeasureText(cr, text);
    // Text that is too wide is shrunk in proportion: 1175 pixels on a canvas 1000 wide gives 130 *
    // 940 / 1175 = 104. The 30 pixels kept free on each side hold the thick outline, which reaches
    // 11 pixels beyond the letters.
    if (e.width > c.w - 60) {
        vtools::UseFont(cr, c.fonts.bold, c.Number("font_size", 130) * (c.w - 60) / e.width);
    }
    const Rgba outline = c.Colour("outline", {0.36, 0.18, 0.42, 1});
    auto letters = [&](cairo_t* s) { vtools::CentredTextPath(s, text, cx, cy); };
    letters(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 22);
    vtools::SetColour(cr, outline.Darker(0.3));
    // Path points are fixed by the transform in force when they are added, and cairo_restore does
    // not drop the path. The letters added here therefore stay 7 pixels lower, while the stroke
    // itself uses the normal transform.
    cairo_save(cr);
    cairo_translate(cr, 0, 7);
    letters(cr);
    cairo_restore(cr);
    cairo_stroke(cr);
    // Each stroke straddles the edge of the letters, so half its width shows outside: 10 pixels of
    // outline, then 4 of white on top. The strokes must go from wide to narrow, and the fill comes
    // last to cover the halves that lie inside the letters.
    letters(cr);
    cairo_set_line_width(cr, 20);
    vtools::SetColour(cr, outline);
    cairo_stroke(cr);
    letters(cr);
    cairo_set_line_width(cr, 8);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_stroke(cr);
    letters(cr);
    vtools::Pattern fill = vtools::VerticalGradient(cy + e.bearingY * 0.5, cy - e.bearingY * 0.5,
                                                    c.Colour("top", {1, 0.86, 0.35, 1}),
                                                    c.Colour("bottom", {1, 0.5, 0.25, 1}));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double x = cx + (i - 1) * e.width * 0.42;
        vtools::StarPath(cr, x, cy + e.bearingY * 0.62 - (i == 1 ? 10 : 0), 14, 5, 4);
        vtools::SetColour(cr, {1, 1, 0.9, 1});
        cairo_fill(cr);
    }
}

void Ring(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const double width = c.Number("width", 10);
    // Keeps the blurred halo inside the canvas. With a width of 128 and a line of 10, r is 48; the
    // halo's stroke reaches 56 before blurring, which leaves 8 pixels to the edge.
    const double r = c.w / 2.0 - width - 6;
    vtools::Surface halo = vtools::MakeSurface(c.w, c.h);
    {
        vtools::Context hc = vtools::MakeContext(halo);
        vtools::CirclePath(hc.get(), cx, cy, r);
        cairo_set_line_width(hc.get(), width + 6);
        vtools::SetColour(hc.get(), {1, 1, 1, 0.7});
        cairo_stroke(hc.get());
    }
    vtools::BlurSurface(halo.get(), 4);
    cairo_set_source_surface(cr, halo.get(), 0, 0);
    cairo_paint(cr);
    vtools::CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, width);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_stroke(cr);
}

// The navigator's mascot, a round sprout creature; frames differ by squash, stretch and mood.
void Mascot(const Canvas& c) {
    cairo_t* cr = c.cr;
    const int frame = static_cast<int>(c.Number("frame", 0));
    // One entry per pose: rest, squashed flat, stretched for the jump, and happy. The height gets
    // the inverse factor, so the body keeps its area: at a width of 100, frame 1 is about 41 by 28
    // in half-axes instead of 36 by 32.
    const double squash[] = {1.0, 1.14, 0.9, 1.0};
    const double sx = squash[frame % 4];
    const double sy = 1 / sx;
    const Rgba body = c.Colour("colour", {0.55, 0.82, 0.98, 1});
    const double cx = c.w / 2.0;
    const double groundY = c.h - 8;
    const double rx = c.w * 0.36 * sx;
    const double ry = c.w * 0.32 * sy;
    // The centre follows from the ground line, so the body stands on the same spot however it is
    // squashed; frame 2 alone is lifted, by 8 pixels.
    const double cy = groundY - ry - (frame == 2 ? 8 : 0);
    auto blob = [&](cairo_t* s) {
        // The scale turns a unit circle into an ellipse. It is undone before anything is painted,
        // and the path keeps its shape.
        cairo_save(s);
        cairo_translate(s, cx, cy);
        cairo_scale(s, rx, ry);
        vtools::CirclePath(s, 0, 0, 1);
        cairo_restore(s);
    };
    // The shadow on the ground stays at groundY and gets fainter in frame 2, which makes the jump
    // visible.
    cairo_save(cr);
    cairo_translate(cr, cx, groundY);
    cairo_scale(cr, rx * 0.9, 5);
    vtools::CirclePath(cr, 0, 0, 1);
    cairo_restore(cr);
    vtools::SetColour(cr, {0, 0, 0, frame == 2 ? 0.12 : 0.2});
    cairo_fill(cr);
    // The sprout on its head.
    const double headY = cy - ry;
    // The stem starts 4 pixels inside the body. Stem and leaves are painted before the body, which
    // hides the lower end.
    cairo_move_to(cr, cx, headY + 4);
    cairo_curve_to(cr, cx, headY - 6, cx + 2, headY - 10, cx + 4, headY - 14);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    vtools::SetColour(cr, {0.3, 0.65, 0.3, 1});
    cairo_stroke(cr);
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        cairo_save(cr);
        cairo_translate(cr, cx + 4 + dir * 9, headY - 16);
        // The opposite angles make the outer tips of both leaves hang down.
        cairo_rotate(cr, dir * 0.5);
        cairo_scale(cr, 10, 5.5);
        vtools::CirclePath(cr, 0, 0, 1);
        cairo_restore(cr);
        vtools::SetColour(cr, {0.45, 0.8, 0.35, 1});
        cairo_fill(cr);
    }
    vtools::SoftShadow(cr, c.w, c.h, blob, {0.1, 0.2, 0.35, 0.35}, 0, 2, 2);
    blob(cr);
    vtools::Pattern fill = vtools::RadialGradient(cx - rx * 0.35, cy - ry * 0.45, rx * 1.6,
                                                  body.Lighter(0.5), body.Darker(0.12));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    const double eyeY = cy - ry * 0.1;
    const double eyeDx = rx * 0.36;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = 0; side < 2; ++side) {
        const double ex = cx + (side == 0 ? -eyeDx : eyeDx);
        if (frame == 3) {
            // Happy closed eyes.
            cairo_new_sub_path(cr);
            // The upper part of a circle, so the closed eye is an arch.
            cairo_arc(cr, ex, eyeY + 3, 7, M_PI * 1.1, M_PI * 1.9);
            cairo_set_line_width(cr, 4);
            vtools::SetColour(cr, {0.2, 0.15, 0.25, 1});
            cairo_stroke(cr);
            continue;
        }
        vtools::CirclePath(cr, ex, eyeY, 8);
        vtools::SetColour(cr, {0.2, 0.15, 0.25, 1});
        cairo_fill(cr);
        vtools::CirclePath(cr, ex + 2.5, eyeY - 3, 2.8);
        vtools::SetColour(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
    for (int side = 0; side < 2; ++side) {
        const double bx = cx + (side == 0 ? -1 : 1) * rx * 0.62;
        cairo_save(cr);
        cairo_translate(cr, bx, eyeY + 12);
        cairo_scale(cr, 8, 4.5);
        vtools::CirclePath(cr, 0, 0, 1);
        cairo_restore(cr);
        vtools::SetColour(cr, {1, 0.45, 0.55, 0.45});
        cairo_fill(cr);
    }
    // Starts the mouth without a line from an earlier point. The arc is the lower part of a
    // circle: in frames 2 and 3 it has radius 8 and is closed and filled as an open mouth,
    // otherwise it has radius 6 and is stroked as a smile with the round line ends set before the
    // eyes.
    cairo_new_sub_path(cr);
    const double mouthOpen = (frame == 2 || frame == 3) ? 1.0 : 0.0;
    cairo_arc(cr, cx, eyeY + 9, 6 + 2 * mouthOpen, M_PI * 0.15, M_PI * 0.85);
    if (mouthOpen > 0) {
        cairo_close_path(cr);
        vtools::SetColour(cr, {0.6, 0.2, 0.3, 1});
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 3);
        vtools::SetColour(cr, {0.2, 0.15, 0.25, 1});
        cairo_stroke(cr);
    }
}

}  // namespace

// Adds to the caller's map; a name that is already there gets the painter from here. The keys must
// match the names that callers look up, so renaming one needs a change on both sides.
void AddMarkPainters(std::map<std::string, Painter>& painters) {
    painters["medal"] = Medal;
    painters["record_tag"] = RecordTag;
    painters["trophy"] = Trophy;
    painters["crown_mark"] = CrownMark;
    painters["world_item"] = WorldItem;
    painters["stage_item"] = StageItem;
    painters["pin"] = Pin;
    painters["star_mark"] = StarMark;
    painters["title"] = Title;
    painters["ring"] = Ring;
    painters["mascot"] = Mascot;
}

}  // namespace atlas
