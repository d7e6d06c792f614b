#pragma once

#include <string>

#include <cairo.h>

#include "velmora_tools/recipe.h"

namespace atlas {

// Flat pictograms drawn into an s x s box centred on (cx, cy) in one colour. Buttons put them
// on their face in white; the options popup uses them as labels.
void DrawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double s,
              const vtools::Rgba& colour);

// The same pictogram with a soft drop shadow, as it sits on a button.
void DrawRaisedIcon(cairo_t* cr, int canvasW, int canvasH, const std::string& name, double cx,
                    double cy, double s, const vtools::Rgba& colour);

}  // namespace atlas
