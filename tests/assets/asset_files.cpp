/*
 * Helpers that let the asset tests read files, decode WAV and PNG data, run shell commands and
 * work in throwaway folders. ReadJson and ReadWav both go through ReadBytes, so an unreadable file
 * ends as an exception naming its path, which fails the calling test. Decoded values come out
 * normalised: samples as floats within -1..1, colours as straight-alpha doubles. Command lines are
 * built from Quote and handed to RunCommand, often with output going into a TempDir.
 */
#include "asset_files.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assets_test {

const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir = VELMORA_TEST_DATA_DIR;
    return dir;
}

const std::filesystem::path& AssetsDir() {
    static const std::filesystem::path dir = VELMORA_ASSETS_DIR;
    return dir;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(ReadBytes(path));
}

namespace {

// Assembles a little-endian number whatever the host's byte order: bytes 0x22 0x56 give 0x5622, or
// 22050. The cast to unsigned char stops bytes above 0x7F from sign-extending into the higher
// bits. At most four bytes fit the result.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    }
    return v;
}

}  // namespace

Wav ReadWav(const std::filesystem::path& path) {
    const std::string b = ReadBytes(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error(path.string() + " is not a RIFF WAVE file");
    }
    Wav wav;
    bool haveData = false;
    // Walks the chunks after the 12-byte RIFF header, stepping over ids it doesn't know. Fewer
    // than 8 bytes left cannot hold a chunk header and end the walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = Le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            throw std::runtime_error(path.string() + ": chunk " + id + " runs past the end");
        }
        if (id == "fmt ") {
            wav.format = static_cast<int>(Le(b, body, 2));
            wav.channels = static_cast<int>(Le(b, body + 2, 2));
            wav.sampleRate = static_cast<int>(Le(b, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(Le(b, body + 14, 2));
        } else if (id == "data") {
            // The depth is still 0 until a fmt chunk is read, so a data chunk that comes first is
            // refused here too.
            if (wav.bitsPerSample != 16) {
                throw std::runtime_error(path.string() + ": expected 16-bit samples");
            }
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                const auto v = static_cast<std::int16_t>(Le(b, body + i, 2));
                wav.samples.push_back(static_cast<float>(v) / 32768.0f);
            }
            haveData = true;
        }
        // Chunks are padded to an even length, and the padding is not part of the size: a 5-byte
        // chunk is followed by the next one 6 bytes after its body starts.
        at = body + size + (size % 2);
    }
    if (!haveData || wav.sampleRate <= 0) {
        throw std::runtime_error(path.string() + " has no fmt or data chunk");
    }
    return wav;
}

Image::Image(const std::filesystem::path& png)
    : surface_(cairo_image_surface_create_from_png(png.c_str())) {
    // Cairo reports a failed load through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read " + png.string());
    }
}

int Image::Width() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Image::Height() const {
    return cairo_image_surface_get_height(surface_.get());
}

// The caller keeps x and y inside the image. Rows are stride bytes apart, and the 32-bit value is
// read in native byte order with alpha on top. With stored alpha 128 and red 64, red comes out as
// 64/128 = 0.5.
Pixel Image::At(int x, int y) const {
    const auto* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t v;
    std::memcpy(&v, data + y * stride + x * 4, 4);
    const double a = ((v >> 24) & 0xff) / 255.0;
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would give
    // NaN.
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // cairo holds premultiplied colour; tests reason about the straight colour the game sees.
    return {((v >> 16) & 0xff) / 255.0 / a, ((v >> 8) & 0xff) / 255.0 / a, (v & 0xff) / 255.0 / a,
            a};
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    // A command ended by a signal has no exit code; -1 keeps it from looking like success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The process id keeps parallel test processes apart. Within one process, two live objects with
// the same name would share a folder, and the second would empty it.
TempDir::TempDir(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("velmora_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace assets_test
