#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "progress/CalendarDay.h"

namespace velmora {

class PlayModes;
class Player;
struct Stage;

// What stage play asks of the application around it: the stages, the player's record and the
// popups that a clear or the stages button opens. The application puts one beside the stage play
// controller, so that play names nothing above itself.
class PlayHost : public Behaviour {
  public:
    // Null for a stage the catalogue does not have.
    virtual const Stage* GetStage(std::int32_t world, std::int32_t stage) const = 0;
    // Zero while no stage is loaded.
    virtual std::int32_t MaxWorld() const = 0;
    // Null before the record is loaded.
    virtual Player* CurrentPlayer() const = 0;
    // Null before they are loaded.
    virtual PlayModes* CurrentModes() const = 0;
    // The layout of that day's daily board; null when the game has no daily layouts.
    virtual const Stage* DailyStage(CalendarDay day) const = 0;
    virtual bool PopupOpen() const = 0;

    using StageChoice = std::function<void(std::int32_t world, std::int32_t stage)>;
    // A stage chosen in the navigator goes to onSelect.
    virtual void ShowNavigation(StageChoice onSelect) = 0;
    virtual void ShowStageClear(std::int32_t world, std::int32_t stage, float clearedTime,
                                std::function<void()> onReplay,
                                std::function<void()> onNextStage) = 0;
    // The clear popup with the day's result on the daily board.
    virtual void ShowDailyClear(CalendarDay day, float clearedTime, std::int32_t hints,
                                std::function<void()> onReplay, std::function<void()> onNext) = 0;
    virtual void HideStageClear() = 0;
    // False when there is no ending to show, and then is not called.
    virtual bool ShowEnding(std::function<void()> then) = 0;
};

}  // namespace velmora
