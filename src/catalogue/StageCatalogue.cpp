#include "catalogue/StageCatalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "cells/BlockType.h"
#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Log.h"
#include "platform/services/WebRequest.h"

namespace velmora {

namespace {

using nlohmann::json;

// Pair numbers run 1, 1, 2, 2, ... 40, 40 and then start again.
constexpr std::int32_t kPairCounterLimit = 81;
// Far beyond any board a screen can show (the board's scale stops shrinking at 12 cells); a larger
// size can only come from a damaged file, and would ask for more memory than the game has.
constexpr std::int32_t kMaxStageSide = 100;

void ReadColorPreset(const json& record, Stage& stage) {
    auto found = record.find("ColorPreset");
    if (found == record.end() || found->is_null()) {
        return;
    }
    stage.ColorPreset = found->get<std::string>();
}

// Cell values are whole numbers; any other number (a fraction, a value beyond 32 bits) is one of
// the "other values" and so an empty cell. A value that is no number at all makes the file broken.
std::vector<std::vector<std::int32_t>> ReadMap(const json& rows) {
    if (!rows.is_array()) {
        throw std::invalid_argument("Map is not an array of rows");
    }
    std::vector<std::vector<std::int32_t>> map;
    map.reserve(rows.size());
    for (const json& row : rows) {
        if (!row.is_array()) {
            throw std::invalid_argument("a row of Map is not an array");
        }
        std::vector<std::int32_t>& cells = map.emplace_back();
        cells.reserve(row.size());
        for (const json& cell : row) {
            if (!cell.is_number()) {
                throw std::invalid_argument("Map holds " + cell.dump() + ", which is not a number");
            }
            cells.push_back(WholeNumber<std::int32_t>(cell).value_or(0));
        }
    }
    return map;
}

void CheckSize(const Stage& stage) {
    if (stage.X > kMaxStageSide || stage.Y > kMaxStageSide) {
        throw std::out_of_range("a stage of " + std::to_string(stage.X) + " x " +
                                std::to_string(stage.Y) + " cells is larger than " +
                                std::to_string(kMaxStageSide) + " x " +
                                std::to_string(kMaxStageSide));
    }
}

// Throws nlohmann::json::exception when a value has the wrong type, and std::logic_error when a
// number is out of range or a stage is too large.
Stage ReadRecord(const json& record) {
    if (!record.is_object()) {
        throw std::invalid_argument("an element is not an object");
    }
    Stage stage;
    ReadField(record, "X", stage.X);
    ReadField(record, "Y", stage.Y);
    CheckSize(stage);
    ReadField(record, "CropX", stage.CropX);
    ReadField(record, "CropY", stage.CropY);
    ReadField(record, "Difficulty", stage.Difficulty);
    ReadField(record, "WallTop", stage.WallTop);
    ReadField(record, "WallLeft", stage.WallLeft);
    ReadField(record, "WallBottom", stage.WallBottom);
    ReadField(record, "WallRight", stage.WallRight);
    ReadField(record, "ADStage", stage.ADStage);
    if (auto found = record.find("Map"); found != record.end() && !found->is_null()) {
        stage.Map = ReadMap(*found);
    }
    ReadField(record, "GoldenTime", stage.GoldenTime);
    ReadColorPreset(record, stage);
    return stage;
}

std::vector<Stage> ReadRecords(const std::string& text) {
    json document = json::parse(text);
    if (!document.is_array()) {
        throw std::invalid_argument("the text is not a JSON array");
    }
    std::vector<Stage> records;
    records.reserve(document.size());
    for (const json& record : document) {
        records.push_back(ReadRecord(record));
    }
    return records;
}

bool IsKeptAsItIs(std::int32_t value) {
    return IsNumberValue(value) || IsObstacleValue(value);
}

std::int32_t PairNumber(std::int32_t counter) {
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(counter) * 0.5f));
}

}  // namespace

