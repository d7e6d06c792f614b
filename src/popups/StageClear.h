#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/Stage.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "popups/BasePopup.h"
#include "progress/CalendarDay.h"

namespace velmora {

class LocalizedText;
class MainManager;
class Node;
class Text;
class TimeRecordLabel;

// The popup after a cleared stage: its number, this play's time beside the best one, a new-record
// tag, a gold medal, the game-wide marks, and replay, next stage and the stages button. After the
// daily board it shows the day's date, result and streak instead, with a share button in place
// of the stages button.
class StageClear : public BasePopup {
  public:
    static constexpr double kFirstRevealSeconds = 0.5;
    static constexpr double kRevealSeconds = 1.0;
    static constexpr float kRevealStartScale = 4.0f;

    // The world over the stage's number within it ("World 2", "3/15"), as the game screen says.
    Ref<LocalizedText> worldName;
    Ref<Text> stageNum;
    Ref<TimeRecordLabel> timeRecordLabel;
    // Assigned by the caller after each show; an unset action only closes the popup.
    std::function<void()> onReplay;
    std::function<void()> onNextStage;
    // Opens the navigator; the stages button shows only while it is set.
    std::function<void()> onStages;
    // The stages and the player record the popup tells of; without it, no next stage and no marks.
    Ref<MainManager> main;
    Ref<Node> newTag;
    Ref<Node> goldMedal;
    // Shown when the clear could not be saved.
    Ref<Node> saveFailedNotice;
    // A relaxed clear sets no time and gives no medal: this says so in place of the times.
    Ref<Node> relaxedNotice;
    // Set by the caller before Init: the stage was played relaxed.
    bool relaxed = false;
    // The golden time, shown when this play missed the medal, so the player knows the goal.
    Ref<LocalizedText> goldTime;
    // What only the daily board's clear shows: the date, the result line, the share button and
    // the note that the result was passed on.
    Ref<Node> daily;
    Ref<Text> dailyDate;
    Ref<LocalizedText> dailyResult;
    Ref<Node> sharedNote;
    std::int32_t world = 0;
    std::int32_t stage = 0;
    double time = 0;
    std::optional<CalendarDay> dailyDay;
    std::int32_t dailyHints = 0;

    void Init(std::int32_t world, std::int32_t stage, float time);
    void InitDaily(CalendarDay day, float time, std::int32_t hints);
    // The day's best play as one line for the share sheet or the clipboard.
    std::string ShareLine() const;
    void Share();
    void Show() override;
    void Update() override;
    void Replay();
    void NextStage();
    void OnClickStages();

  private:
    Sequence Animation();
    void ShowGameWideMarks();
    void ShowSaveOutcome();
    // Shows the parts of one kind of clear and hides the other's.
    void ShowKind(bool isDaily);
    void RunOnceAndHide(std::function<void()> action);
    static void RevealMark(Node* mark);

    SequenceHandle animation_;
};

}  // namespace velmora
