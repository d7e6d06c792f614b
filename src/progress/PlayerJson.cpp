// The save file's text: kept apart from the disk and the rules, so that the reader can be tried
// on its own (the fuzz target links only this file).
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/core/FloatChars.h"
#include "platform/core/JsonFields.h"
#include "platform/core/JsonParse.h"
#include "progress/Player.h"

namespace velmora {

namespace {

using nlohmann::json;
using Event = json::parse_event_t;

// Shortest text that reads back as the same double, with ".0" on whole values: 35 -> "35.0". Whole
// values below 10^15 keep their plain digits (100000 -> "100000.0", not the shorter "1e+05").
std::string FormatTime(double seconds) {
    constexpr double kPlainWholeLimit = 1e15;
    const bool plainWhole = std::trunc(seconds) == seconds && std::abs(seconds) < kPlainWholeLimit;
    char buffer[64];
    auto [end, error] = DoubleToChars(buffer, buffer + sizeof buffer, seconds, plainWhole);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

const char* FormatBool(bool value) {
    return value ? "true" : "false";
}

bool IsPlayableStage(std::int32_t world, std::int32_t stage) {
    return world >= 1 && stage >= 1 && stage <= STAGES_PER_WORLD;
}

// Only a finite time of 0 or more is a time the game could have measured.
bool IsRecord(const ClearHistory& record) {
    return IsPlayableStage(record.world, record.stage) && std::isfinite(record.clearedTime) &&
           record.clearedTime >= 0;
}

// Takes the records of "ClearHistory" out of the document while it is parsed, one at a time, and
// keeps one per stage: a file of a million records then needs no more memory than its stages.
class HistoryReader {
  public:
    bool See(int depth, Event event, json& parsed) {
        // Keys of the top object are at depth 1, the records of its array at depth 2.
        if (depth == 1 && event == Event::key) {
            inHistoryKey_ = parsed == "ClearHistory";
        } else if (depth == 1 && event == Event::array_start && inHistoryKey_) {
            // Of a key given twice the last one counts, as it does for every other key.
            inHistory_ = true;
            records_.clear();
            places_.clear();
        } else if (depth == 1 && event == Event::array_end) {
            inHistory_ = false;
        } else if (depth == 2 && event == Event::object_end && inHistory_) {
            Add(parsed);
            return false;
        }
        return true;
    }

    std::vector<ClearHistory> Take() { return std::move(records_); }
    bool mended() const { return mended_; }

  private:
    void Add(const json& entry) {
        ClearHistory record;
        ReadField(entry, "world", record.world);
        ReadField(entry, "stage", record.stage);
        ReadField(entry, "clearedTime", record.clearedTime);
        if (!IsRecord(record)) {
            mended_ = true;
            return;
        }
        auto [place, added] = places_.try_emplace({record.world, record.stage}, records_.size());
        if (added) {
            records_.push_back(record);
            return;
        }
        mended_ = true;
        double& best = records_[place->second].clearedTime;
        best = std::min(best, record.clearedTime);
    }

    bool inHistoryKey_ = false;
    bool inHistory_ = false;
    bool mended_ = false;
    std::vector<ClearHistory> records_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> places_;
};

// What is left of "ClearHistory" in the document once its records were taken out: an empty array,
// or nothing. Anything else is a history of the wrong form.
void CheckHistoryLeft(const json& document) {
    auto found = document.find("ClearHistory");
    if (found == document.end() || found->is_null()) {
        return;
    }
    if (!found->is_array() || !found->empty()) {
        throw std::invalid_argument("ClearHistory is not a list of records");
    }
}

// A current stage that no play could lead to (a world before the first, a stage outside 1 to 15)
// would keep the player from ever moving on: it is brought to the nearest stage there is.
bool MendCurrentStage(Player& player) {
    if (player.activeWorld < 1) {
        player.activeWorld = 1;
        player.stage = 1;
        return true;
    }
    const std::int32_t stage = std::clamp(player.stage, 1, STAGES_PER_WORLD);
    const bool mended = stage != player.stage;
    player.stage = stage;
    return mended;
}

}  // namespace

std::string Player::ToJson() const {
    std::string text = "{\"lastAdStage\":" + std::to_string(lastAdStage) + ",\"ClearHistory\":[";
    for (std::size_t i = 0; i < ClearHistory.size(); ++i) {
        const auto& record = ClearHistory[i];
        text += i == 0 ? "" : ",";
        text += "{\"world\":" + std::to_string(record.world) +
                ",\"stage\":" + std::to_string(record.stage) +
                ",\"clearedTime\":" + FormatTime(record.clearedTime) + "}";
    }
    text += "],\"activeWorld\":" + std::to_string(activeWorld) +
            ",\"stage\":" + std::to_string(stage) + ",\"MuteBGM\":" + FormatBool(MuteBGM) +
            ",\"MuteSFX\":" + FormatBool(MuteSFX) + "}";
    return text;
}

std::optional<Player> Player::FromJson(const std::string& text, bool* mended) {
    try {
        HistoryReader history;
        json document = ParseJson(text, [&history](int depth, Event event, json& parsed) {
            return history.See(depth, event, parsed);
        });
        if (!document.is_object()) {
            return std::nullopt;
        }
        CheckHistoryLeft(document);
        Player player;
        ReadField(document, "lastAdStage", player.lastAdStage);
        player.ClearHistory = history.Take();
        ReadField(document, "activeWorld", player.activeWorld);
        ReadField(document, "stage", player.stage);
        ReadField(document, "MuteBGM", player.MuteBGM);
        ReadField(document, "MuteSFX", player.MuteSFX);
        const bool stageMended = MendCurrentStage(player);
        if (mended) {
            *mended = stageMended || history.mended();
        }
        return player;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace velmora
