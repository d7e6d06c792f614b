/*
 * Loads, merges and saves the player's progress, and moves the current stage on after a clear.
 * When a file was unreadable or had to be mended, the copy kept aside decides whether later saves
 * of this run may replace it. A save hands MergeSaveTexts to the file writer and then takes the
 * written result back in, so that memory also gains what another game stored. ClearStage and
 * PassStage change the progress in memory first and save last, so a save that throws leaves the
 * move in place.
 */
#include "progress/Player.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StoredFile.h"

namespace velmora {

namespace {

// what says what became of the file: "cannot be read: starting afresh", ... Returns whether the
// file is kept, so that the next save may replace it.
bool KeepAside(const StoredFile::Content& content, const std::string& what) {
    const std::string path = Player::SavePath();
    try {
        const std::string copy = StoredFile::KeepAside(path, content);
        LogWarning(std::string(Player::FILE_NAME) + " " + what + ", the old file is kept as " +
                   copy);
        return true;
    } catch (const std::exception& error) {
        LogWarning(std::string(Player::FILE_NAME) + " " + what + "; it could not be kept aside (" +
                   error.what() + "), so this run saves nothing over it");
        // The error ends here so that loading can go on; the false becomes saveBlocked_, which
        // makes SaveToDisk throw before it writes.
        return false;
    }
}

}  // namespace

std::string Player::SavePath() {
    return Engine::Current().files().StoragePath(FILE_NAME);
}

Player Player::LoadFromDisk() {
    const StoredFile::Content content = StoredFile::Read(SavePath(), MAX_FILE_BYTES);
    // An empty file holds no progress to rescue, so it counts as missing: no copy, no warning, and
    // earlierProgressUnread_ stays false.
    if (content.state == StoredFile::State::Missing ||
        (content.state == StoredFile::State::Read && content.text.empty())) {
        return Player{};
    }
    bool mended = false;
    if (content.state == StoredFile::State::Read) {
        if (std::optional<Player> player = FromJson(content.text, &mended)) {
            if (mended) {
                // The mended values are only in memory so far; the file keeps its old text until a
                // save replaces it.
                player->saveBlocked_ = !KeepAside(
                    content,
                    "holds records or a current stage no play could give: they are mended");
            }
            return *player;
        }
    }
    const std::string reason =
        content.state == StoredFile::State::Read ? std::string("holds no save") : content.reason;
    Player fresh;
    fresh.earlierProgressUnread_ = true;
    fresh.saveBlocked_ = !KeepAside(content, "cannot be read (" + reason + "): starting afresh");
    return fresh;
}

void Player::SaveToDisk() {
    // Set before anything can throw, so that leaving by an exception counts as a failed save; only
    // reaching the end takes it back.
    lastSaveFailed_ = true;
    if (saveBlocked_) {
        throw std::runtime_error(std::string(FILE_NAME) +
                                 " could not be read nor kept aside, and is not replaced");
    }
    savedTo_ = SavePath();
    const std::string written = Files::WriteMerged(savedTo_, ToJson() + "\n", &MergeSaveTexts);
    if (std::optional<Player> merged = FromJson(written)) {
        MergeProgress(*merged);
    }
    lastSaveFailed_ = false;
}

bool Player::LastSaveFailed() const {
    // savedTo_ is empty until a save gets past the block, so the storage is asked about that path
    // only from then on.
    return lastSaveFailed_ || (!savedTo_.empty() && Files::KeepingRefused(savedTo_)) ||
           !Files::StorageKept();
}

void Player::MergeProgress(const Player& other) {
    for (const auto& theirs : other.ClearHistory) {
        auto mine = std::find_if(ClearHistory.begin(), ClearHistory.end(), [&](const auto& r) {
            return r.world == theirs.world && r.stage == theirs.stage;
        });
        if (mine == ClearHistory.end()) {
            ClearHistory.push_back(theirs);
        } else {
            mine->clearedTime = std::min(mine->clearedTime, theirs.clearedTime);
        }
    }
    // Pairs compare the world first, then the stage: 2-1 is further than 1-15. Both values are
    // taken together, as the larger of each apart would give 2-15, which neither side reached.
    if (std::pair(other.activeWorld, other.stage) > std::pair(activeWorld, stage)) {
        activeWorld = other.activeWorld;
        stage = other.stage;
    }
    lastAdStage = std::max(lastAdStage, other.lastAdStage);
}

std::string Player::MergeSaveTexts(const std::optional<std::string>& stored,
                                   const std::string& mine) {
    std::optional<Player> theirs = stored ? FromJson(*stored) : std::nullopt;
    std::optional<Player> merged = FromJson(mine);
    // With only one usable text there is nothing to merge; mine goes out unchanged, with the line
    // break SaveToDisk has already added.
    if (!theirs || !merged) {
        return mine;
    }
    merged->MergeProgress(*theirs);
    return merged->ToJson() + "\n";
}

// The pointer leads into the vector, so a later clear or merge that adds a record can leave it
// dangling.
const ClearHistory* Player::GetClearHistory(std::int32_t world, std::int32_t clearedStage) const {
    for (const auto& record : ClearHistory) {
        if (record.world == world && record.stage == clearedStage) {
            return &record;
        }
    }
    return nullptr;
}

void Player::ClearStage(std::int32_t world, std::int32_t clearedStage, double time,
                        std::int32_t worlds, bool saveToDisk) {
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
    MoveOnAfterClear(world, clearedStage, worlds);
    if (saveToDisk) {
        SaveToDisk();
    }
}

bool Player::PassStage(std::int32_t world, std::int32_t clearedStage, std::int32_t worlds,
                       bool saveToDisk) {
    const std::int32_t worldBefore = activeWorld;
    const std::int32_t stageBefore = stage;
    MoveOnAfterClear(world, clearedStage, worlds);
    if (saveToDisk) {
        SaveToDisk();
    }
    return activeWorld != worldBefore || stage != stageBefore;
}

void Player::MoveOnAfterClear(std::int32_t world, std::int32_t clearedStage,
                              std::int32_t maxWorld) {
    // A replay of an earlier stage must not move the player back: with 1-5 current, clearing 1-3
    // changes nothing, while clearing 1-7 leads to 1-8.
    if (world != activeWorld || clearedStage < stage || world > maxWorld ||
        clearedStage > STAGES_PER_WORLD) {
        return;
    }
    // With 15 stages to a world, clearing 1-15 gives 16, which is past the end, so 2-1 comes next.
    if (clearedStage + 1 > STAGES_PER_WORLD) {
        activeWorld = world + 1;
        stage = 1;
    } else {
        stage = clearedStage + 1;
    }
}

}  // namespace velmora
