// Any text given to the script reader is either refused with "FILE:LINE: reason" or gives steps
// in time order, each with a finger the input takes and the line it came from.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Script.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const velmora::ParsedScript script = velmora::ParseScript(text, "fuzz.txt");
    if (!script.ok()) {
        Check(script.steps.empty() && script.error.rfind("fuzz.txt:", 0) == 0);
        return 0;
    }
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const velmora::ScriptStep& step = script.steps[i];
        Check(step.finger >= 0 && step.finger <= 9);
        Check(step.time >= 0);
        if (i > 0) {
            Check(step.time >= script.steps[i - 1].time && step.line > script.steps[i - 1].line);
        }
    }
    return 0;
}
