// Buttons, toggles and panels: one glossy, rounded look shared by every control.
#include <algorithm>
#include <cmath>
#include <vector>

#include "icons.h"
#include "painters.h"
#include "velmora_tools/cairo_util.h"

namespace atlas {

using vtools::Rgba;

// Paints the body of a raised button on cr in four layers: soft shadow, dark rim, gradient face
// and gloss. The shape callback runs once per layer, so it must only append its outline to the
// context it is handed and give the same outline each time. The top and bottom values must be the
// outline's own vertical limits, since the squeezing and the gradients are worked out from them,
// and bottom must lie below top.
void GlossyBody(cairo_t* cr, int canvasW, int canvasH, const vtools::PathFn& shape, double top,
                double bottom, const Rgba& base, double rim) {
    vtools::SoftShadow(cr, canvasW, canvasH, shape, {0.12, 0.08, 0.2, 0.4}, 0, 3, 3);
    // The darker rim below the face gives the raised, pressable look.
    shape(cr);
    vtools::SetColour(cr, base.Darker(0.32));
    cairo_fill(cr);
    cairo_save(cr);
    // Squeezes the outline towards its top edge, so that the face ends rim units above the dark
    // copy and leaves a strip of it showing. With top 4, bottom 104 and rim 8 the scale is 0.92,
    // and the face's lower edge moves from 104 to 96.
    const double faceScaleY = 1 - rim / (bottom - top);
    cairo_translate(cr, 0, top);
    cairo_scale(cr, 1, faceScaleY);
    cairo_translate(cr, 0, -top);
    shape(cr);
    // Cairo does not keep the path in the saved state, so the squeezed outline survives this
    // restore. Only the matrix goes back, which lets the gradient below use plain, unscaled
    // coordinates.
    cairo_restore(cr);
    vtools::Pattern face = vtools::VerticalGradient(top, bottom, base.Lighter(0.3), base);
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
    // Gloss: a light band over the upper part of the face.
    cairo_save(cr);
    // The gloss is the same outline squashed to 45% of its height and moved down by 6%, so it
    // covers the part from 6% to 51%. Its white fades from half opaque to almost nothing at 50%,
    // which keeps the lower edge of the band faint.
    const double glossTop = top + (bottom - top) * 0.06;
    cairo_translate(cr, 0, glossTop);
    cairo_scale(cr, 1, 0.45);
    cairo_translate(cr, 0, -top);
    shape(cr);
    cairo_restore(cr);
    vtools::Pattern gloss =
        vtools::VerticalGradient(top, top + (bottom - top) * 0.5, {1, 1, 1, 0.5}, {1, 1, 1, 0.05});
    cairo_set_source(cr, gloss.get());
    cairo_fill(cr);
}

namespace {

Rgba Grey() {
    return {0.62, 0.63, 0.68, 1};
}

void RoundButton(const Canvas& c) {
    cairo_t* cr = c.cr;
    // The radius comes from the width alone, so the canvas should be at least as high as it is
    // wide. The 6 units left around the disc hold the outline and the shadow.
    const double r = c.w / 2.0 - 6;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0 - 1;
    const Rgba base = c.Colour("colour", {0.3, 0.64, 0.95, 1});
    GlossyBody(
        cr, c.w, c.h, [&](cairo_t* s) { vtools::CirclePath(s, cx, cy, r); }, cy - r, cy + r, base,
        r * 0.14);
    // The white outline follows the full disc and not the shorter face, so it encloses the rim as
    // well.
    vtools::CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 2.5);
    vtools::SetColour(cr, {1, 1, 1, 0.85});
    cairo_stroke(cr);
    const Rgba iconColour = c.Colour("icon_colour", {1, 1, 1, 1});
    // The icon sits slightly above the disc's centre because the rim of r * 0.14 shortens the face
    // from below and moves the face's middle up by r * 0.07.
    DrawRaisedIcon(cr, c.w, c.h, c.Text("icon"), cx, cy - r * 0.08, r * c.Number("icon_scale", 1.1),
                   iconColour);
    if (c.recipe.value("blocked", false)) {
        // The blocked look: a diagonal bar across the faded face.
        vtools::CirclePath(cr, cx, cy, r);
        vtools::SetColour(cr, {0.35, 0.35, 0.4, 0.35});
        cairo_fill(cr);
        // The bar's ends lie about 0.88 r from the centre (0.62 times the root of 2). The round
        // caps add half the line width, 0.1 r, so the bar reaches about 0.98 r and stays within
        // the disc.
        cairo_move_to(cr, cx - r * 0.62, cy + r * 0.62);
        cairo_line_to(cr, cx + r * 0.62, cy - r * 0.62);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, r * 0.2);
        vtools::SetColour(cr, {0.95, 0.35, 0.35, 0.95});
        cairo_stroke(cr);
    }
}

