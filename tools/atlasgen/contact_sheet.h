#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "velmora_tools/cairo_util.h"
#include "velmora_tools/fonts.h"

namespace atlas {

struct NamedSprite {
    std::string name;
    const vtools::Surface* surface;
};

struct Likeness;

// A preview of every sprite on a checkerboard, each with its name under it; then, when a tile is
// given, every picture on the tile at the smallest size the board draws it, and the pairs that
// come closest there.
void WriteContactSheet(const std::vector<NamedSprite>& sprites, const NamedSprite* tile,
                       const std::vector<NamedSprite>& pictures,
                       const std::vector<Likeness>& likeness, const vtools::Font& font,
                       const std::filesystem::path& path);

}  // namespace atlas
