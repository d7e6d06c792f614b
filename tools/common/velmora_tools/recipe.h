#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace vtools {

using Json = nlohmann::json;

// Generators stop at the first bad input: a half-made data folder is worse than a failed build.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json LoadJson(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);
void WriteBinaryFile(const std::filesystem::path& path, const std::string& bytes);

// Straight (not premultiplied) colour with components in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba Mix(const Rgba& other, double t) const;
    Rgba Lighter(double t) const;
    Rgba Darker(double t) const;
};

// "#rrggbb" or "#rrggbbaa".
Rgba ParseColour(const std::string& text);
Rgba ColourField(const Json& recipe, const char* key, const Rgba& fallback);

// A small fixed-seed generator so that every build draws the same "random" shapes.
class SeededRandom {
  public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next();
    double Uniform(double lo, double hi);

  private:
    std::uint32_t state_;
};

// Runs a generator's body and turns any failure into one line on stderr and exit code 1.
int RunTool(const char* toolName, const std::function<void()>& body);

}  // namespace vtools
