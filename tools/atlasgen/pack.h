#pragma once

#include <string>
#include <vector>

namespace atlas {

struct PackItem {
    std::string name;
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
};

// Shelf packing with `padding` pixels between sprites and a one-pixel margin at the atlas edge.
// Sorting is by height, then width, then name, so the layout never depends on recipe order
// accidents. Tries every power-of-two width and keeps the one whose atlas, cropped to the
// height its shelves use, has the smallest area; throws when nothing up to maxSide fits.
PackResult Pack(std::vector<PackItem>& items, int padding, int maxSide);

}  // namespace atlas
