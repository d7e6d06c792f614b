/*
 * Remembers which lessons were shown, in a set that is loaded once and written out whole whenever
 * a new lesson joins it. Trouble with the file is logged and does not reach the caller as a
 * runtime error; at worst lessons show again.
 */
#include "progress/SeenLessons.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/StoredFile.h"

namespace velmora {

namespace {

std::string FilePath() {
    return Engine::Current().files().StoragePath(SeenLessons::FILE_NAME);
}

}  // namespace

SeenLessons SeenLessons::LoadFromDisk() {
    const StoredFile::Content content = StoredFile::Read(FilePath(), MAX_FILE_BYTES);
    if (content.state == StoredFile::State::Missing) {
        return {};
    }
    // A text that is no JSON list falls through to the same path as a file that could not be read.
    if (content.state == StoredFile::State::Read) {
        if (std::optional<SeenLessons> lessons = FromJson(content.text)) {
            return *lessons;
        }
    }
    SeenLessons lessons;
    const std::string what = std::string(FILE_NAME) + " cannot be read" +
                             (content.reason.empty() ? "" : " (" + content.reason + ")") +
                             ": the lessons show again";
    try {
        LogWarning(what + ", the old file is kept as " +
                   StoredFile::KeepAside(FilePath(), content));
    } catch (const std::runtime_error& error) {
        LogWarning(what + "; it could not be kept aside (" + error.what() +
                   "), so this run writes nothing over it");
        lessons.writeBlocked_ = true;
    }
    return lessons;
}

void SeenLessons::Mark(const std::string& lesson) {
    // The insert stands first so that the lesson is remembered for this run even when writing is
    // blocked; a lesson already in the set costs no write.
    if (!seen_.insert(lesson).second || writeBlocked_) {
        return;
    }
    try {
        Files::WriteAtomic(FilePath(), ToJson() + "\n");
    } catch (const std::runtime_error& error) {
        LogWarning(std::string("could not remember the lesson: ") + error.what());
    }
}

}  // namespace velmora
