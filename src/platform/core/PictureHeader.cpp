/*
 * Learns a PNG's width and height from its first 24 bytes without decoding pixels, so a picture
 * too large for a texture can be refused cheaply. CheckPicture builds on ReadPngSize and, when it
 * refuses, writes the reason to error as a clause for the caller's own message. On success error
 * is left as it was.
 */
#include "platform/core/PictureHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace velmora {

namespace {

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PictureSize> ReadPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // A file that cannot be opened or is shorter than 24 bytes ends here.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (header[i] != kSignature[i]) {
            return std::nullopt;
        }
    }
    // The format allows sides up to 2^31 - 1; anything larger is no PNG.
    const std::uint32_t width = BigEndian32(&header[16]);
    // The width starts at byte 16, after the signature and the first chunk's length and type; the
    // height follows it.
    const std::uint32_t height = BigEndian32(&header[20]);
    if (width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> CheckPicture(const std::string& path, int sideLimit,
                                        std::string& error) {
    const std::optional<PictureSize> size = ReadPngSize(path);
    if (!size) {
        error = "it is no PNG file";
        return std::nullopt;
    }
    // The limit itself is allowed: with 4096, a side of 4096 passes and 4097 is refused.
    if (size->width > sideLimit || size->height > sideLimit) {
        error = "it declares " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels, more than the " +
                std::to_string(sideLimit) + " x " + std::to_string(sideLimit) +
                " a texture can hold";
        return std::nullopt;
    }
    return size;
}

}  // namespace velmora
