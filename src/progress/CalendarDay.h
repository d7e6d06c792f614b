#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A day of the calendar as UTC counts it: the daily board is the same everywhere on one such
// day, whatever the player's own time zone.
struct CalendarDay {
    std::int32_t year = 1970;
    std::int32_t month = 1;
    std::int32_t day = 1;

    // "YYYY-MM-DD" of a day that exists (years 1 to 9999); nothing for anything else.
    static std::optional<CalendarDay> Parse(std::string_view text);
    // The day this many days after 1970-01-01 (before it for a negative count).
    static CalendarDay FromDayNumber(std::int64_t days);
    // Today by the system clock in UTC, or the day that SetToday fixed (replays and tests).
    static CalendarDay Today();
    static void SetToday(std::optional<CalendarDay> day);

    std::int64_t DayNumber() const;
    CalendarDay Next() const { return FromDayNumber(DayNumber() + 1); }
    // "YYYY-MM-DD".
    std::string ToString() const;

    auto operator<=>(const CalendarDay&) const = default;
};

}  // namespace velmora
