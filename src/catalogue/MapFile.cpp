/*
 * Turns the text of a map file into Stage records and lays out a record's playing area.
 * ParseDocument checks the text as a whole, ReadRecord then takes it record by record, and the
 * first failure leaves ReadMapFile as a MapFileError, dropping the records already read.
 * ConvertMap is a separate, later step that needs X, Y, the crop and Map in place; it logs missing
 * map cells instead of throwing.
 */
#include "catalogue/MapFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "rules/BlockType.h"

namespace velmora {

namespace {

using nlohmann::json;

// Pair numbers run 1, 1, 2, 2, ... 40, 40 and then start again.
constexpr std::int32_t kPairCounterLimit = 81;

// A missing and a null ColorPreset both leave the optional empty; any other value that is not a
// string makes get throw, and the record counts as broken.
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

template <class T>
void CheckRange(const char* name, T value, T lowest, T highest) {
    if (value < lowest || value > highest) {
        throw std::out_of_range(std::string(name) + " is " + std::to_string(value) +
                                "; it must be " + std::to_string(lowest) + " to " +
                                std::to_string(highest));
    }
}

// A board larger than the scale table shows would not fit the screen, and the rules' memory grows
// faster than its cells: refused here, before the map is read.
void CheckSize(const Stage& stage) {
    // Each side is bounded before GridSize adds the open ones. With X = 11 and neither a left nor
    // a right wall the grid is 13 columns wide, so the second check refuses a stage that passed
    // the first.
    CheckRange("X", stage.X, 1, MAX_GRID_COLUMNS);
    CheckRange("Y", stage.Y, 1, MAX_GRID_ROWS);
    const auto [columns, rows] = GridSize(stage, stage.X, stage.Y);
    if (columns > MAX_GRID_COLUMNS || rows > MAX_GRID_ROWS) {
        throw std::out_of_range(std::to_string(stage.X) + " x " + std::to_string(stage.Y) +
                                " cells and their open sides make a board of " +
                                std::to_string(columns) + " x " + std::to_string(rows) +
                                "; the board shows at most " + std::to_string(MAX_GRID_COLUMNS) +
                                " x " + std::to_string(MAX_GRID_ROWS));
    }
}

// Throws nlohmann::json::exception when a value has the wrong type, and std::logic_error when a
// number is out of range or a stage is too large.
Stage ReadRecord(const json& record) {
    if (!record.is_object()) {
        throw std::invalid_argument("it is not an object");
    }
    Stage stage;
    ReadField(record, "X", stage.X);
    ReadField(record, "Y", stage.Y);
    ReadField(record, "WallTop", stage.WallTop);
    ReadField(record, "WallLeft", stage.WallLeft);
    ReadField(record, "WallBottom", stage.WallBottom);
    ReadField(record, "WallRight", stage.WallRight);
    // The check needs X, Y and the four walls, so it has to follow those reads. X and Y start at
    // 0, below the lowest size allowed, so a record that leaves them there is refused.
    CheckSize(stage);
    ReadField(record, "CropX", stage.CropX);
    ReadField(record, "CropY", stage.CropY);
    CheckRange("CropX", stage.CropX, 0, std::numeric_limits<std::int32_t>::max());
    CheckRange("CropY", stage.CropY, 0, std::numeric_limits<std::int32_t>::max());
    ReadField(record, "Difficulty", stage.Difficulty);
    CheckRange("Difficulty", stage.Difficulty, 0, MAX_DIFFICULTY);
    ReadField(record, "ADStage", stage.ADStage);
    if (auto found = record.find("Map"); found != record.end() && !found->is_null()) {
        stage.Map = ReadMap(*found);
    }
    ReadField(record, "GoldenTime", stage.GoldenTime);
    // The type is spelled out because the literal 0 is an int and T would otherwise be deduced two
    // ways.
    CheckRange<std::int64_t>("GoldenTime", stage.GoldenTime, 0, MAX_GOLDEN_TIME);
    ReadColorPreset(record, stage);
    return stage;
}

json ParseDocument(const std::string& text) {
    // The size is tested first, so an oversized text is never parsed. Failures in this function
    // concern the whole file, hence the std::nullopt.
    if (text.size() > MAX_MAP_FILE_BYTES) {
        throw MapFileError("it holds more than " + std::to_string(MAX_MAP_FILE_BYTES) +
                               " bytes, the most a map file may hold",
                           std::nullopt);
    }
    json document;
    try {
        document = ParseJson(text);
    } catch (const std::exception& error) {
        throw MapFileError(error.what(), std::nullopt);
    }
    if (!document.is_array()) {
        throw MapFileError("the text is not a JSON array", std::nullopt);
    }
    return document;
}

bool IsKeptAsItIs(std::int32_t value) {
    return IsNumberValue(value) || IsObstacleValue(value);
}

// Gives two neighbouring counts the same number by halving and rounding up: 1 and 2 give 1, 3 and
// 4 give 2, 79 and 80 give 40.
std::int32_t PairNumber(std::int32_t counter) {
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(counter) * 0.5f));
}

}  // namespace

std::vector<Stage> ReadMapFile(const std::string& text) {
    const json document = ParseDocument(text);
    std::vector<Stage> records;
    records.reserve(document.size());
    for (const json& record : document) {
        try {
            records.push_back(ReadRecord(record));
        } catch (const std::exception& error) {
            // Only complete records are pushed, so the size is the 0-based place of the one that
            // failed: with records 0 to 4 read, an error in the next reports 5.
            throw MapFileError(error.what(), records.size());
        }
    }
    return records;
}

// Pair numbers are dealt in reading order, left to right and then down, to the normal cells only,
// while MapConverted is indexed column first. A map of five normal cells becomes 1, 1, 2, 2, 3,
// and the last of them, the 3, is then blanked.
void ConvertMap(Stage& stage, std::size_t position) {
    const std::int32_t width = std::max(stage.X, 0);
    const std::int32_t height = std::max(stage.Y, 0);
    stage.MapConverted.assign(static_cast<std::size_t>(width),
                              std::vector<std::int32_t>(static_cast<std::size_t>(height), 0));
    std::int32_t pairCounter = 1;
    int pictureCells = 0;
    bool reported = false;
    std::size_t lastX = 0;
    std::size_t lastY = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::optional<std::int32_t> read = RawMapCell(stage, x, y);
            // One line for the record, however many of its cells are missing.
            if (!read && !reported) {
                LogError(std::to_string(position));
                reported = true;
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
                // A question cell keeps its value and uses up no pair number, but it does count
                // towards the total that must be even.
                cell = value;
                picture = true;
            } else if (IsKeptAsItIs(value)) {
                cell = value;
            }
            // After the 80th normal cell the counter stands at 81 and goes back to 1, so the dealt
            // numbers stop at 40.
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

}  // namespace velmora
