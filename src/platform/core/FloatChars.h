#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

namespace velmora {

// Locale-independent float text. The browser toolchain's C++ library lacks the floating-point
// overloads of std::from_chars and std::to_chars; there the C library stands in with the same
// rules (no leading blanks or '+', no hex, the shortest text that reads back the same). That is
// safe because the game never leaves the "C" locale.
namespace c_library {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    // Hex is not read: the number ends where an 'x' would start it, as "0x10" reads 0.
    std::string text(first, last);
    text = text.substr(0, text.find_first_of("xX"));
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    T parsed{};
    if constexpr (sizeof(T) == sizeof(float)) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = static_cast<T>(std::strtod(text.c_str(), &end));
    }
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

inline std::to_chars_result ToChars(char* first, char* last, double value, bool wholeFixed) {
    // Room for every double in fixed notation (309 digits and a sign).
    char text[320];
    int written = 0;
    if (wholeFixed) {
        written = std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        for (int precision = 1; precision <= 17; ++precision) {
            written = std::snprintf(text, sizeof text, "%.*g", precision, value);
            if (std::strtod(text, nullptr) == value) {
                break;
            }
        }
    }
    if (written < 0 || written > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::copy(text, text + written, first);
    return {first + written, std::errc()};
}

}  // namespace c_library

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return c_library::FromChars(first, last, value);
#endif
}

// Shortest text that reads back as the same double; with wholeFixed, fixed notation and no
// fraction.
inline std::to_chars_result DoubleToChars(char* first, char* last, double value, bool wholeFixed) {
#if defined(__cpp_lib_to_chars)
    return wholeFixed ? std::to_chars(first, last, value, std::chars_format::fixed)
                      : std::to_chars(first, last, value);
#else
    return c_library::ToChars(first, last, value, wholeFixed);
#endif
}

}  // namespace velmora
