#include "platform/services/AnalyticsService.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velmora {

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameter,
                                std::int64_t value) {
    nlohmann::ordered_json event;
    event["event"] = name;
    event["parameters"][parameter] = value;
    const std::string line = event.dump();
    Log("analytics " + line);
    std::ofstream out(Engine::Current().files().StoragePath(FILE_NAME),
                      std::ios::app | std::ios::binary);
    out << line << '\n';
    // Statistics must never get in the way of play: a lost event is only worth a warning.
    if (!out) {
        LogWarning("cannot append to " + std::string(FILE_NAME));
    }
}

}  // namespace velmora
