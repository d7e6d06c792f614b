#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "contact_sheet.h"

namespace atlas {

// On a board of twelve columns a tile is drawn at about 57 design pixels, its picture at 46.
inline constexpr int kSmallestTile = 57;
inline constexpr int kSmallestPicture = 46;

// How far apart two pictures look on the smallest tile: the mean colour difference (CIE76
// delta E) over a coarse grid of the two tiles, which is about what the eye still tells apart
// at that size. Below about 20 two pictures are easily mixed up.
struct Likeness {
    std::string a;
    std::string b;
    double distance = 0;
};

// Each picture drawn on the tile at the smallest size, as the board shows it.
vtools::Surface SmallTile(const NamedSprite& tile, const NamedSprite& picture);

// Every pair of pictures, the closest first.
std::vector<Likeness> CompareAtSmallestSize(const NamedSprite& tile,
                                            const std::vector<NamedSprite>& pictures);

// The closest pairs as JSON ({"tile": 57, "closest": [{"a", "b", "distance"}...]}), for people
// choosing colours and for the tests.
void WriteLikenessReport(const std::vector<Likeness>& pairs, std::size_t count,
                         const std::filesystem::path& path);

}  // namespace atlas