std::string StageCatalogue::MapFileName(int fileNumber) {
    return "map.csv." + std::to_string(fileNumber) + ".txt";
}

void StageCatalogue::ConvertMap(Stage& stage, std::size_t position) {
    const std::int32_t width = std::max(stage.X, 0);
    const std::int32_t height = std::max(stage.Y, 0);
    stage.MapConverted.assign(static_cast<std::size_t>(width),
                              std::vector<std::int32_t>(static_cast<std::size_t>(height), 0));
    std::int32_t pairCounter = 1;
    int pictureCells = 0;
    std::size_t lastX = 0;
    std::size_t lastY = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::optional<std::int32_t> read = RawMapCell(stage, x, y);
            if (!read) {
                LogError(std::to_string(position));
            }
            const std::int32_t value = read.value_or(0);
            std::int32_t& cell =
                stage.MapConverted[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            bool picture = false;
            if (IsNormalValue(value)) {
                cell = PairNumber(pairCounter);
                ++pairCounter;
                picture = true;
            } else if (IsQuestionValue(value)) {
                cell = value;
                picture = true;
            } else if (IsKeptAsItIs(value)) {
                cell = value;
            }
            if (pairCounter >= kPairCounterLimit) {
                pairCounter = 1;
            }
            if (picture) {
                ++pictureCells;
                lastX = static_cast<std::size_t>(x);
                lastY = static_cast<std::size_t>(y);
            }
        }
    }
    // Cells go in pairs: an odd picture cell out would make the stage impossible to clear.
    if (pictureCells % 2 == 1) {
        stage.MapConverted[lastX][lastY] = 0;
    }
}

bool StageCatalogue::AddFile(const std::string& path, const std::string& text, Counters& counters) {
    std::vector<Stage> records;
    try {
        records = ReadRecords(text);
    } catch (const std::exception& error) {
        LogError("map file " + path + " is not a JSON array of stage records: " + error.what());
        return false;
    }
    std::vector<std::unique_ptr<Stage>> numbered;
    for (std::size_t position = 0; position < records.size(); ++position) {
        auto stage = std::make_unique<Stage>(std::move(records[position]));
        stage->No = counters.stageInWorld++;
        stage->WorldNo = counters.world;
        stage->Index = ++counters.stagesSoFar;
        ConvertMap(*stage, position);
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
    for (auto& stage : numbered) {
        _stages.push_back(std::move(stage));
    }
    return true;
}

Sequence StageCatalogue::LoadStageData(std::string dataFolder, std::function<void()> onComplete) {
    _stages.clear();
    _stagesDic.clear();
    maxWorld_ = 0;
    lastLoadEnd_ = CatalogueLoadEnd::AllFilesRead;
    Counters counters;
    int filesRead = 0;
    for (int fileNumber = 0;; ++fileNumber) {
        const std::string path = Files::Join(dataFolder, MapFileName(fileNumber));
        std::string text;
        if (Files::IsUrl(path)) {
            auto request = std::make_unique<WebRequest>(path);
            co_await WaitUntil([pending = request.get()] { return pending->IsDone(); });
            if (request->IsNetworkError()) {
                LogWarning("cannot fetch " + path + ": " + request->error());
                lastLoadEnd_ = CatalogueLoadEnd::ServerUnreachable;
            }
            // A missing file ends the series, on a server (404) as on a disk.
            if (!request->Succeeded()) {
                break;
            }
            text = request->text();
        } else {
            std::optional<std::string> read = Files::ReadText(path);
            if (!read) {
                break;
            }
            text = std::move(*read);
        }
        if (text.empty()) {
            break;
        }
        if (!AddFile(path, text, counters)) {
            lastLoadEnd_ = CatalogueLoadEnd::BrokenFile;
            co_return;
        }
        ++filesRead;
    }
    if (filesRead == 0) {
        Log("no map files in " + dataFolder + " (" + MapFileName(0) +
            "): the stage catalogue is empty");
    }
    if (onComplete) {
        onComplete();
    }
}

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
