#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>

#include "platform/core/FloatChars.h"

namespace velmora {

// The number that all of text spells, or none when it is empty, has anything left over, is out of
// T's range or, for a floating type, is not finite.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::floating_point<T>) {
        result = FloatFromChars(text.data(), end, value);
    } else {
        result = std::from_chars(text.data(), end, value);
    }
    auto [rest, error] = result;
    if (error != std::errc() || rest != end) {
        return std::nullopt;
    }
    if constexpr (std::floating_point<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace velmora
