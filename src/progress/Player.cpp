#include "progress/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Log.h"
#include "shell/MainManager.h"

namespace velmora {

namespace {

using nlohmann::json;

// Shortest text that reads back as the same double, with ".0" on whole values: 35 -> "35.0". Whole
// values below 10^15 keep their plain digits (100000 -> "100000.0", not the shorter "1e+05").
std::string FormatTime(double seconds) {
    constexpr double kPlainWholeLimit = 1e15;
    const bool plainWhole = std::trunc(seconds) == seconds && std::abs(seconds) < kPlainWholeLimit;
    char buffer[64];
    auto [end, error] = plainWhole ? std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                                   std::chars_format::fixed)
                                   : std::to_chars(buffer, buffer + sizeof buffer, seconds);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

const char* FormatBool(bool value) {
    return value ? "true" : "false";
}

std::vector<ClearHistory> ReadHistory(const json& object) {
    std::vector<ClearHistory> history;
    auto found = object.find("ClearHistory");
    if (found == object.end() || found->is_null()) {
        return history;
    }
    for (const json& entry : found->get<std::vector<json>>()) {
        if (!entry.is_object()) {
            throw std::invalid_argument("a ClearHistory record is not an object");
        }
        ClearHistory record;
        ReadField(entry, "world", record.world);
        ReadField(entry, "stage", record.stage);
        ReadField(entry, "clearedTime", record.clearedTime);
        history.push_back(record);
    }
    return history;
}

void KeepDamagedCopy(const std::string& text) {
    const std::string copy = Engine::Current().files().StoragePath(Player::DAMAGED_FILE_NAME);
    try {
        Files::WriteAtomic(copy, text);
        LogWarning(std::string(Player::FILE_NAME) +
                   " cannot be read: starting afresh, the old file is kept as " + copy);
    } catch (const std::exception& error) {
        LogWarning(std::string(Player::FILE_NAME) + " cannot be read: starting afresh (" +
                   error.what() + ")");
    }
}

std::int32_t CatalogueMaxWorld() {
    MainManager* main = MainManager::instance();
    return main ? main->MaxWorld() : 0;
}

}  // namespace

std::string Player::SavePath() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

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

std::optional<Player> Player::FromJson(const std::string& text) {
    try {
        json document = json::parse(text);
        if (!document.is_object()) {
            return std::nullopt;
        }
        Player player;
        ReadField(document, "lastAdStage", player.lastAdStage);
        player.ClearHistory = ReadHistory(document);
        ReadField(document, "activeWorld", player.activeWorld);
        ReadField(document, "stage", player.stage);
        ReadField(document, "MuteBGM", player.MuteBGM);
        ReadField(document, "MuteSFX", player.MuteSFX);
        return player;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Player Player::LoadFromDisk() {
    std::optional<std::string> text = Files::ReadText(SavePath());
    if (!text || text->empty()) {
        return Player{};
    }
    if (std::optional<Player> player = FromJson(*text)) {
        return *player;
    }
    KeepDamagedCopy(*text);
    return Player{};
}

void Player::SaveToDisk() const {
    Files::WriteAtomic(SavePath(), ToJson() + "\n");
}

const ClearHistory* Player::GetClearHistory(std::int32_t world, std::int32_t clearedStage) const {
    for (const auto& record : ClearHistory) {
        if (record.world == world && record.stage == clearedStage) {
            return &record;
        }
    }
    return nullptr;
}

void Player::ClearStage(std::int32_t world, std::int32_t clearedStage, double time,
                        bool saveToDisk) {
    bool recorded = false;
    for (auto& record : ClearHistory) {
        if (record.world == world && record.stage == clearedStage) {
            record.clearedTime = std::min(record.clearedTime, time);
            recorded = true;
            break;
        }
    }
    if (!recorded) {
        ClearHistory.push_back({world, clearedStage, time});
    }
    MoveOnAfterClear(world, clearedStage, CatalogueMaxWorld());
    if (saveToDisk) {
        SaveToDisk();
    }
}

void Player::MoveOnAfterClear(std::int32_t world, std::int32_t clearedStage,
                              std::int32_t maxWorld) {
    if (world != activeWorld || clearedStage < stage || world > maxWorld ||
        clearedStage > STAGES_PER_WORLD) {
        return;
    }
    if (clearedStage + 1 > STAGES_PER_WORLD) {
        activeWorld = world + 1;
        stage = 1;
    } else {
        stage = clearedStage + 1;
    }
}

}  // namespace velmora