void Badge(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double r = c.w / 2.0 - 4;
    const double cx = c.w / 2.0;
    const double cy = c.h / 2.0;
    const Rgba base = c.Colour("colour", {0.95, 0.3, 0.35, 1});
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { vtools::CirclePath(s, cx, cy, r); }, {0, 0, 0, 0.35}, 0, 2,
        2);
    vtools::CirclePath(cr, cx, cy, r);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    // The face is 3.5 units smaller than the white disc below it, and the uncovered part of that
    // disc forms the ring.
    vtools::CirclePath(cr, cx, cy, r - 3.5);
    vtools::Pattern face = vtools::VerticalGradient(cy - r, cy + r, base.Lighter(0.25), base);
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
}

void PillPath(cairo_t* cr, double x, double y, double w, double h) {
    // A radius of half the height turns both ends into half circles. If the pill is narrower than
    // it is high, RoundedRectPath cuts the radius down to half the width.
    vtools::RoundedRectPath(cr, x, y, w, h, h / 2);
}

void WideButton(const Canvas& c) {
    const double m = 6;
    const Rgba base = c.Colour("colour", {0.36, 0.78, 0.38, 1});
    const double radius = c.Number("radius", 30);
    // The outline runs from y = 4 to c.h - 8, the same limits that are passed as top and bottom.
    // The larger margin below leaves room for the shadow, which falls downwards. A change to m or
    // to the offset of 2 must be made in the outline, the limits and the stroke below alike.
    GlossyBody(
        c.cr, c.w, c.h,
        [&](cairo_t* s) { vtools::RoundedRectPath(s, m, m - 2, c.w - 2 * m, c.h - 2 * m, radius); },
        m - 2, c.h - m - 2, base, 8);
    vtools::RoundedRectPath(c.cr, m, m - 2, c.w - 2 * m, c.h - 2 * m, radius);
    cairo_set_line_width(c.cr, 2.5);
    vtools::SetColour(c.cr, {1, 1, 1, 0.8});
    cairo_stroke(c.cr);
}

// The toggle's two looks have the same size, so the "off" look can lie over the "on" one.
void Toggle(const Canvas& c) {
    cairo_t* cr = c.cr;
    const bool on = c.recipe.value("on", true);
    const double m = 5;
    const double h = c.h - 2 * m;
    // The recipe's colour counts only for the "on" look; the "off" track is always grey.
    const Rgba track = on ? c.Colour("colour", {0.36, 0.78, 0.38, 1}) : Grey();
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { PillPath(s, m, m, c.w - 2 * m, h); }, {0, 0, 0, 0.3}, 0, 2,
        2);
    PillPath(cr, m, m, c.w - 2 * m, h);
    // Dark at the top and light at the bottom, the reverse of a button's face, so the track looks
    // sunken.
    vtools::Pattern fill =
        vtools::VerticalGradient(m, m + h, track.Darker(0.2), track.Lighter(0.1));
    cairo_set_source(cr, fill.get());
    // The path is kept here so that the stroke can outline the same pill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    vtools::SetColour(cr, {1, 1, 1, 0.9});
    cairo_stroke(cr);
    const double kr = h / 2 - 5;
    // The knob rests against the right end when on and the left end when off, and the icon goes in
    // the middle of the track left free. On a 100 x 50 canvas h is 40: the "on" knob is centred at
    // x = 75, the free track runs from 5 to 55 and the check stands at 30. The "off" look mirrors
    // this, with the knob at 25 and the cross at 70.
    const double kx = on ? c.w - m - h / 2 : m + h / 2;
    const double ky = m + h / 2;
    DrawIcon(cr, on ? "check" : "cross",
             on ? m + (c.w - 2 * m - h) / 2 : c.w - m - (c.w - 2 * m - h) / 2, ky, h * 0.55,
             {1, 1, 1, 0.9});
    vtools::SoftShadow(
        cr, c.w, c.h, [&](cairo_t* s) { vtools::CirclePath(s, kx, ky, kr); }, {0, 0, 0, 0.35}, 0, 2,
        2);
    vtools::CirclePath(cr, kx, ky, kr);
    vtools::Pattern knob =
        vtools::VerticalGradient(ky - kr, ky + kr, {1, 1, 1, 1}, {0.88, 0.88, 0.9, 1});
    cairo_set_source(cr, knob.get());
    cairo_fill(cr);
}

