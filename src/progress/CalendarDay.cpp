/*
 * Converts between calendar dates and a running day count from 1970-01-01, and reads and writes
 * dates as text. DayNumber and FromDayNumber are inverses, which lets callers step or compare days
 * as plain integers without month or leap-year cases. Today goes through the same count, unless a
 * fixed day has been set.
 */
#include "progress/CalendarDay.h"

#include <chrono>
#include <cstdio>

namespace velmora {

namespace {

std::optional<CalendarDay>& FixedToday() {
    static std::optional<CalendarDay> day;
    return day;
}

bool IsLeapYear(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t DaysInMonth(std::int32_t year, std::int32_t month) {
    static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The count of days works in eras of 400 years (146097 days, the calendar's full cycle) with
// years that start on 1 March, so that the leap day is the last day of its year.
constexpr std::int64_t kDaysPerEra = 146097;
constexpr std::int64_t kEpochShift = 719468;  // days from 0000-03-01 to 1970-01-01

}  // namespace

std::optional<CalendarDay> CalendarDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    auto number = [&text](std::size_t from, std::size_t length) -> std::optional<std::int32_t> {
        std::int32_t value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    // The month is checked before DaysInMonth uses it as a table index, so the order of these
    // tests matters.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month)) {
        return std::nullopt;
    }
    return CalendarDay{*year, *month, *day};
}

std::int64_t CalendarDay::DayNumber() const {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Integer division truncates towards zero, so a negative y is shifted first to round down: -1
    // gives era -1 and year 399 of it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // Counted from March, (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31
    // for April, 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra - kEpochShift;
}

CalendarDay CalendarDay::FromDayNumber(std::int64_t days) {
    const std::int64_t z = days + kEpochShift;
    const std::int64_t era = (z >= 0 ? z : z - kDaysPerEra + 1) / kDaysPerEra;
    const std::int64_t dayOfEra = z - era * kDaysPerEra;
    // Takes out the leap days before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / (kDaysPerEra - 1)) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula in DayNumber: day 30 gives 152 / 153 = 0, March, and day 31 gives
    // 157 / 153 = 1, April.
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CalendarDay{static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
                       static_cast<std::int32_t>(day)};
}

CalendarDay CalendarDay::Today() {
    if (FixedToday()) {
        return *FixedToday();
    }
    // floor keeps a time before 1970 on its own day, where truncation would move it forward.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return FromDayNumber(std::chrono::floor<std::chrono::days>(now).count());
}

void CalendarDay::SetToday(std::optional<CalendarDay> day) {
    FixedToday() = day;
}

std::string CalendarDay::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day));
    return text;
}

}  // namespace velmora
