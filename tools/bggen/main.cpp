// bggen: paints the stage backgrounds bg_0.png .. bg_N.png (720 x 1280), one per colour preset.
// They are calm on purpose: soft gradients and blurred shapes, so light tiles read well on top.
//
// usage: bggen BACKGROUNDS_JSON OUT_DIR
#include <cmath>

#include "velmora_tools/cairo_util.h"

namespace {

using vtools::Json;
using vtools::Rgba;
using vtools::ToolError;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

void Gradient(cairo_t* cr, const Json& r) {
    // The axis leans to the right, from (0, 0) to (180, 1280), so the colours change along a
    // slight slant. The bottom right corner lies just past the end of the axis, and Cairo carries
    // the last colour on there.
    vtools::Pattern p(cairo_pattern_create_linear(0, 0, kWidth * 0.25, kHeight));
    vtools::AddStop(p.get(), 0, vtools::ColourField(r, "top", {1, 1, 1, 1}));
    vtools::AddStop(p.get(), 0.55, vtools::ColourField(r, "middle", {0.8, 0.8, 0.8, 1}));
    vtools::AddStop(p.get(), 1, vtools::ColourField(r, "bottom", {0.6, 0.6, 0.6, 1}));
    cairo_set_source(cr, p.get());
    cairo_paint(cr);
}

// Large light discs, blurred into gentle glows.
void Blobs(cairo_t* cr, const Json& r, vtools::SeededRandom& rng) {
    // The discs go on a layer of their own, because the blur works on a whole surface and would
    // otherwise smear the gradient and the bands too.
    vtools::Surface layer = vtools::MakeSurface(kWidth, kHeight);
    {
        vtools::Context lc = vtools::MakeContext(layer);
        const Rgba colour = vtools::ColourField(r, "blob", {1, 1, 1, 0.25});
        const int count = r.value("blobs", 7);
        for (int i = 0; i < count; ++i) {
            // Centres may lie up to 80 pixels outside the canvas, so some glows are cut by its
            // edge. The order of the random calls is part of the result: moving one changes the
            // picture that a seed gives.
            const double x = rng.Uniform(-80, kWidth + 80);
            const double y = rng.Uniform(-80, kHeight + 80);
            const double radius = rng.Uniform(90, 260);
            vtools::CirclePath(lc.get(), x, y, radius);
            vtools::SetColour(lc.get(), colour.WithAlpha(colour.a * rng.Uniform(0.5, 1)));
            cairo_fill(lc.get());
        }
    }
    vtools::BlurSurface(layer.get(), 28);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
}

// Wide diagonal bands of light, blurred and barely visible, to give depth without detail.
void Bands(cairo_t* cr, const Json& r) {
    const double alpha = r.value("band_alpha", 0.08);
    vtools::Surface layer = vtools::MakeSurface(kWidth, kHeight);
    {
        vtools::Context lc = vtools::MakeContext(layer);
        cairo_translate(lc.get(), kWidth / 2.0, kHeight / 2.0);
        cairo_rotate(lc.get(), -0.5);
        // Five bands, centred 300 units apart on offsets from -600 to 600. Each is 2560 long
        // around the canvas centre, while a corner is only about 734 away, so the ends of the
        // bands stay out of sight despite the turn.
        for (int i = -4; i <= 4; i += 2) {
            cairo_rectangle(lc.get(), -kHeight, i * 150.0, 2 * kHeight, 90);
        }
        vtools::SetColour(lc.get(), {1, 1, 1, alpha});
        cairo_fill(lc.get());
    }
    vtools::BlurSurface(layer.get(), 14);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
}

// Draws one shape around (x, y) in the colour already set on cr. Only the stars use the turn.
void MotifShape(cairo_t* cr, const std::string& motif, double x, double y, double s, double turn) {
    if (motif == "dots") {
        vtools::CirclePath(cr, x, y, s * 0.5);
        cairo_fill(cr);
    } else if (motif == "stars") {
        vtools::StarPath(cr, x, y, s * 0.6, s * 0.25, 5, turn);
        cairo_fill(cr);
    } else if (motif == "diamonds") {
        cairo_move_to(cr, x, y - s * 0.6);
        cairo_line_to(cr, x + s * 0.4, y);
        cairo_line_to(cr, x, y + s * 0.6);
        cairo_line_to(cr, x - s * 0.4, y);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (motif == "bubbles") {
        vtools::CirclePath(cr, x, y, s * 0.5);
        // Small bubbles keep a line of at least 2 pixels: at s = 10 the formula gives 1.2, so 2 is
        // used, and from about s = 17 the line grows with the bubble.
        cairo_set_line_width(cr, std::max(2.0, s * 0.12));
        cairo_stroke(cr);
    } else {
        throw ToolError("unknown motif " + motif);
    }
}

// Small scattered shapes, sharp but faint: the preset's signature.
void Motifs(cairo_t* cr, const Json& r, vtools::SeededRandom& rng) {
    // The motif has no default, so a preset without one fails here, whereas the colour and the
    // count may be left out.
    const std::string motif = r.at("motif").get<std::string>();
    const Rgba colour = vtools::ColourField(r, "motif_colour", {1, 1, 1, 0.2});
    const int count = r.value("motif_count", 40);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, kWidth);
        const double y = rng.Uniform(0, kHeight);
        const double s = rng.Uniform(10, 34);
        vtools::SetColour(cr, colour.WithAlpha(colour.a * rng.Uniform(0.4, 1)));
        // The turn is drawn from rng for every motif, even those that ignore it, so changing only
        // the motif keeps all positions and sizes for the same seed.
        MotifShape(cr, motif, x, y, s, rng.Uniform(0, M_PI));
    }
}

