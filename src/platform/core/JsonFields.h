#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace velmora {

// The whole number a JSON number stands for when it fits T (1 and 1.0 alike), or none for a
// fraction or a value out of T's range. The library's own conversion would wrap 4294967297 round
// to 1 and cut 1.9 to 1, turning a damaged value into a plausible one.
template <std::integral T>
std::optional<T> WholeNumber(const nlohmann::json& value) {
    constexpr auto kMin = std::numeric_limits<T>::min();
    constexpr auto kMax = std::numeric_limits<T>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(kMax) ? std::optional<T>(static_cast<T>(number))
                                                          : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= kMin && number <= kMax ? std::optional<T>(static_cast<T>(number))
                                                : std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bounds of T as doubles: exact for 32-bit types, and for 64-bit ones the upper bound
        // rounds up to 2^63, which is itself out of range, hence the strict comparison.
        if (std::trunc(number) == number && number >= static_cast<double>(kMin) &&
            number < static_cast<double>(kMax) + 1.0) {
            return static_cast<T>(number);
        }
    }
    return std::nullopt;
}

// Saved and downloaded records may leave fields out: an absent key keeps the field's default. A
// present value of the wrong type throws nlohmann::json::exception (std::invalid_argument for
// anything but a number where a number belongs), and a number that is no whole
// number of the field's type throws std::out_of_range, for the caller to report. A number too large
// for a double (1e400) never gets here: the parser refuses it.
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& field) {
    auto found = record.find(key);
    if (found == record.end()) {
        return;
    }
    // The library reads true as 1 and false as 0, which would turn a damaged value into a
    // plausible one.
    if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, bool>) {
        if (!found->is_number()) {
            throw std::invalid_argument(std::string(key) + " is " + found->dump() +
                                        ", which is not a number");
        }
    }
    if constexpr (std::integral<T> && !std::same_as<T, bool>) {
        if (found->is_number()) {
            const std::optional<T> number = WholeNumber<T>(*found);
            if (!number) {
                throw std::out_of_range(std::string(key) + ": " + found->dump() +
                                        " is not a whole number in range");
            }
            field = *number;
            return;
        }
    }
    found->get_to(field);
}

}  // namespace velmora
