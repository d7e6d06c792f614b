/*
 * Keeps the set of lesson names in step with its file. Loading takes whatever names can be read,
 * and Mark rewrites the whole list whenever a new name comes in.
 */
#include "progress/SeenLessons.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

std::string FilePath() {
    return Engine::Current().files().StoragePath(SeenLessons::FILE_NAME);
}

}  // namespace

SeenLessons SeenLessons::LoadFromDisk() {
    const auto text = Files::ReadText(FilePath());
    return text ? FromJson(*text) : SeenLessons();
}

SeenLessons SeenLessons::FromJson(const std::string& text) {
    SeenLessons lessons;
    // With exceptions switched off, broken text gives a discarded value, which is no array, so it
    // ends as an empty set just below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        return lessons;
    }
    for (const nlohmann::json& entry : j) {
        // Entries that are not strings are skipped; get would throw on them.
        if (entry.is_string()) {
            lessons.seen_.insert(entry.get<std::string>());
        }
    }
    return lessons;
}

std::string SeenLessons::ToJson() const {
    return nlohmann::json(seen_).dump();
}

void SeenLessons::Mark(const std::string& lesson) {
    // A name already in the set changes nothing, so the file is not written again.
    if (!seen_.insert(lesson).second) {
        return;
    }
    try {
        Files::WriteAtomic(FilePath(), ToJson() + "\n");
    } catch (const std::runtime_error& error) {
        LogWarning(std::string("could not remember the lesson: ") + error.what());
    }
}

}  // namespace velmora
