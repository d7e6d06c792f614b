/*
 * Draws one-colour pictograms with cairo, chosen by name. DrawIcon looks the name up in a table of
 * draw functions, moves the origin to the icon's centre, sets the colour and calls the function,
 * which measures in fractions of s with y growing downwards. The functions share the context's
 * current path: shapes are added to it and a stroke or fill uses it up before the next part
 * begins. They also change line, fill and operator settings freely, because DrawIcon saves the
 * state before the call and restores it after. DrawRaisedIcon runs DrawIcon twice, first on a
 * scratch surface that is blurred into a shadow, then on the target.
 */
#include "icons.h"

#include <cmath>
#include <functional>
#include <map>

#include "velmora_tools/cairo_util.h"

namespace atlas {

using vtools::CirclePath;
using vtools::RoundedRectPath;

namespace {

// Every icon is drawn around (0, 0) in a box of side s, in the current source colour.
using IconFn = void (*)(cairo_t*, double s);

// Strokes and clears the current path. Width, cap and join stay set afterwards, and the width is
// measured under the scale in force at this call, not the one used while the path was built.
void ThickStroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A filled arrow head whose tip is at (x, y) pointing along angle a.
void ArrowHead(cairo_t* cr, double x, double y, double a, double size) {
    cairo_move_to(cr, x, y);
    // The back corners lie `size` away from the tip, 0.6 radians either side of straight back. For
    // a = 0 that puts them about 0.83 * size behind the tip and 0.56 * size above and below it.
    cairo_line_to(cr, x - size * std::cos(a - 0.6), y - size * std::sin(a - 0.6));
    cairo_line_to(cr, x - size * std::cos(a + 0.6), y - size * std::sin(a + 0.6));
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Bulb(cairo_t* cr, double s) {
    CirclePath(cr, 0, -0.1 * s, 0.27 * s);
    cairo_fill(cr);
    // The neck starts at 0.05s, above the circle's lowest point at 0.17s, so the two fills merge
    // without a seam.
    cairo_move_to(cr, -0.16 * s, 0.05 * s);
    cairo_line_to(cr, 0.16 * s, 0.05 * s);
    cairo_line_to(cr, 0.12 * s, 0.26 * s);
    cairo_line_to(cr, -0.12 * s, 0.26 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The bars leave gaps below the neck: it ends at 0.26s, the first bar spans 0.3s to 0.37s and
    // the second starts at 0.4s.
    RoundedRectPath(cr, -0.12 * s, 0.3 * s, 0.24 * s, 0.07 * s, 0.03 * s);
    RoundedRectPath(cr, -0.09 * s, 0.4 * s, 0.18 * s, 0.07 * s, 0.03 * s);
    cairo_fill(cr);
}

void Shuffle(cairo_t* cr, double s) {
    const double w = 0.1 * s;
    cairo_move_to(cr, -0.4 * s, -0.22 * s);
    cairo_curve_to(cr, 0, -0.22 * s, 0, 0.22 * s, 0.28 * s, 0.22 * s);
    ThickStroke(cr, w);
    cairo_move_to(cr, -0.4 * s, 0.22 * s);
    cairo_curve_to(cr, 0, 0.22 * s, 0, -0.22 * s, 0.28 * s, -0.22 * s);
    ThickStroke(cr, w);
    // The tips are at 0.46s and the heads reach back to about 0.26s, so the curve ends at 0.28s
    // are hidden inside them.
    ArrowHead(cr, 0.46 * s, -0.22 * s, 0, 0.24 * s);
    ArrowHead(cr, 0.46 * s, 0.22 * s, 0, 0.24 * s);
}

void Grid(cairo_t* cr, double s) {
    const double cell = 0.24 * s;
    // A step of 0.3s with cells of 0.24s leaves gaps of 0.06s, and the nine cells span -0.42s to
    // 0.42s.
    const double step = 0.3 * s;
    for (int row = -1; row <= 1; ++row) {
        for (int col = -1; col <= 1; ++col) {
            RoundedRectPath(cr, col * step - cell / 2, row * step - cell / 2, cell, cell, 0.06 * s);
        }
    }
    cairo_fill(cr);
}

void Gear(cairo_t* cr, double s) {
    const int teeth = 8;
    cairo_new_sub_path(cr);
    // Four points make one tooth: two on the outer radius, then two on the inner one, 11.25
    // degrees apart. The half-step offset centres the first tooth on angle 0: i = 0 and 1 fall at
    // -5.6 and 5.6 degrees on 0.46s, i = 2 and 3 at 16.9 and 28.1 degrees on 0.34s.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * M_PI / (teeth * 2) - M_PI / (teeth * 4);
        const double r = ((i / 2) % 2 == 0) ? 0.46 * s : 0.34 * s;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    // With the even-odd rule the circle inside the outline becomes a hole, whichever way the two
    // paths wind.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    CirclePath(cr, 0, 0, 0.15 * s);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Cross(cairo_t* cr, double s) {
    const double d = 0.28 * s;
    cairo_move_to(cr, -d, -d);
    cairo_line_to(cr, d, d);
    cairo_move_to(cr, d, -d);
    cairo_line_to(cr, -d, d);
    // Both bars go into one stroke, so a translucent colour, such as that of the shadow, is not
    // laid down twice where they cross.
    ThickStroke(cr, 0.17 * s);
}

void Check(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.32 * s, 0.02 * s);
    cairo_line_to(cr, -0.1 * s, 0.25 * s);
    cairo_line_to(cr, 0.34 * s, -0.24 * s);
    ThickStroke(cr, 0.17 * s);
}

void Back(cairo_t* cr, double s) {
    // A U-turn arrow: "go back one page".
    cairo_move_to(cr, -0.18 * s, -0.16 * s);
    cairo_line_to(cr, 0.1 * s, -0.16 * s);
    // The half circle starts at (0.1s, -0.16s), where the upper line ends, and runs clockwise to
    // (0.1s, 0.28s), level with the lower line.
    cairo_arc(cr, 0.1 * s, 0.06 * s, 0.22 * s, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, -0.2 * s, 0.28 * s);
    ThickStroke(cr, 0.13 * s);
    ArrowHead(cr, -0.42 * s, -0.16 * s, M_PI, 0.3 * s);
}

void Replay(cairo_t* cr, double s) {
    const double r = 0.3 * s;
    // The arc runs clockwise from -63 to 261 degrees, which leaves a gap of 36 degrees at the top.
    cairo_arc(cr, 0, 0.02 * s, r, -M_PI * 0.35, M_PI * 1.45);
    ThickStroke(cr, 0.13 * s);
    // This must match the start angle of the arc, because the head is placed from that end. Adding
    // a quarter turn gives the clockwise tangent, and 0.25 radians more tilts the head inwards
    // along the curve.
    const double a = -M_PI * 0.35;
    ArrowHead(cr, r * std::cos(a) + 0.1 * s, 0.02 * s + r * std::sin(a) + 0.1 * s,
              a + M_PI / 2 + 0.25, 0.3 * s);
}

void Play(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.24 * s, -0.34 * s);
    cairo_line_to(cr, 0.38 * s, 0);
    cairo_line_to(cr, -0.24 * s, 0.34 * s);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.1 * s);
    // The outline rounds the corners and grows the shape by half the line width, 0.05s. The path
    // has to be preserved here for the fill that follows.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Next(cairo_t* cr, double s) {
    cairo_save(cr);
    // Moving before scaling keeps the shift at a full 0.08s. The tip then lands at -0.08s + 0.85 *
    // 0.38s = 0.243s, and its rounded edge reaches the bar at 0.26s.
    cairo_translate(cr, -0.08 * s, 0);
    cairo_scale(cr, 0.85, 0.85);
    Play(cr, s);
    cairo_restore(cr);
    RoundedRectPath(cr, 0.26 * s, -0.3 * s, 0.12 * s, 0.6 * s, 0.05 * s);
    cairo_fill(cr);
}

// `dir` is 1 or -1 and mirrors the x coordinates, so the tip lies at 0.18s or -0.18s.
void Chevron(cairo_t* cr, double s, double dir) {
    cairo_move_to(cr, -0.1 * s * dir, -0.3 * s);
    cairo_line_to(cr, 0.18 * s * dir, 0);
    cairo_line_to(cr, -0.1 * s * dir, 0.3 * s);
    ThickStroke(cr, 0.17 * s);
}
void ChevronLeft(cairo_t* cr, double s) {
    Chevron(cr, s, -1);
}
void ChevronRight(cairo_t* cr, double s) {
    Chevron(cr, s, 1);
}

void Lock(cairo_t* cr, double s) {
    // With y pointing down, going from pi to 2 pi passes over the top. The legs end at 0.02s,
    // below the body's upper edge at -0.02s, so the body covers their ends.
    cairo_arc(cr, 0, -0.1 * s, 0.2 * s, M_PI, 2 * M_PI);
    cairo_line_to(cr, 0.2 * s, 0.02 * s);
    cairo_move_to(cr, -0.2 * s, 0.02 * s);
    cairo_line_to(cr, -0.2 * s, -0.1 * s);
    ThickStroke(cr, 0.1 * s);
    RoundedRectPath(cr, -0.32 * s, -0.02 * s, 0.64 * s, 0.46 * s, 0.08 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    CirclePath(cr, 0, 0.17 * s, 0.07 * s);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Music(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, -0.2 * s, 0.26 * s);
    // The scale applies only while the circle is added. Restoring the state does not drop or
    // reshape the path, so the note head stays an ellipse of 0.143s by 0.11s until the fill below.
    cairo_scale(cr, 1.3, 1);
    CirclePath(cr, 0, 0, 0.11 * s);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.22 * s, 0.16 * s);
    cairo_scale(cr, 1.3, 1);
    CirclePath(cr, 0, 0, 0.11 * s);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -0.08 * s, 0.26 * s);
    cairo_line_to(cr, -0.08 * s, -0.3 * s);
    cairo_line_to(cr, 0.34 * s, -0.4 * s);
    cairo_line_to(cr, 0.34 * s, 0.16 * s);
    cairo_set_line_width(cr, 0.08 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The top edge is stroked again at 0.14s instead of 0.08s to make the beam heavier than the
    // stems.
    cairo_move_to(cr, -0.08 * s, -0.3 * s);
    cairo_line_to(cr, 0.34 * s, -0.4 * s);
    ThickStroke(cr, 0.14 * s);
}

void Sound(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.4 * s, -0.12 * s);
    cairo_line_to(cr, -0.22 * s, -0.12 * s);
    cairo_line_to(cr, 0.02 * s, -0.34 * s);
    cairo_line_to(cr, 0.02 * s, 0.34 * s);
    cairo_line_to(cr, -0.22 * s, 0.12 * s);
    cairo_line_to(cr, -0.4 * s, 0.12 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 1; i <= 2; ++i) {
        // Without a new sub-path cairo would join the end of the first arc to the start of the
        // second with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.02 * s, 0, 0.17 * s * i, -0.9, 0.9);
    }
    ThickStroke(cr, 0.08 * s);
}

