#include "progress/Player.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

// what says what became of the file: "cannot be read: starting afresh", ...
void KeepDamagedCopy(const std::string& text, const std::string& what) {
    const std::string copy = Engine::Current().files().StoragePath(Player::DAMAGED_FILE_NAME);
    try {
        Files::WriteAtomic(copy, text);
        LogWarning(std::string(Player::FILE_NAME) + " " + what + ", the old file is kept as " +
                   copy);
    } catch (const std::exception& error) {
        LogWarning(std::string(Player::FILE_NAME) + " " + what + " (" + error.what() + ")");
    }
}

std::int32_t CatalogueMaxWorld() {
    return Player::MaxWorldSource ? Player::MaxWorldSource() : 0;
}

}  // namespace

std::string Player::SavePath() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

Player Player::LoadFromDisk() {
    std::optional<std::string> text = Files::ReadText(SavePath());
    if (!text || text->empty()) {
        return Player{};
    }
    bool mended = false;
    if (std::optional<Player> player = FromJson(*text, &mended)) {
        if (mended) {
            KeepDamagedCopy(*text,
                            "holds records or a current stage no play could give: "
                            "they are mended");
        }
        return *player;
    }
    KeepDamagedCopy(*text, "cannot be read: starting afresh");
    return Player{};
}

void Player::SaveToDisk() {
    lastSaveFailed_ = true;
    Files::WriteAtomic(SavePath(), ToJson() + "\n");
    lastSaveFailed_ = false;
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

bool Player::PassStage(std::int32_t world, std::int32_t clearedStage, bool saveToDisk) {
    const std::int32_t worldBefore = activeWorld;
    const std::int32_t stageBefore = stage;
    MoveOnAfterClear(world, clearedStage, CatalogueMaxWorld());
    if (saveToDisk) {
        SaveToDisk();
    }
    return activeWorld != worldBefore || stage != stageBefore;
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
