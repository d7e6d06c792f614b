#pragma once

#include <map>
#include <string>

#include <cairo.h>

#include "velmora_tools/cairo_util.h"
#include "velmora_tools/fonts.h"
#include "velmora_tools/recipe.h"

namespace atlas {

struct Fonts {
    const vtools::Font& emoji;
    const vtools::Font& regular;
    const vtools::Font& bold;
};

// What a painter gets: a clean canvas of the sprite's size and the sprite's own recipe entry.
struct Canvas {
    cairo_t* cr;
    int w;
    int h;
    const vtools::Json& recipe;
    const Fonts& fonts;

    double Number(const char* key, double fallback) const {
        return recipe.contains(key) ? recipe.at(key).get<double>() : fallback;
    }
    std::string Text(const char* key) const { return recipe.at(key).get<std::string>(); }
    vtools::Rgba Colour(const char* key, const vtools::Rgba& fallback) const {
        return vtools::ColourField(recipe, key, fallback);
    }
};

using Painter = void (*)(const Canvas&);

void AddTilePainters(std::map<std::string, Painter>& painters);
void AddUiPainters(std::map<std::string, Painter>& painters);
void AddMarkPainters(std::map<std::string, Painter>& painters);

// The shared look: a glossy raised disc or pill, used by every button and badge.
void GlossyBody(cairo_t* cr, int canvasW, int canvasH, const vtools::PathFn& shape, double top,
                double bottom, const vtools::Rgba& base, double rim);

}  // namespace atlas