// Nine-slice popup panel: a cream card with a warm border and a soft shadow.
void Panel(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double m = 14;
    const double radius = c.Number("radius", 36);
    const Rgba border = c.Colour("rim", {0.9, 0.72, 0.5, 1});
    const Rgba face = c.Colour("colour", {1, 0.97, 0.91, 1});
    // One outline serves both the shadow and the border, so the two cannot drift apart. It sits 4
    // units above centre, which leaves more room below for the shadow.
    auto card = [&](cairo_t* s) {
        vtools::RoundedRectPath(s, m, m - 4, c.w - 2 * m, c.h - 2 * m, radius);
    };
    vtools::SoftShadow(cr, c.w, c.h, card, {0.1, 0.05, 0.15, 0.45}, 0, 5, 5);
    card(cr);
    vtools::SetColour(cr, border);
    cairo_fill(cr);
    const double b = c.Number("rim_width", 7);
    // The face covers all of the border colour except a frame b wide. Taking b off the radius too
    // keeps the inner and outer corners concentric, so the frame is equally wide all round: 36
    // outside and 29 inside by default.
    vtools::RoundedRectPath(cr, m + b, m - 4 + b, c.w - 2 * (m + b), c.h - 2 * (m + b), radius - b);
    vtools::Pattern fill = vtools::VerticalGradient(m, c.h - m, face, face.Mix(border, 0.18));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
}

// A translucent plate: the board's backing and the game screen's info plates.
void Plate(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double m = c.Number("margin", 2);
    const double radius = c.Number("radius", 28);
    const Rgba colour = c.Colour("colour", {1, 1, 1, 0.45});
    vtools::RoundedRectPath(cr, m, m, c.w - 2 * m, c.h - 2 * m, radius);
    vtools::SetColour(cr, colour);
    cairo_fill(cr);
    // A stroke spreads evenly to both sides of its path. Moving the path in by 1.5, half the line
    // width, puts the stroke's outer edge exactly on the plate's edge: with margin 2 the line
    // covers 2 to 5.
    vtools::RoundedRectPath(cr, m + 1.5, m + 1.5, c.w - 2 * m - 3, c.h - 2 * m - 3, radius - 1.5);
    cairo_set_line_width(cr, 3);
    vtools::SetColour(cr, c.Colour("edge", {1, 1, 1, 0.75}));
    cairo_stroke(cr);
}

