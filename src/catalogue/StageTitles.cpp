/*
 * Turns a JSON list of worlds into title terms that are looked up by world and stage number. Of()
 * keeps one shared object and fills it through Read() on the first call and again whenever the
 * resource folder differs from the last one. Lookups count from 1 and answer an empty string for a
 * number outside the list.
 */
#include "catalogue/StageTitles.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"

namespace velmora {

const StageTitles& StageTitles::Of(const Files& files) {
    static StageTitles titles;
    static std::string loadedFrom;
    static bool loaded = false;
    const std::string folder = files.resourceFolder();
    if (!loaded || folder != loadedFrom) {
        // Set before the read, so a missing or broken file is logged once and not tried again
        // until the folder changes.
        loaded = true;
        loadedFrom = folder;
        // Drops the old folder's titles here, because Read() does not run when the text is missing
        // or too long.
        titles = StageTitles();
        const std::string path = Files::Join(folder, "i18n/stage_titles.json");
        // The shipped list holds a few kilobytes.
        constexpr std::size_t kMaxFileBytes = 1024 * 1024;
        const auto text = Files::ReadText(path, kMaxFileBytes);
        if (!text || text->size() > kMaxFileBytes || !titles.Read(*text)) {
            LogWarning("no stage titles in " + path);
        }
    }
    return titles;
}

bool StageTitles::Read(const std::string& json) {
    worlds_.clear();
    nlohmann::json j;
    try {
        j = ParseJson(json);
    } catch (const std::exception&) {
        return false;
    }
    if (!j.is_object() || !j.contains("worlds") || !j["worlds"].is_array()) {
        return false;
    }
    for (const nlohmann::json& entry : j["worlds"]) {
        World world;
        if (entry.is_object() && entry.contains("title") && entry["title"].is_string()) {
            world.term = entry["title"].get<std::string>();
        }
        if (entry.is_object() && entry.contains("stages") && entry["stages"].is_array()) {
            for (const nlohmann::json& stage : entry["stages"]) {
                world.stageTerms.push_back(stage.is_string() ? stage.get<std::string>() : "");
            }
        }
        // Added even when the entry is malformed, so that later worlds keep their numbers: world 3
        // must stay at index 2.
        worlds_.push_back(std::move(world));
    }
    return true;
}

std::string StageTitles::WorldTerm(std::int32_t world) const {
    if (world < 1 || world > static_cast<std::int32_t>(worlds_.size())) {
        return {};
    }
    return worlds_[static_cast<std::size_t>(world - 1)].term;
}

std::string StageTitles::StageTerm(std::int32_t world, std::int32_t stage) const {
    if (world < 1 || world > static_cast<std::int32_t>(worlds_.size())) {
        return {};
    }
    const std::vector<std::string>& stages =
        worlds_[static_cast<std::size_t>(world - 1)].stageTerms;
    if (stage < 1 || stage > static_cast<std::int32_t>(stages.size())) {
        return {};
    }
    return stages[static_cast<std::size_t>(stage - 1)];
}

}  // namespace velmora