void Vignette(cairo_t* cr, const Json& r) {
    const Rgba edge = vtools::ColourField(r, "vignette", {0, 0, 0, 0.18});
    // Both circles share a centre a little above the middle of the canvas. Inside radius 252
    // nothing is darkened, and full strength would come only at 960. The farthest corners are
    // about 791 away, so with the default alpha of 0.18 they get about 0.14.
    vtools::Pattern p(cairo_pattern_create_radial(kWidth / 2.0, kHeight * 0.45, kWidth * 0.35,
                                                  kWidth / 2.0, kHeight * 0.45, kHeight * 0.75));
    vtools::AddStop(p.get(), 0, edge.WithAlpha(0));
    vtools::AddStop(p.get(), 1, edge);
    cairo_set_source(cr, p.get());
    cairo_paint(cr);
}

void Paint(const Json& recipe, const std::filesystem::path& file) {
    vtools::Surface surface = vtools::MakeSurface(kWidth, kHeight);
    vtools::Context cr = vtools::MakeContext(surface);
    // Blobs and Motifs share this generator, so a different number of blobs also moves the motifs.
    vtools::SeededRandom rng(recipe.at("seed").get<std::uint32_t>());
    // The layers are painted from back to front. The gradient has to come first because it covers
    // the whole canvas, and the vignette last so that it darkens everything below it.
    Gradient(cr.get(), recipe);
    Bands(cr.get(), recipe);
    Blobs(cr.get(), recipe, rng);
    Motifs(cr.get(), recipe, rng);
    Vignette(cr.get(), recipe);
    vtools::WritePng(surface, file);
}

void Run(int argc, char** argv) {
    if (argc != 3) {
        throw ToolError("usage: bggen BACKGROUNDS_JSON OUT_DIR");
    }
    const Json recipe = vtools::LoadJson(argv[1]);
    const std::filesystem::path outDir = argv[2];
    const Json& list = recipe.at("backgrounds");
    if (list.empty()) {
        throw ToolError("no backgrounds listed");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The number in the file name is the preset's place in the list, so reordering the list
        // renumbers the pictures. If a preset throws, the ones after it are not painted.
        Paint(list[i], outDir / ("bg_" + std::to_string(i) + ".png"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return vtools::RunTool("bggen", [&] { Run(argc, argv); });
}
