#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora_tools/cairo_util.h"

namespace assets_test {

const std::filesystem::path& DataDir();
const std::filesystem::path& AssetsDir();

std::string ReadBytes(const std::filesystem::path& path);
nlohmann::json ReadJson(const std::filesystem::path& path);

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int format = 0;
    std::vector<float> samples;  // -1..1
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};
// Parses a RIFF WAVE file; throws std::runtime_error when it is not one.
Wav ReadWav(const std::filesystem::path& path);

// Straight-alpha RGBA pixel, components 0..1.
struct Pixel {
    double r, g, b, a;
};
class Image {
  public:
    explicit Image(const std::filesystem::path& png);
    int Width() const;
    int Height() const;
    Pixel At(int x, int y) const;

  private:
    vtools::Surface surface_;
};

// Runs a shell command; returns its exit status.
int RunCommand(const std::string& command);
std::string Quote(const std::filesystem::path& p);

// A fresh empty folder under the system temp folder, removed by the destructor.
class TempDir {
  public:
    explicit TempDir(const std::string& name);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace assets_test