void Star(cairo_t* cr, double s) {
    vtools::StarPath(cr, 0, 0.02 * s, 0.46 * s, 0.2 * s, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Mail(cairo_t* cr, double s) {
    RoundedRectPath(cr, -0.4 * s, -0.27 * s, 0.8 * s, 0.54 * s, 0.07 * s);
    cairo_fill(cr);
    cairo_save(cr);
    // CLEAR makes the stroked pixels transparent whatever the source colour is. It acts on the
    // target surface itself, so anything already painted below the line goes too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, -0.33 * s, -0.2 * s);
    cairo_line_to(cr, 0, 0.06 * s);
    cairo_line_to(cr, 0.33 * s, -0.2 * s);
    ThickStroke(cr, 0.06 * s);
    cairo_restore(cr);
}

void Globe(cairo_t* cr, double s) {
    const double r = 0.4 * s;
    CirclePath(cr, 0, 0, r);
    cairo_move_to(cr, -r, 0);
    cairo_line_to(cr, r, 0);
    cairo_move_to(cr, 0, -r);
    cairo_line_to(cr, 0, r);
    // The scale is undone before the stroke. Otherwise the pen would be squeezed to 0.45 of its
    // width sideways and the lines would vary in thickness.
    cairo_save(cr);
    cairo_scale(cr, 0.45, 1);
    CirclePath(cr, 0, 0, r);
    cairo_restore(cr);
    ThickStroke(cr, 0.07 * s);
}

void Clock(cairo_t* cr, double s) {
    CirclePath(cr, 0, 0, 0.4 * s);
    ThickStroke(cr, 0.09 * s);
    cairo_move_to(cr, 0, -0.24 * s);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 0.16 * s, 0.1 * s);
    ThickStroke(cr, 0.09 * s);
}

void Crown(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.4 * s, 0.28 * s);
    cairo_line_to(cr, -0.44 * s, -0.22 * s);
    cairo_line_to(cr, -0.2 * s, 0.02 * s);
    cairo_line_to(cr, 0, -0.32 * s);
    cairo_line_to(cr, 0.2 * s, 0.02 * s);
    cairo_line_to(cr, 0.44 * s, -0.22 * s);
    cairo_line_to(cr, 0.4 * s, 0.28 * s);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Link(cairo_t* cr, double s) {
    // Two joined cells: the removable pairs counter.
    cairo_move_to(cr, -0.22 * s, 0);
    cairo_line_to(cr, 0.22 * s, 0);
    ThickStroke(cr, 0.08 * s);
    RoundedRectPath(cr, -0.46 * s, -0.18 * s, 0.32 * s, 0.36 * s, 0.08 * s);
    RoundedRectPath(cr, 0.14 * s, -0.18 * s, 0.32 * s, 0.36 * s, 0.08 * s);
    cairo_fill(cr);
}

void Undo(cairo_t* cr, double s) {
    // An arrow that turns back to the left over a curve: "take the last move back".
    cairo_move_to(cr, -0.2 * s, -0.12 * s);
    cairo_line_to(cr, 0.08 * s, -0.12 * s);
    // With both control points at 0.44s the bend reaches only 0.35s at its middle.
    cairo_curve_to(cr, 0.44 * s, -0.12 * s, 0.44 * s, 0.34 * s, 0.08 * s, 0.34 * s);
    cairo_line_to(cr, -0.14 * s, 0.34 * s);
    ThickStroke(cr, 0.13 * s);
    ArrowHead(cr, -0.44 * s, -0.12 * s, M_PI, 0.3 * s);
}

void Leaf(cairo_t* cr, double s) {
    // A leaf on its stem: relaxed play, no hurry.
    cairo_move_to(cr, -0.34 * s, 0.36 * s);
    cairo_curve_to(cr, -0.4 * s, -0.2 * s, 0.0, -0.4 * s, 0.4 * s, -0.4 * s);
    cairo_curve_to(cr, 0.4 * s, 0.04 * s, 0.2 * s, 0.4 * s, -0.34 * s, 0.36 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The vein is cut out of the filled leaf, so it must come after the fill. The restore brings
    // the normal operator back, without which the stem would erase instead of paint.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, -0.26 * s, 0.28 * s);
    cairo_curve_to(cr, -0.06 * s, 0.02 * s, 0.1 * s, -0.12 * s, 0.3 * s, -0.3 * s);
    ThickStroke(cr, 0.06 * s);
    cairo_restore(cr);
    cairo_move_to(cr, -0.34 * s, 0.36 * s);
    cairo_line_to(cr, -0.44 * s, 0.46 * s);
    ThickStroke(cr, 0.08 * s);
}

// The table is built on the first call and then shared. A new draw function can be reached by
// DrawIcon only once it has a name here.
const std::map<std::string, IconFn>& Icons() {
    static const std::map<std::string, IconFn> icons = {
        {"bulb", Bulb},
        {"shuffle", Shuffle},
        {"grid", Grid},
        {"gear", Gear},
        {"cross", Cross},
        {"check", Check},
        {"back", Back},
        {"replay", Replay},
        {"play", Play},
        {"next", Next},
        {"chevron_left", ChevronLeft},
        {"chevron_right", ChevronRight},
        {"lock", Lock},
        {"music", Music},
        {"sound", Sound},
        {"star", Star},
        {"mail", Mail},
        {"globe", Globe},
        {"clock", Clock},
        {"crown", Crown},
        {"link", Link},
        {"undo", Undo},
        {"leaf", Leaf},
    };
    return icons;
}

}  // namespace

void DrawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double s,
              const vtools::Rgba& colour) {
    // The lookup comes before any cairo call, so an unknown name throws with the context
    // unchanged.
    const auto found = Icons().find(name);
    if (found == Icons().end()) {
        throw vtools::ToolError("unknown icon " + name);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    vtools::SetColour(cr, colour);
    // cairo_save does not cover the path, so one left over from the caller would otherwise join
    // the icon's first stroke or fill.
    cairo_new_path(cr);
    found->second(cr, s);
    cairo_restore(cr);
}

void DrawRaisedIcon(cairo_t* cr, int canvasW, int canvasH, const std::string& name, double cx,
                    double cy, double s, const vtools::Rgba& colour) {
    // The scratch surface is as large as the canvas, so the same cx and cy fit both and the shadow
    // can be painted back at (0, 0).
    vtools::Surface shadow = vtools::MakeSurface(canvasW, canvasH);
    {
        // The inner block ends this context before the blur works on the surface's pixels.
        vtools::Context sc = vtools::MakeContext(shadow);
        DrawIcon(sc.get(), name, cx, cy + s * 0.05, s, {0, 0, 0, 0.3});
    }
    // The radius is 3 percent of s, cut to whole pixels but at least 1: s = 110 gives 3, while s =
    // 20 gives 0.6, which becomes 0 and is raised to 1.
    vtools::BlurSurface(shadow.get(), std::max(1, static_cast<int>(s * 0.03)));
    // The shadow remains the source of `cr` after this function returns. cairo holds its own
    // reference to the surface, but a caller must set a new source before painting again.
    cairo_set_source_surface(cr, shadow.get(), 0, 0);
    cairo_paint(cr);
    DrawIcon(cr, name, cx, cy, s, colour);
}

}  // namespace atlas
