#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Game events for the statistics. On the desktop each event becomes one JSON line in
// "analytics.jsonl" in the storage folder and one log line.
class AnalyticsService {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    static void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value);
};

}  // namespace velmora
