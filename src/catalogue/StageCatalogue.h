#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Stage.h"
#include "platform/core/Sequence.h"

namespace velmora {

// How the last loading of the catalogue ended.
enum class CatalogueLoadEnd {
    AllFilesRead,       // the series of map files ended at a missing one
    BrokenFile,         // a file that is not a JSON array of stage records stopped it
    ServerUnreachable,  // a server could not be reached: it may hold stages not read
    ServerError,        // a server answered with an error other than "not found"
    TooManyFiles,       // the series went on beyond the most map files the catalogue takes
};

// Why a loading that ended so may have missed stages; null when it read every file.
const char* IncompleteBecause(CatalogueLoadEnd end);

// Every stage of the game, read once from the numbered map files of the data folder and numbered
// into worlds of 15.
class StageCatalogue {
  public:
    // Reads "map.csv.0.txt", "map.csv.1.txt", ... from dataFolder (a folder or an http(s) URL)
    // until one is missing, then runs onComplete. A file that cannot be used (not a JSON array of
    // stage records, too large, a field out of range) stops the loading there without running
    // onComplete.
    Sequence LoadStageData(std::string dataFolder, std::function<void()> onComplete);

    const Stage* GetStage(std::int32_t world, std::int32_t stage) const;
    const Stage* GetStage(std::int32_t index) const;
    std::int32_t MaxWorld() const { return maxWorld_; }
    const std::vector<std::unique_ptr<Stage>>& stages() const { return _stages; }
    CatalogueLoadEnd LastLoadEnd() const { return lastLoadEnd_; }

    static std::string MapFileName(int fileNumber);

    // The layouts of the daily board, read after the stages from their own file; none when the
    // data folder has no such file or it cannot be used (the game then offers no daily board).
    static constexpr const char* DAILY_FILE_NAME = "daily.csv.txt";
    const std::vector<std::unique_ptr<Stage>>& dailyLayouts() const { return dailyLayouts_; }

  private:
    struct Counters {
        std::int32_t stagesSoFar = 0;
        std::int32_t world = 1;
        std::int32_t stageInWorld = 1;
    };
    // False when the text is not a JSON array of stage records.
    bool AddFile(const std::string& path, const std::string& text, Counters& counters);
    Sequence LoadDailyLayouts(std::string dataFolder);
    void AddDailyLayouts(const std::string& path, const std::string& text);

    std::vector<std::unique_ptr<Stage>> _stages;
    std::vector<std::unique_ptr<Stage>> dailyLayouts_;
    std::map<std::int32_t, const Stage*> _stagesDic;
    std::int32_t maxWorld_ = 0;
    CatalogueLoadEnd lastLoadEnd_ = CatalogueLoadEnd::AllFilesRead;
};

}  // namespace velmora
