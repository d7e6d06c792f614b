#pragma once

#include <cstdint>
#include <functional>

#include "catalogue/Stage.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "shell/BasePopup.h"

namespace velmora {

class LocalizedText;
class Node;
class Text;
class TimeRecordLabel;

// The popup after a cleared stage: its number, this play's time beside the best one, a new-record
// tag, a gold medal, the game-wide marks, and replay, next stage and the stages button.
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
    std::int32_t world = 0;
    std::int32_t stage = 0;
    double time = 0;

    void Init(std::int32_t world, std::int32_t stage, float time);
    void Show() override;
    void Replay();
    void NextStage();
    void OnClickStages();

  private:
    Sequence Animation();
    void ShowGameWideMarks();
    void RunOnceAndHide(std::function<void()> action);
    static void RevealMark(Node* mark);

    SequenceHandle animation_;
};

}  // namespace velmora
