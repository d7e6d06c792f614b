/*
 * Builds the stage catalogue from a numbered series of map files on a disk or a server, followed
 * by the file of daily layouts. LoadStageData is a coroutine that gets one file at a time and
 * hands its text to AddFile; the Counters passed along carry the world and stage numbers from each
 * file into the next, so files must be added in order. _stages owns the stages and _stagesDic
 * points at the same objects, so the two are cleared together. Why the series ended is left in
 * lastLoadEnd_, which IncompleteBecause puts into words.
 */
#include "catalogue/StageCatalogue.h"

#include <memory>
#include <optional>

#include "catalogue/MapFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/WebRequest.h"

namespace velmora {

namespace {

constexpr long kHttpNotFound = 404;

// Where a record at fault sits: its place in the file and the stage it would have become.
std::string RecordPlace(std::size_t position, std::int32_t stagesBefore) {
    // The index counts from 1, while the division needs a count from 0, hence the index - 1. With
    // 28 stages before and position 3 the index is 32: 31 / 15 + 1 is world 3 and 31 % 15 + 1 is
    // stage 2.
    const std::int32_t index = stagesBefore + static_cast<std::int32_t>(position) + 1;
    return "record " + std::to_string(position) + " (world " +
           std::to_string((index - 1) / STAGES_PER_WORLD + 1) + " stage " +
           std::to_string((index - 1) % STAGES_PER_WORLD + 1) + ")";
}

}  // namespace

const char* IncompleteBecause(CatalogueLoadEnd end) {
    // Null stands for a complete load, so a caller must test for it before using the text. With no
    // default label, a compiler can warn when a new end is left out.
    switch (end) {
        case CatalogueLoadEnd::AllFilesRead:
            return nullptr;
        case CatalogueLoadEnd::BrokenFile:
            return "a map file is broken, so it and the files after it were not read";
        case CatalogueLoadEnd::ServerUnreachable:
            return "a map file could not be fetched, so it and the files after it were not read";
        case CatalogueLoadEnd::ServerError:
            return "the server answered a map file with an error, so it and the files after it "
                   "were not read";
        case CatalogueLoadEnd::TooManyFiles:
            return "there are more map files than the stage catalogue takes";
    }
    return nullptr;
}

std::string StageCatalogue::MapFileName(int fileNumber) {
    return "map.csv." + std::to_string(fileNumber) + ".txt";
}

bool StageCatalogue::AddFile(const std::string& path, const std::string& text, Counters& counters) {
    std::vector<Stage> records;
    try {
        records = ReadMapFile(text);
    } catch (const MapFileError& error) {
        // The counters have not moved for this file yet, so stagesSoFar still covers only the
        // files before it, as RecordPlace needs.
        const std::string place =
            error.record() ? ", " + RecordPlace(*error.record(), counters.stagesSoFar) : "";
        LogError("map file " + path + place + " cannot be used: " + error.what());
        return false;
    }
    std::vector<std::unique_ptr<Stage>> numbered;
    for (std::size_t position = 0; position < records.size(); ++position) {
        auto stage = std::make_unique<Stage>(std::move(records[position]));
        stage->No = counters.stageInWorld++;
        stage->WorldNo = counters.world;
        stage->Index = ++counters.stagesSoFar;
        ConvertMap(*stage, position);
        // Taken before the world moves on: when stage 15 fills a world, the next one counts only
        // if a further stage arrives.
        maxWorld_ = counters.world;
        if (counters.stageInWorld > STAGES_PER_WORLD) {
            ++counters.world;
            counters.stageInWorld = 1;
        }
        numbered.push_back(std::move(stage));
    }
    // Entered into the index only once the whole file has been read, so a failure part-way
    // leaves no entry behind for a stage that was never kept.
    for (const auto& stage : numbered) {
        _stagesDic[stage->Index] = stage.get();
    }
    // Moving a unique_ptr leaves the Stage where it is, so the pointers just put in _stagesDic
    // stay good, also when _stages grows.
    for (auto& stage : numbered) {
        _stages.push_back(std::move(stage));
    }
    return true;
}

// The folder is taken by value because the coroutine may still be running after the call that
// started it has returned. A daily file that is missing, unreachable or broken leaves lastLoadEnd_
// as it was, so the stages still count as fully loaded.
Sequence StageCatalogue::LoadDailyLayouts(std::string dataFolder) {
    dailyLayouts_.clear();
    const std::string path = Files::Join(dataFolder, DAILY_FILE_NAME);
    if (Files::IsUrl(path)) {
        auto request = std::make_unique<WebRequest>(path, MAX_MAP_FILE_BYTES);
        co_await WaitUntil([pending = request.get()] { return pending->IsDone(); });
        if (request->Succeeded()) {
            AddDailyLayouts(path, request->text());
        } else if (request->IsNetworkError() || request->status() != kHttpNotFound) {
            LogWarning("cannot fetch " + path + ": no daily board this time");
        }
        co_return;
    }
    if (std::optional<std::string> text = Files::ReadText(path, MAX_MAP_FILE_BYTES)) {
        AddDailyLayouts(path, *text);
    }
}

// Daily layouts belong to no world: world 0, numbered from 1 in the file's order.
void StageCatalogue::AddDailyLayouts(const std::string& path, const std::string& text) {
    std::vector<Stage> records;
    try {
        records = ReadMapFile(text);
    } catch (const MapFileError& error) {
        LogError("daily board file " + path + " cannot be used: " + error.what());
        return;
    }
    for (std::size_t position = 0; position < records.size(); ++position) {
        auto stage = std::make_unique<Stage>(std::move(records[position]));
        stage->WorldNo = 0;
        stage->No = static_cast<std::int32_t>(position) + 1;
        // These stages go into neither _stages nor _stagesDic, so both GetStage functions miss
        // them.
        stage->Index = 0;
        ConvertMap(*stage, position);
        dailyLayouts_.push_back(std::move(stage));
    }
}

Sequence StageCatalogue::LoadStageData(std::string dataFolder, std::function<void()> onComplete) {
    // Pointers handed out by GetStage end with this clear; a caller has to look its stage up again
    // after a reload.
    _stages.clear();
    _stagesDic.clear();
    dailyLayouts_.clear();
    maxWorld_ = 0;
    lastLoadEnd_ = CatalogueLoadEnd::AllFilesRead;
    Counters counters;
    int filesRead = 0;
    for (int fileNumber = 0;; ++fileNumber) {
        const std::string path = Files::Join(dataFolder, MapFileName(fileNumber));
        if (fileNumber == MAX_MAP_FILES) {
            LogWarning("the stage catalogue takes at most " + std::to_string(MAX_MAP_FILES) +
                       " map files: " + path + " and any after it are not read");
            lastLoadEnd_ = CatalogueLoadEnd::TooManyFiles;
            break;
        }
        std::string text;
        if (Files::IsUrl(path)) {
            auto request = std::make_unique<WebRequest>(path, MAX_MAP_FILE_BYTES);
            co_await WaitUntil([pending = request.get()] { return pending->IsDone(); });
            if (request->IsNetworkError()) {
                LogWarning("cannot fetch " + path + ": " + request->error());
                lastLoadEnd_ = CatalogueLoadEnd::ServerUnreachable;
                break;
            }
            // A missing file ends the series, on a server as on a disk; any other answer that
            // is no success may hide stages, and must not pass for the end.
            if (request->status() == kHttpNotFound) {
                break;
            }
            if (!request->Succeeded()) {
                LogWarning("cannot fetch " + path + ": the server answered " +
                           std::to_string(request->status()));
                lastLoadEnd_ = CatalogueLoadEnd::ServerError;
                break;
            }
            text = request->text();
        } else {
            std::optional<std::string> read = Files::ReadText(path, MAX_MAP_FILE_BYTES);
            if (!read) {
                break;
            }
            text = std::move(*read);
        }
        // An empty file ends the series just as a missing one does, with the end still
        // AllFilesRead.
        if (text.empty()) {
            break;
        }
        // Stages from earlier files stay in the catalogue. This end alone leaves at once, without
        // the daily layouts and without calling onComplete, so lastLoadEnd_ is what tells of it.
        if (!AddFile(path, text, counters)) {
            lastLoadEnd_ = CatalogueLoadEnd::BrokenFile;
            co_return;
        }
        ++filesRead;
    }
    // A server that failed the stages is not asked again for the daily board.
    if (lastLoadEnd_ == CatalogueLoadEnd::AllFilesRead ||
        lastLoadEnd_ == CatalogueLoadEnd::TooManyFiles) {
        co_await LoadDailyLayouts(dataFolder);
    }
    if (filesRead == 0) {
        Log("no map files in " + dataFolder + " (" + MapFileName(0) +
            "): the stage catalogue is empty");
    }
    if (onComplete) {
        onComplete();
    }
}

// Walks the stages in order, since _stagesDic is keyed by Index alone; null when no stage has this
// pair of numbers.
const Stage* StageCatalogue::GetStage(std::int32_t world, std::int32_t stage) const {
    for (const auto& candidate : _stages) {
        if (candidate->WorldNo == world && candidate->No == stage) {
            return candidate.get();
        }
    }
    return nullptr;
}

const Stage* StageCatalogue::GetStage(std::int32_t index) const {
    auto found = _stagesDic.find(index);
    return found == _stagesDic.end() ? nullptr : found->second;
}

}  // namespace velmora
