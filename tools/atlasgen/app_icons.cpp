#include "app_icons.h"

#include <cmath>

namespace atlas {
namespace {

using vtools::Json;

// The page's own colours: the launcher's splash and the icon share them.
const vtools::Rgba kBackground = vtools::ParseColour("#14171f");
const vtools::Rgba kLine = vtools::ParseColour("#e8c15a");
constexpr const char* kTile = "ingame_block_normal";
constexpr const char* kPictures[] = {"block_icon_01", "block_icon_05"};

const Json& SpriteRecipe(const Json& recipe, const std::string& name) {
    for (const Json& entry : recipe.at("sprites")) {
        if (entry.at("name") == name) {
            return entry;
        }
    }
    throw vtools::ToolError("the app icon needs sprite " + name + ", which the recipe lacks");
}

// The sprite drawn at side x side pixels, its pixel measures scaled with it.
vtools::Surface DrawAtSize(const std::map<std::string, Painter>& painters, const Json& entry,
                           const Fonts& fonts, int side) {
    Json scaled = entry;
    const double scale = static_cast<double>(side) / entry.at("w").get<double>();
    for (const char* key : {"inset", "outline"}) {
        if (scaled.contains(key)) {
            scaled[key] = scaled.at(key).get<double>() * scale;
        }
    }
    scaled["w"] = side;
    scaled["h"] = side;
    vtools::Surface surface = vtools::MakeSurface(side, side);
    vtools::Context cr = vtools::MakeContext(surface);
    painters.at(entry.at("kind").get<std::string>())(Canvas{cr.get(), side, side, scaled, fonts});
    return surface;
}

// tileShare: a tile's side as a share of the icon's; the pair and its line sit in the middle.
vtools::Surface DrawIcon(const std::map<std::string, Painter>& painters, const Json& recipe,
                         const Fonts& fonts, int size, double tileShare) {
    vtools::Surface icon = vtools::MakeSurface(size, size);
    vtools::Context cr = vtools::MakeContext(icon);
    vtools::SetColour(cr.get(), kBackground);
    cairo_paint(cr.get());

    const int tile = std::max(1, static_cast<int>(std::lround(size * tileShare)));
    const double gap = tile * 0.12;
    const double left = (size - 2 * tile - gap) / 2;
    const double top = size / 2.0 - tile * 0.4;
    // The line leaves the first tile upwards, crosses over and comes down into the second, as a
    // match of two turns does on the board.
    const double above = top - tile * 0.32;
    vtools::SetColour(cr.get(), kLine);
    cairo_set_line_width(cr.get(), std::max(1.0, tile * 0.09));
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr.get(), left + tile / 2.0, top + tile / 2.0);
    cairo_line_to(cr.get(), left + tile / 2.0, above);
    cairo_line_to(cr.get(), left + tile * 1.5 + gap, above);
    cairo_line_to(cr.get(), left + tile * 1.5 + gap, top + tile / 2.0);
    cairo_stroke(cr.get());

    const vtools::Surface face = DrawAtSize(painters, SpriteRecipe(recipe, kTile), fonts, tile);
    for (int i = 0; i < 2; ++i) {
        const double x = left + i * (tile + gap);
        const vtools::Surface picture =
            DrawAtSize(painters, SpriteRecipe(recipe, kPictures[i]), fonts, tile);
        for (const vtools::Surface* layer : {&face, &picture}) {
            cairo_set_source_surface(cr.get(), layer->get(), x, top);
            cairo_paint(cr.get());
        }
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw vtools::ToolError(std::string("app icon: ") +
                                cairo_status_to_string(cairo_status(cr.get())));
    }
    return icon;
}

}  // namespace

void WriteAppIcons(const std::map<std::string, Painter>& painters, const Json& recipe,
                   const Fonts& fonts, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // The pair is 2.12 tiles wide and a tile and a third high: at 0.40 it fills a square icon,
    // at 0.33 it stays inside the maskable icon's safe circle (80 % of its side).
    struct Icon {
        const char* file;
        int size;
        double tileShare;
    };
    for (const Icon& icon :
         {Icon{"icon-192.png", 192, 0.40}, Icon{"icon-512.png", 512, 0.40},
          Icon{"icon-maskable-512.png", 512, 0.33}, Icon{"apple-touch-icon.png", 180, 0.40},
          Icon{"favicon.png", 32, 0.44}}) {
        vtools::WritePng(DrawIcon(painters, recipe, fonts, icon.size, icon.tileShare),
                         dir / icon.file);
    }
}

}  // namespace atlas
