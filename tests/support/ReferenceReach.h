#pragma once

#include <array>
#include <deque>
#include <utility>
#include <vector>

namespace velmora::testing {

// An independent search for the connection rule: breadth first over (cell, heading, turns so
// far) on a grid of values row by row, 0 empty. Every occupied cell other than start that a path
// of at most two turns enters.
inline std::vector<bool> ReferenceReachable(const std::vector<int>& values, int width, int height,
                                            int start) {
    constexpr std::array<std::pair<int, int>, 4> kSteps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    const auto cells = static_cast<std::size_t>(width * height);
    std::vector<bool> reached(cells, false);
    std::vector<int> best(cells * 4, 3);
    struct State {
        int cell, heading, turns;
    };
    std::deque<State> open;
    for (int heading = 0; heading < 4; ++heading) {
        open.push_back({start, heading, 0});
    }
    while (!open.empty()) {
        const State s = open.front();
        open.pop_front();
        const int x = s.cell % width + kSteps[static_cast<std::size_t>(s.heading)].first;
        const int y = s.cell / width + kSteps[static_cast<std::size_t>(s.heading)].second;
        if (x < 0 || y < 0 || x >= width || y >= height) {
            continue;
        }
        const int next = x + y * width;
        if (values[static_cast<std::size_t>(next)] != 0) {
            reached[static_cast<std::size_t>(next)] = true;
            continue;
        }
        for (int heading = 0; heading < 4; ++heading) {
            const int turns = s.turns + (heading == s.heading ? 0 : 1);
            int& slot = best[static_cast<std::size_t>(next * 4 + heading)];
            if (turns <= 2 && turns < slot) {
                slot = turns;
                open.push_back({next, heading, turns});
            }
        }
    }
    reached[static_cast<std::size_t>(start)] = false;
    return reached;
}

}  // namespace velmora::testing
