#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/Stage.h"

namespace velmora {

// Limits on what a map file may ask for. They stand far above the shipped stages (the largest
// map file is under 10 KB, there are ten of them) and keep a damaged or hostile series of files
// from taking the memory or the time of the game.
inline constexpr std::size_t MAX_MAP_FILE_BYTES = 1024 * 1024;
inline constexpr int MAX_MAP_FILES = 256;
// What the board's scale table can show: a grid, border included, 12 cells wide and up to three
// rows taller than that.
inline constexpr std::int32_t MAX_GRID_COLUMNS = 12;
inline constexpr std::int32_t MAX_GRID_ROWS = 15;
// The level control cannot aim at more removable pairs than the largest board has cells.
inline constexpr std::int32_t MAX_DIFFICULTY = MAX_GRID_COLUMNS * MAX_GRID_ROWS;
// The longest time the game shows, 99:59.
inline constexpr std::int64_t MAX_GOLDEN_TIME = 5999;

// Why a map file cannot be used; record is the 0-based place in the file of the record at fault,
// none when the file as a whole is no JSON array of records.
class MapFileError : public std::runtime_error {
  public:
    MapFileError(const std::string& what, std::optional<std::size_t> record)
        : std::runtime_error(what), record_(record) {}
    const std::optional<std::size_t>& record() const { return record_; }

  private:
    std::optional<std::size_t> record_;
};

// The stage records of one map file's text, every field checked against the limits above; throws
// MapFileError. Computed fields (Index, No, WorldNo, MapConverted) are left for the catalogue.
std::vector<Stage> ReadMapFile(const std::string& text);

// Fills MapConverted from Map; position is the record's place in its file, for the error log.
void ConvertMap(Stage& stage, std::size_t position);

}  // namespace velmora
