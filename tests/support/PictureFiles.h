#pragma once

#include <cstdint>
#include <string>

namespace velmora::testing {

// The start of a PNG file that declares width x height pixels (8-bit RGBA), followed by bytes
// that decode to nothing: enough for anything that reads the header, and a picture no decoder
// should be handed.
inline std::string PngDeclaring(std::uint32_t width, std::uint32_t height,
                                std::size_t padding = 1024) {
    auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    png += bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height);
    png += std::string{8, 6, 0, 0, 0};
    png += bigEndian(0);  // the chunk's checksum, left wrong
    png += std::string(padding, '\0');
    return png;
}

}  // namespace velmora::testing
