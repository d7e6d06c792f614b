/*
 * Shared groundwork for the generators: JSON loading, file writing, colour parsing and mixing, and
 * a repeatable random sequence. Failures detected here are thrown as a ToolError whose text names
 * the file or value at fault. RunTool sits outermost and turns an exception into a stderr line and
 * exit code 1, so the helpers can throw from any depth instead of passing status codes back.
 */
#include "velmora_tools/recipe.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vtools {

Json LoadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw ToolError("cannot read " + path.string());
    }
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ToolError(path.string() + ": " + e.what());
    }
}

void WriteBinaryFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers both a failed open and a failed write, because a stream that did not open
    // already has its fail bit set.
    if (!out) {
        throw ToolError("cannot write " + path.string());
    }
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    WriteBinaryFile(path, text);
}

Rgba Rgba::Mix(const Rgba& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

Rgba Rgba::Lighter(double t) const {
    return Mix({1, 1, 1, a}, t);
}

Rgba Rgba::Darker(double t) const {
    return Mix({0, 0, 0, a}, t);
}

namespace {

int HexByte(const std::string& text, std::size_t at) {
    std::size_t used = 0;
    const int value = std::stoi(text.substr(at, 2), &used, 16);
    // Catches a pair that is only half hex: "1g" parses as 1 with one character used. A pair such
    // as "zz" makes std::stoi throw a logic_error instead, which ParseColour converts.
    if (used != 2) {
        throw ToolError("bad colour " + text);
    }
    return value;
}

}  // namespace

Rgba ParseColour(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) {
        throw ToolError("colour must be #rrggbb or #rrggbbaa: " + text);
    }
    if (text[0] != '#') {
        throw ToolError("colour must start with #: " + text);
    }
    try {
        Rgba c{HexByte(text, 1) / 255.0, HexByte(text, 3) / 255.0, HexByte(text, 5) / 255.0, 1.0};
        if (text.size() == 9) {
            c.a = HexByte(text, 7) / 255.0;
        }
        return c;
    } catch (const std::logic_error&) {
        throw ToolError("bad colour " + text);
    }
}

Rgba ColourField(const Json& recipe, const char* key, const Rgba& fallback) {
    if (!recipe.contains(key)) {
        return fallback;
    }
    return ParseColour(recipe.at(key).get<std::string>());
}

// The state must not be zero, since shifts and XORs would keep it there for good; the constructor
// therefore replaces a zero seed.
std::uint32_t SeededRandom::Next() {
    // xorshift32: tiny, and the same sequence on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double SeededRandom::Uniform(double lo, double hi) {
    // Dividing by 2^32 gives a fraction below 1: with lo 2 and hi 6, a draw of 2147483648 becomes
    // 2 + 4 * 0.5 = 4.
    return lo + (hi - lo) * (Next() / 4294967296.0);
}

int RunTool(const char* toolName, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << toolName << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace vtools
