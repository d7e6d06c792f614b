#pragma once

#include <nlohmann/json.hpp>

namespace velmora {

// Saved and downloaded records may leave fields out: an absent key keeps the field's default, while
// a present value of the wrong type throws nlohmann::json::exception for the caller to report.
template <class T>
void ReadField(const nlohmann::json& record, const char* key, T& field) {
    if (auto found = record.find(key); found != record.end()) {
        found->get_to(field);
    }
}

}  // namespace velmora
