// Reads the trace of a long headless run and says whether play held up: the replay finds the
// trace true to the rules, every match took two cells of one picture, something happened at least
// every few seconds and stages kept being cleared.
//
// usage: soak_check TRACE SECONDS_PLAYED MIN_CLEARS
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/TraceReplay.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint64_t kFramesPerSecond = 60;
// A clear, its popup, the next set-up and a shuffle or two fit well within this.
constexpr std::uint64_t kLongestQuiet = 20 * kFramesPerSecond;
constexpr std::uint64_t kLongestStage = 120 * kFramesPerSecond;

std::vector<Json> ReadTrace(const std::string& path, std::vector<std::string>& problems) {
    std::vector<Json> events;
    std::ifstream file(path);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            problems.push_back("line " + std::to_string(number) + " is not JSON");
            continue;
        }
        events.push_back(std::move(event));
    }
    if (events.empty()) {
        problems.push_back("the trace " + path + " is empty");
    }
    return events;
}

// The longest stretch of frames without one of these events, the end of the run included.
std::uint64_t LongestGap(const std::vector<Json>& events, const std::vector<std::string>& names,
                         std::uint64_t lastFrame) {
    std::uint64_t previous = 0;
    std::uint64_t longest = 0;
    for (const Json& event : events) {
        if (std::find(names.begin(), names.end(), event.at("event")) == names.end()) {
            continue;
        }
        const auto frame = event.at("frame").get<std::uint64_t>();
        longest = std::max(longest, frame - std::min(frame, previous));
        previous = frame;
    }
    return std::max(longest, lastFrame - std::min(lastFrame, previous));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: soak_check TRACE SECONDS_PLAYED MIN_CLEARS\n";
        return 2;
    }
    const std::uint64_t lastFrame = std::stoull(argv[2]) * kFramesPerSecond;
    const int minClears = std::stoi(argv[3]);
    std::vector<std::string> problems;
    const std::vector<Json> events = ReadTrace(argv[1], problems);

    velmora::testing::TraceReplay replay;
    replay.Play(events);
    problems.insert(problems.end(), replay.problems.begin(), replay.problems.end());

    for (const Json& event : events) {
        if (event.at("event") == "match" && (event.at("a").is_null() || event.at("b").is_null())) {
            problems.push_back("a match of one cell at frame " + event.at("frame").dump());
        }
    }
    if (replay.seen["clear"] < minClears) {
        problems.push_back(std::to_string(replay.seen["clear"]) + " stages cleared, fewer than " +
                           std::to_string(minClears));
    }
    const std::uint64_t quiet = LongestGap(events, {"deal", "match", "clear"}, lastFrame);
    if (quiet > kLongestQuiet) {
        problems.push_back("play stood still for " + std::to_string(quiet) + " frames");
    }
    const std::uint64_t stage = LongestGap(events, {"clear"}, lastFrame);
    if (stage > kLongestStage) {
        problems.push_back("no stage was cleared for " + std::to_string(stage) + " frames");
    }

    for (const std::string& problem : problems) {
        std::cerr << argv[1] << ": " << problem << "\n";
    }
    std::cout << replay.seen["clear"] << " clears, " << replay.seen["match"] << " matches, "
              << replay.seen["permute"] << " permutations, " << replay.seen["hint"] << " hints\n";
    return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
