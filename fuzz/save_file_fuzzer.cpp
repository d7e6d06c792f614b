// Any text given to the save-file reader is either refused or gives a player record in range, and
// what the game then writes reads back as the same record with nothing left to mend.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/Player.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<velmora::Player> player = velmora::Player::FromJson(text);
    if (!player) {
        return 0;
    }
    Check(player->activeWorld >= 1);
    Check(player->stage >= 1 && player->stage <= velmora::STAGES_PER_WORLD);
    const std::string written = player->ToJson();
    bool mended = true;
    const std::optional<velmora::Player> reread = velmora::Player::FromJson(written, &mended);
    Check(reread.has_value() && !mended && reread->ToJson() == written);
    return 0;
}
