#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Stage.h"
#include "progress/ClearHistory.h"

namespace velmora {

// What the game keeps between runs: the current stage, the best time of every cleared stage and
// the two mute settings, stored as one JSON line in "user.dat" in the storage folder.
class Player {
  public:
    static constexpr const char* FILE_NAME = "user.dat";
    // Where an unreadable save file is copied before the next save replaces it.
    static constexpr const char* DAMAGED_FILE_NAME = "user.dat.damaged";

    std::int32_t activeWorld = 1;
    std::int32_t stage = 1;
    bool MuteBGM = false;
    bool MuteSFX = false;
    std::int32_t lastAdStage = 0;
    std::vector<velmora::ClearHistory> ClearHistory;

    // The stored player, or a fresh one when the file is missing or cannot be read. An unreadable
    // file is first copied to DAMAGED_FILE_NAME, so that the progress in it can still be recovered;
    // so is a file whose values had to be mended (see FromJson).
    static Player LoadFromDisk();
    // Replaces the file in one step; throws std::runtime_error when it cannot be written.
    void SaveToDisk();
    // The last save of this run failed: what the player sees must not claim the progress is kept.
    bool LastSaveFailed() const { return lastSaveFailed_; }
    // How many worlds the catalogue has, for ClearStage; the application root, which owns the
    // catalogue, sets it (progress sits below the root and cannot ask it).
    static inline std::function<std::int32_t()> MaxWorldSource;
    // Records a clear, moves the current stage on when the clear earns it, and saves when asked.
    void ClearStage(std::int32_t world, std::int32_t stage, double time, bool saveToDisk);
    // A clear that sets no time (relaxed play): the current stage moves on as a clear's would,
    // the best times stay as they are; saves when asked. True when the current stage moved on.
    bool PassStage(std::int32_t world, std::int32_t stage, bool saveToDisk);
    // Nothing when the stage has never been cleared.
    const velmora::ClearHistory* GetClearHistory(std::int32_t world, std::int32_t stage) const;

    // The save file's one line, without the line break.
    std::string ToJson() const;
    // Nothing when the text is not a save file (broken JSON, null, a value of the wrong type,
    // nesting deeper than any save file). Values no play could give are mended, and mended is set
    // when there were any: a record of no playable stage or with a time that is not a finite
    // number of 0 or more is left out, of two records for one stage the better time is kept in
    // the first, and a current stage out of range is brought to the nearest one.
    static std::optional<Player> FromJson(const std::string& text, bool* mended = nullptr);
    static std::string SavePath();

  private:
    bool lastSaveFailed_ = false;

    void MoveOnAfterClear(std::int32_t world, std::int32_t clearedStage, std::int32_t maxWorld);
};

}  // namespace velmora
