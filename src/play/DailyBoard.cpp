#include "play/DailyBoard.h"

#include <numeric>

#include "play/TimeRecordLabel.h"

namespace velmora {

namespace {

// A full mix of the day's number, so that neighbouring days get unrelated layouts and deals.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

constexpr std::uint64_t kDealSalt = 0x4445414Cull;
// Days step through the layouts this many apart (or the next number that shares no factor with
// their count), so that each layout comes once in as many days as there are layouts and the
// neighbouring days get layouts far apart in the list.
constexpr std::uint64_t kLayoutStride = 7;

}  // namespace

std::size_t DailyBoard::LayoutOf(CalendarDay day, std::size_t layouts) {
    if (layouts <= 1) {
        return 0;
    }
    const auto count = static_cast<std::int64_t>(layouts);
    std::uint64_t stride = kLayoutStride;
    while (std::gcd(stride, static_cast<std::uint64_t>(layouts)) != 1) {
        ++stride;
    }
    const auto place = static_cast<std::uint64_t>(((day.DayNumber() % count) + count) % count);
    return static_cast<std::size_t>(place * stride % layouts);
}

std::uint64_t DailyBoard::SeedOf(CalendarDay day) {
    return Mix(static_cast<std::uint64_t>(day.DayNumber()) ^ kDealSalt);
}

std::string DailyBoard::ShareLine(CalendarDay day, double seconds, std::int32_t hints,
                                  std::int32_t streak) {
    return "Velmora daily " + day.ToString() + " \u00B7 " + TimeRecordLabel::FormatTime(seconds) +
           " \u00B7 " + std::to_string(hints) + (hints == 1 ? " hint" : " hints") +
           " \u00B7 streak " + std::to_string(streak);
}

}  // namespace velmora