// A closed side of the board: a band of stone bricks along the sprite's long side, drawn sliced
// so that it stretches along any side of the board.
void Wall(const Canvas& c) {
    cairo_t* cr = c.cr;
    const bool upright = c.h > c.w;
    const double length = upright ? c.h : c.w;
    const double thickness = upright ? c.w : c.h;
    if (upright) {
        // From here on x runs along the wall and y across it, whichever way the sprite stands. For
        // a 40 x 200 sprite the wall's (0, 0) lands at the top right, (40, 0), and (200, 40) at
        // the bottom left, (0, 200). The light side of the gradient therefore falls on the right.
        // The turn is not undone before returning.
        cairo_translate(cr, c.w, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    const Rgba stone = c.Colour("colour", {0.55, 0.5, 0.47, 1});
    vtools::RoundedRectPath(cr, 1, 1, length - 2, thickness - 2, thickness * 0.3);
    vtools::Pattern body =
        vtools::VerticalGradient(0, thickness, stone.Lighter(0.25), stone.Darker(0.2));
    cairo_set_source(cr, body.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    vtools::SetColour(cr, stone.Darker(0.5));
    cairo_stroke(cr);
    // Mortar: a line along the middle and the joints between the bricks.
    vtools::SetColour(cr, stone.Darker(0.35).WithAlpha(0.8));
    cairo_set_line_width(cr, 1.5);
    const double middle = thickness / 2;
    cairo_move_to(cr, 4, middle);
    cairo_line_to(cr, length - 4, middle);
    const double brick = thickness * 0.9;
    // Each step adds one joint in the upper course and one half a brick further on in the lower
    // course. With thickness 40 a brick is 36 long, so the upper joints stand at 18, 54, 90 and
    // the lower ones at 36, 72, 108.
    for (double x = brick / 2; x < length - 4; x += brick) {
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x, middle);
        cairo_move_to(cr, x + brick / 2, middle);
        cairo_line_to(cr, x + brick / 2, thickness - 3);
    }
    // The middle line and the joints are stroked as one path, so the translucent mortar does not
    // get darker where they meet.
    cairo_stroke(cr);
}

// A white hand pointing up and to the left with its index finger, outlined so that it shows on
// any tile; the fingertip is at the top left of the sprite.
void PointingHand(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double s = std::min(c.w, c.h);
    // Sizes are fractions of s around the sprite's centre, drawn upright and then turned 36
    // degrees to the left. The fingertip, 0.46 s above the centre, ends up near (0.23 s, 0.13 s).
    auto hand = [s](cairo_t* p) {
        cairo_save(p);
        cairo_translate(p, s * 0.5, s * 0.5);
        cairo_rotate(p, -M_PI / 5);
        // The index finger, then the fist.
        vtools::RoundedRectPath(p, -0.09 * s, -0.46 * s, 0.18 * s, 0.5 * s, 0.09 * s);
        vtools::RoundedRectPath(p, -0.2 * s, -0.06 * s, 0.42 * s, 0.44 * s, 0.13 * s);
        cairo_restore(p);
    };
    vtools::SoftShadow(cr, c.w, c.h, hand, {0, 0, 0, 0.35}, 2, 3, 4);
    hand(cr);
    // Finger and fist overlap and both run in the same direction, so the winding rule fills the
    // overlap; the even-odd rule would leave a hole there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    vtools::SetColour(cr, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    vtools::SetColour(cr, c.Colour("colour", {0.25, 0.18, 0.3, 1}));
    cairo_stroke(cr);
}

// The popup title banner: a ribbon with folded ends; the title text goes in the middle.
void TitleRibbon(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.Colour("colour", {0.96, 0.45, 0.45, 1});
    const double tail = 38;
    const double bandTop = 8;
    const double bandBottom = c.h - 16;
    // Draws the left tail, then its mirror image, before the band. Each tail is 60.8 long while
    // the band starts at 38, so the band hides the inner 22.8 units and no gap shows. The notch is
    // cut at the middle of the tail's height.
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? 0 : c.w;
        cairo_move_to(cr, x0, bandTop + 14);
        cairo_line_to(cr, x0 + dir * tail * 1.6, bandTop + 14);
        cairo_line_to(cr, x0 + dir * tail * 1.6, bandBottom + 10);
        cairo_line_to(cr, x0, bandBottom + 10);
        cairo_line_to(cr, x0 + dir * tail * 0.6, (bandTop + bandBottom) / 2 + 12);
        cairo_close_path(cr);
        vtools::SetColour(cr, base.Darker(0.25));
        cairo_fill(cr);
    }
    auto band = [&](cairo_t* s) {
        vtools::RoundedRectPath(s, tail, bandTop, c.w - 2 * tail, bandBottom - bandTop, 10);
    };
    vtools::SoftShadow(cr, c.w, c.h, band, {0, 0, 0, 0.3}, 0, 3, 3);
    band(cr);
    vtools::Pattern fill =
        vtools::VerticalGradient(bandTop, bandBottom, base.Lighter(0.2), base.Darker(0.05));
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    vtools::RoundedRectPath(cr, tail + 5, bandTop + 5, c.w - 2 * tail - 10,
                            bandBottom - bandTop - 10, 7);
    cairo_set_line_width(cr, 2);
    std::vector<double> dash = {6, 5};
    cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
    vtools::SetColour(cr, {1, 1, 1, 0.7});
    cairo_stroke(cr);
    // The dash pattern stays set on the context, so it is cleared to keep later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void FlatIcon(const Canvas& c) {
    DrawIcon(c.cr, c.Text("icon"), c.w / 2.0, c.h / 2.0, c.w * 0.9,
             c.Colour("colour", {0.42, 0.28, 0.2, 1}));
}

// The debug console's tab: a dark rounded tab, white so that the console can tint it red.
void ConsoleTab(const Canvas& c) {
    cairo_t* cr = c.cr;
    // The tab starts 20 units above the canvas, further than its corner radius of 14, so the upper
    // corners are cut off and only the lower ones look round. Its lower edge is at c.h - 2.
    vtools::RoundedRectPath(cr, 2, -20, c.w - 4, c.h + 18, 14);
    vtools::Pattern fill = vtools::VerticalGradient(0, c.h, {1, 1, 1, 1}, {0.82, 0.84, 0.88, 1});
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);
    // Inset by half the line width, so that the stroke's outer edge meets the edge of the fill at
    // the sides and the bottom.
    vtools::RoundedRectPath(cr, 3.5, -20, c.w - 7, c.h + 16.5, 12.5);
    cairo_set_line_width(cr, 3);
    vtools::SetColour(cr, {0.55, 0.58, 0.65, 1});
    cairo_stroke(cr);
}

}  // namespace

// Registers each painter under its name. An entry that already has the same name is replaced, so
// the order of registration matters if names clash.
void AddUiPainters(std::map<std::string, Painter>& painters) {
    painters["round_button"] = RoundButton;
    painters["wall"] = Wall;
    painters["pointing_hand"] = PointingHand;
    painters["badge"] = Badge;
    painters["wide_button"] = WideButton;
    painters["toggle"] = Toggle;
    painters["panel"] = Panel;
    painters["plate"] = Plate;
    painters["title_ribbon"] = TitleRibbon;
    painters["flat_icon"] = FlatIcon;
    painters["console_tab"] = ConsoleTab;
}

}  // namespace atlas
