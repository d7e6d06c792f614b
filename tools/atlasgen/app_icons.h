#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "painters.h"

namespace atlas {

// Writes the app's icons into dir: two picture tiles of the game joined by its connection line,
// drawn afresh at each size by the sprites' own painters. icon-192.png, icon-512.png and
// apple-touch-icon.png (180) fill their square; icon-maskable-512.png keeps the drawing inside
// the circle a launcher's mask always shows; favicon.png is 32 pixels.
void WriteAppIcons(const std::map<std::string, Painter>& painters, const vtools::Json& recipe,
                   const Fonts& fonts, const std::filesystem::path& dir);

}  // namespace atlas
