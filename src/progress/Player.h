#pragma once

#include <cstddef>
#include <cstdint>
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
    // A save file is a few kilobytes; one far larger is no save of this game.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    std::int32_t activeWorld = 1;
    std::int32_t stage = 1;
    bool MuteBGM = false;
    bool MuteSFX = false;
    std::int32_t lastAdStage = 0;
    std::vector<velmora::ClearHistory> ClearHistory;

    // The stored player, or a fresh one when the file is missing or cannot be read. A file that is
    // there but cannot be read or opened is first kept aside as user.dat.damaged (older copies
    // move on to user.dat.damaged.2 and so on), so that the progress in it can still be recovered;
    // so is a file whose values had to be mended (see FromJson). When it cannot be kept aside, no
    // save of this run replaces it.
    static Player LoadFromDisk();
    // Replaces the file in one step (where a link leads, when it is one), keeping what another
    // game on the same storage wrote there since this one read it (see MergeProgress), and takes
    // that progress in too. Throws std::runtime_error when it cannot be written.
    void SaveToDisk();
    // A save file was there but could not be read: the player must be told that the progress
    // shown is not theirs.
    bool EarlierProgressUnread() const { return earlierProgressUnread_; }
    // The last save of this run failed, or the storage keeps nothing past this run: what the
    // player sees must not claim the progress is kept.
    bool LastSaveFailed() const;
    // Takes in the progress of other without giving up any of this one's: every stage either
    // cleared, with the better time, and the further current stage. The settings stay this one's,
    // the player who changed them last.
    void MergeProgress(const Player& other);
    // The save file's text that keeps the progress of both: mine merged with stored, or mine
    // when stored is missing or no save file.
    static std::string MergeSaveTexts(const std::optional<std::string>& stored,
                                      const std::string& mine);
    // Records a clear, moves the current stage on when the clear earns it, and saves when asked.
    // The current stage never moves past the catalogue's last world, `worlds`.
    void ClearStage(std::int32_t world, std::int32_t stage, double time, std::int32_t worlds,
                    bool saveToDisk);
    // A clear that sets no time (relaxed play): the current stage moves on as a clear's would,
    // the best times stay as they are; saves when asked. True when the current stage moved on.
    bool PassStage(std::int32_t world, std::int32_t stage, std::int32_t worlds, bool saveToDisk);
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
    bool earlierProgressUnread_ = false;
    bool saveBlocked_ = false;
    // Where the last save went, to ask whether the storage kept it.
    std::string savedTo_;

    void MoveOnAfterClear(std::int32_t world, std::int32_t clearedStage, std::int32_t maxWorld);
};

}  // namespace velmora
