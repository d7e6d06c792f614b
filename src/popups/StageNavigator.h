#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Tween.h"
#include "popups/BasePopup.h"

namespace velmora {

class GameManager;
class MainManager;
class Node;
class RectTransform;
class ScrollRect;

// The popup in which the player picks a stage: the world page (every world) and the stage page
// (the 15 stages of one world) in one scroll view. Choosing an open world zooms into its stages,
// the header's back button zooms out, and choosing an open stage drops the character on it and
// starts that stage a moment later. It opens on the stage page of the world in play.
class StageNavigator : public BasePopup {
  public:
    // Builds one item or the character; the navigator copies its templates through these.
    using ItemFactory = std::function<std::unique_ptr<Node>()>;

    static constexpr float kZoom = 6.0f;
    static constexpr float kStagePageStartScale = 0.16f;
    static constexpr float kStagePageStartAlpha = 0.1f;
    static constexpr float kWorldPageFadeSpeed = 0.8f;
    static constexpr double kCueFirstDelay = 1.0;
    static constexpr double kCueInterval = 1.43;
    static constexpr double kStartAfterChoice = 1.5;

    std::int32_t amountOfWorlds = 15;
    std::int32_t amountOfStages = 15;
    std::int32_t lockAmount = 2;
    float animationTime = 0.38f;
    Ease tweenEase = Ease::InOutSine;
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> worlds;
    Ref<RectTransform> stages;
    std::int32_t selectedWorldNo = 0;
    Ref<Node> selectedWorld;
    bool initialized = false;
    std::function<void(std::int32_t world, std::int32_t stage)> OnSelectStageEvent;
    // What the options button opens; set by the popup layer's manager.
    std::function<void()> onOption;
    // The stages and the player record the pages show; without it there are no worlds.
    Ref<MainManager> main;
    // The stage play controller, which plays the daily board and takes a stage chosen after a
    // clear; given by the stage's play host when it meets the popups.
    Ref<GameManager> game;

    ItemFactory worldItemTemplate;
    ItemFactory stageItemTemplate;
    ItemFactory characterTemplate;

    void Awake() override;
    void Show() override;
    // Closing takes no more presses: a stage chosen now would never start.
    void Hide() override;
    void OnClickBack() override;
    void OnClickClose();
    void GoBack();
    void OnClickOption();
    void OnClickWorld(Node* item);
    void OnClickStage(Node* item);
    // Today's daily board, from its card on the world page.
    void OnClickDaily();
    void UpdateWorlds();
    void UpdateStages(std::int32_t world);

    // The best time of a stage item: whole minutes (at most 99) and seconds.
    static std::string RecordText(double seconds);

  private:
    void Initialize();
    // The card of today's daily board: the date, the day's best time or that it is still to
    // play, and the streak; hidden when the game has no daily layouts.
    void UpdateDailyCard();
    void CreateWorlds();
    void CreateStages();
    Sequence Delayed();
    // 1 shows the top of the world list, 0 its bottom.
    void ScrollWorldsTo(float vertical);
    Sequence DelayedAction(double delay, std::function<void()> action);
    Sequence CueLater(double delay);
    void TweenActived();
    void Animation(Node* selected);
    void ReturnToWorld();
    void StartChosenStage(std::int32_t world, std::int32_t stage);
    void DropCharacter(Node* item);
    bool AcceptsPresses() const;
    // A pressed item's number; none while presses are refused or for an item without one.
    std::optional<std::int32_t> PressedNumber(const Node* item) const;
    static void ShakeRefused(Node* item);

    SequenceHandle cue_;
    bool choiceMade_ = false;
};

}  // namespace velmora
