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

// A preview of every sprite on a checkerboard, each with its name under it.
void WriteContactSheet(const std::vector<NamedSprite>& sprites, const vtools::Font& font,
                       const std::filesystem::path& path);

}  // namespace atlas
