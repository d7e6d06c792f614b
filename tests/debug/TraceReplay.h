#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::testing {

// Plays a trace back on a grid of its own and says where the trace and the rules part ways: the
// dealt values with every match applied must agree with each later deal, permutation,
// adjustment and count, and every path drawn or refused must follow the rules of play. Knows
// nothing of the board's code; the path rule is written here from scratch.
class TraceReplay {
  public:
    void Play(const std::vector<nlohmann::ordered_json>& events);

    std::vector<std::string> problems;
    // How often each event occurred, and how many matches were not hints.
    std::map<std::string, int> seen;
    int pathMatches = 0;

  private:
    using Grid = std::vector<std::vector<int>>;
    struct Cell {
        int x = 0;
        int y = 0;
    };

    void Check(bool ok, const std::string& what);
    void OnDeal(const nlohmann::ordered_json& event);
    void OnPermute(const nlohmann::ordered_json& event);
    void OnAdjust(const nlohmann::ordered_json& event);
    void OnCount(const nlohmann::ordered_json& event);
    void CheckPairs(const nlohmann::ordered_json& pairs);
    void OnMatch(const nlohmann::ordered_json& event);
    void OnRefuse(const nlohmann::ordered_json& event);
    void OnHint(const nlohmann::ordered_json& event);
    void OnStuck();
    void OnClear(const nlohmann::ordered_json& event);

    bool Inside(Cell cell) const;
    int& At(Cell cell) {
        return grid_[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)];
    }
    int At(Cell cell) const {
        return grid_[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)];
    }
    bool Connected(Cell a, Cell b) const;
    bool PathFollowsRules(Cell a, Cell b, const nlohmann::ordered_json& wayPoints) const;
    bool LegIsOpen(Cell from, Cell to, Cell end) const;
    bool Matching(Cell a, Cell b) const;
    int LowestNumber() const;
    int RemainingCells() const;
    bool SameFixedCellsAndPictures(const Grid& next) const;
    static std::optional<Cell> CellOf(const nlohmann::ordered_json& value);
    static Grid GridOf(const nlohmann::ordered_json& values);

    Grid grid_;
    // A new board begins at the start of the trace and after each clear. Its level control runs
    // during the set-up, so its first pictures come before its deal, or the deal comes first
    // when the trace was opened in the middle of a set-up.
    bool newBoard_ = true;
    bool setUpSeen_ = false;
    // Level control recounts after each exchange of its adjustment, and the trace lists only the
    // adjusted values: the last of those counts is checked against them.
    bool levelControl_ = false;
    std::optional<nlohmann::ordered_json> adjustmentCount_;
    std::string previous_;
    nlohmann::ordered_json lastPairs_ = nlohmann::ordered_json::array();
    // The world and stage of the last deal.
    nlohmann::ordered_json dealt_ = nlohmann::ordered_json::array();
    std::size_t index_ = 0;
};

}  // namespace velmora::testing
