#pragma once

#include <optional>
#include <string>

namespace velmora {

// A renderer that reports no texture limit (the software one) takes pictures up to this many
// pixels a side: four times the sides of the largest picture the game ships (the 2048-pixel atlas).
inline constexpr int UNREPORTED_TEXTURE_SIDE_LIMIT = 8192;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG file declares in its header, read without decoding the picture; none when the
// file cannot be read or is no PNG.
std::optional<PictureSize> ReadPngSize(const std::string& path);

// Checks a picture before it is decoded: a file that declares a huge size would take the memory
// of that size (60000 x 60000 pixels are 14 GB) before anything could refuse it. The size when it
// fits a texture of at most sideLimit pixels a side; otherwise none, with why in error.
std::optional<PictureSize> CheckPicture(const std::string& path, int sideLimit, std::string& error);

}  // namespace velmora
