#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/CalendarDay.h"

namespace velmora {

// The player's result on one day's daily board: the best time and the hints taken in that play.
struct DailyRecord {
    CalendarDay day;
    double time = 0;
    std::int32_t hints = 0;

    bool operator==(const DailyRecord&) const = default;
};

// What the play modes beyond the classic game keep between runs: the relaxed switch and the
// results of the daily boards. A file of its own beside the save file, so that the save file's
// format stays as it is; written in one step like it.
class PlayModes {
  public:
    static constexpr const char* FILE_NAME = "modes.json";
    // Where an unreadable file is copied before a fresh one replaces it.
    static constexpr const char* DAMAGED_FILE_NAME = "modes.json.damaged";

    bool relaxed = false;
    // One record per day, oldest first.
    std::vector<DailyRecord> daily;

    // The stored modes, or fresh ones when the file is missing or cannot be read; an unreadable
    // file (or one whose records had to be mended) is first copied aside, with a warning.
    static PlayModes LoadFromDisk();
    // Replaces the file in one step; throws std::runtime_error when it cannot be written.
    void SaveToDisk() const;
    static std::string FilePath();

    // Nothing when that day's board was never cleared.
    const DailyRecord* DailyOn(CalendarDay day) const;
    // A clear of that day's board; keeps the better time (on equal times the fewer hints). True
    // when this play is the day's new best.
    bool RecordDaily(CalendarDay day, double time, std::int32_t hints);
    // The days cleared one after another up to today; a streak whose last day is yesterday still
    // runs, as today's board can carry it on.
    std::int32_t StreakOn(CalendarDay today) const;

    // The file's text, one line without the line break.
    std::string ToJson() const;
    // Nothing when the text is no modes file (broken JSON, not an object, a value of the wrong
    // type). A daily record that no play could give (no real day, a time that is not a finite
    // number of 0 or more, hints below 0) is left out, and of two for one day the better kept;
    // mended is set when that happened.
    static std::optional<PlayModes> FromJson(const std::string& text, bool* mended = nullptr);
};

}  // namespace velmora
