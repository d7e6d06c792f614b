/*
 * Keeps the relaxed setting and the best result of each daily board, and stores them as JSON. The
 * daily list stays sorted by day with one record per day: RecordDaily maintains that order, and
 * DailyOn and StreakOn rely on it. Loading passes each valid entry through the same RecordDaily,
 * so a file with entries out of order or repeated still yields a sorted list.
 */
#include "progress/PlayModes.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

using nlohmann::json;

// A lower time wins, and hints decide only between equal times: 60 seconds with 3 hints beats 61
// with none.
bool Better(double time, std::int32_t hints, const DailyRecord& than) {
    return time < than.time || (time == than.time && hints < than.hints);
}

// what says what became of the file: "cannot be read: starting afresh", ...
void KeepDamagedCopy(const std::string& text, const std::string& what) {
    const std::string copy = Engine::Current().files().StoragePath(PlayModes::DAMAGED_FILE_NAME);
    try {
        // A failed copy is logged and swallowed, so that loading still goes on.
        Files::WriteAtomic(copy, text);
        LogWarning(std::string(PlayModes::FILE_NAME) + " " + what + ", the old file is kept as " +
                   copy);
    } catch (const std::exception& error) {
        LogWarning(std::string(PlayModes::FILE_NAME) + " " + what + " (" + error.what() + ")");
    }
}

// A record the game could have written, or nothing.
std::optional<DailyRecord> ReadRecord(const json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    std::string day;
    DailyRecord record;
    try {
        ReadField(entry, "day", day);
        ReadField(entry, "time", record.time);
        ReadField(entry, "hints", record.hints);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::optional<CalendarDay> parsed = CalendarDay::Parse(day);
    // isfinite is needed beside the sign test, as NaN is not below 0 and would then upset the
    // comparisons in Better.
    if (!parsed || !std::isfinite(record.time) || record.time < 0 || record.hints < 0) {
        return std::nullopt;
    }
    record.day = *parsed;
    return record;
}

}  // namespace

std::string PlayModes::FilePath() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

PlayModes PlayModes::LoadFromDisk() {
    const std::optional<std::string> text = Files::ReadText(FilePath());
    // A missing or empty file counts as a first start: defaults, with no warning and no copy.
    if (!text || text->empty()) {
        return PlayModes{};
    }
    bool mended = false;
    if (std::optional<PlayModes> modes = FromJson(*text, &mended)) {
        if (mended) {
            // The copy is taken now because the next save writes the file without the entries left
            // out.
            KeepDamagedCopy(*text, "holds daily results no play could give: they are left out");
        }
        return *modes;
    }
    KeepDamagedCopy(*text, "cannot be read: starting afresh");
    return PlayModes{};
}

void PlayModes::SaveToDisk() const {
    Files::WriteAtomic(FilePath(), ToJson() + "\n");
}

const DailyRecord* PlayModes::DailyOn(CalendarDay day) const {
    const auto found = std::lower_bound(
        daily.begin(), daily.end(), day,
        [](const DailyRecord& record, const CalendarDay& wanted) { return record.day < wanted; });
    return found != daily.end() && found->day == day ? &*found : nullptr;
}

bool PlayModes::RecordDaily(CalendarDay day, double time, std::int32_t hints) {
    const auto found = std::lower_bound(
        daily.begin(), daily.end(), day,
        [](const DailyRecord& record, const CalendarDay& wanted) { return record.day < wanted; });
    if (found == daily.end() || found->day != day) {
        // lower_bound found the first later day, or the end, so inserting here keeps the list
        // sorted.
        daily.insert(found, DailyRecord{day, time, hints});
        return true;
    }
    if (!Better(time, hints, *found)) {
        return false;
    }
    found->time = time;
    found->hints = hints;
    return true;
}

std::int32_t PlayModes::StreakOn(CalendarDay today) const {
    std::int64_t expected = today.DayNumber();
    // Records of days after today (the clock was set back) neither count nor break the streak.
    auto record = std::find_if(daily.rbegin(), daily.rend(), [expected](const DailyRecord& r) {
        return r.day.DayNumber() <= expected;
    });
    // Today may still be unplayed, so the count can start from yesterday: with days 10, 11 and 12
    // recorded, the streak is 3 on day 12 and on day 13, and 0 on day 14.
    if (record != daily.rend() && record->day.DayNumber() == expected - 1) {
        --expected;
    }
    std::int32_t streak = 0;
    for (; record != daily.rend() && record->day.DayNumber() == expected; ++record, --expected) {
        ++streak;
    }
    return streak;
}

std::string PlayModes::ToJson() const {
    json records = json::array();
    for (const DailyRecord& record : daily) {
        records.push_back(
            {{"day", record.day.ToString()}, {"time", record.time}, {"hints", record.hints}});
    }
    json j;
    j["relaxed"] = relaxed;
    j["daily"] = std::move(records);
    return j.dump();
}

std::optional<PlayModes> PlayModes::FromJson(const std::string& text, bool* mended) {
    json j;
    try {
        j = ParseJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_object()) {
        return std::nullopt;
    }
    PlayModes modes;
    json records = json::array();
    try {
        ReadField(j, "relaxed", modes.relaxed);
        ReadField(j, "daily", records);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!records.is_array()) {
        return std::nullopt;
    }
    bool anyMended = false;
    for (const json& entry : records) {
        const std::optional<DailyRecord> record = ReadRecord(entry);
        if (!record) {
            anyMended = true;
            continue;
        }
        // Looked up before RecordDaily, after which the day is always present. Of two entries for
        // one day the better survives, and the text counts as mended.
        const bool seen = modes.DailyOn(record->day) != nullptr;
        anyMended = anyMended || seen;
        modes.RecordDaily(record->day, record->time, record->hints);
    }
    // Written only on success; a text that gives nothing leaves the caller's flag as it was.
    if (mended) {
        *mended = anyMended;
    }
    return modes;
}

}  // namespace velmora
