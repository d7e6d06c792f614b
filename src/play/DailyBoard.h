#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/CalendarDay.h"

namespace velmora {

// What makes one day's daily board the same on every device: which of the daily layouts it has
// and the seed its deal is drawn from, both from the date alone; and the line a player shares.
class DailyBoard {
  public:
    // The layout of the day among `layouts` (at least one).
    static std::size_t LayoutOf(CalendarDay day, std::size_t layouts);
    // Seeds the generators before the board is dealt, so the deal and the hints follow the date.
    static std::uint64_t SeedOf(CalendarDay day);
    // One line: "Velmora daily 2027-01-02 · 01:23 · 2 hints · streak 4".
    static std::string ShareLine(CalendarDay day, double seconds, std::int32_t hints,
                                 std::int32_t streak);
};

}  // namespace velmora
