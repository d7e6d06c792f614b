#include "pack.h"

#include <algorithm>

#include "velmora_tools/recipe.h"

namespace atlas {

namespace {

// Places the items on shelves in a strip `width` wide; returns the height used.
int PlaceOnShelves(std::vector<PackItem>& items, int width, int padding) {
    int x = 1;
    int y = 1;
    int shelfHeight = 0;
    for (PackItem& item : items) {
        // The extra 1 keeps the right edge free: at width 64 with padding 2, a second 30 pixel
        // item starts at 33 and just fits.
        if (x + item.w + 1 > width) {
            x = 1;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        item.x = x;
        item.y = y;
        x += item.w + padding;
        shelfHeight = std::max(shelfHeight, item.h);
    }
    return y + shelfHeight + 1;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

}  // namespace

PackResult Pack(std::vector<PackItem>& items, int padding, int maxSide) {
    std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
        if (a.h != b.h) {
            return a.h > b.h;
        }
        if (a.w != b.w) {
            return a.w > b.w;
        }
        return a.name < b.name;
    });
    const int widest =
        std::max_element(items.begin(), items.end(), [](auto& a, auto& b) { return a.w < b.w; })->w;
    PackResult best;
    long bestArea = 0;
    for (int width = NextPowerOfTwo(widest + 2); width <= maxSide; width *= 2) {
        std::vector<PackItem> trial = items;
        // Cropped to the shelves it holds: the rows below them would be downloaded and kept in
        // memory for nothing.
        const int height = PlaceOnShelves(trial, width, padding);
        if (height > maxSide) {
            continue;
        }
        const long area = static_cast<long>(width) * height;
        // Prefer the squarer atlas when two sizes cost the same memory.
        const bool squarer =
            area == bestArea && std::max(width, height) < std::max(best.width, best.height);
        if (bestArea == 0 || area < bestArea || squarer) {
            bestArea = area;
            best = {width, height};
            items = trial;
        }
    }
    if (bestArea == 0) {
        throw vtools::ToolError("the sprites do not fit in a " + std::to_string(maxSide) +
                                " pixel atlas");
    }
    return best;
}

}  // namespace atlas
