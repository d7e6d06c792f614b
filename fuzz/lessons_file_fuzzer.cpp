// Any text given to the lessons-file reader is either refused or gives a set of lessons, and what
// the game then writes reads back as the same set.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/SeenLessons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<velmora::SeenLessons> lessons = velmora::SeenLessons::FromJson(text);
    if (!lessons) {
        return 0;
    }
    // The parser takes only valid UTF-8, so every name read can be written again.
    const std::string written = lessons->ToJson();
    const std::optional<velmora::SeenLessons> reread = velmora::SeenLessons::FromJson(written);
    if (!reread || reread->ToJson() != written) {
        std::abort();
    }
    return 0;
}
