#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "progress/CalendarDay.h"

namespace velmora {

class LocalizedText;
class Text;
struct Stage;

// Where the player is and what to aim for: world and stage ("World 3 · 4/15"), the stage's
// title, and the gold medal's time.
class StageInfoLabel : public Behaviour {
  public:
    Ref<LocalizedText> place;
    Ref<LocalizedText> title;
    // Beside the gold medal, which names it: the time alone.
    Ref<Text> goldTime;

    // Without stage data the gold time is left out; without a title the title is.
    void Show(std::int32_t world, std::int32_t stage, const Stage* data);
    // The daily board has no world, no title and no medal: "Daily" and its date.
    void ShowDaily(CalendarDay day);
    // The gold time's plate, medal and all: neither the daily board nor relaxed play gives a
    // medal.
    void ShowGoldPlate(bool shown);
};

}  // namespace velmora
