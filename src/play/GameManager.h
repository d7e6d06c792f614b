#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "audio/SFX.h"
#include "catalogue/Stage.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "play/BoardStatus.h"
#include "progress/CalendarDay.h"

namespace velmora {

class Board;
struct BoardEvent;
class Camera;
class HudMessage;
class StageInfoLabel;
class Teaching;
class Node;
class PlayHost;
class Text;
class TimeManager;
class TimeRecordLabel;
class TouchManager;
struct Stage;

// The stage play controller: builds the stage in play, starts it after a short wait, hands out
// hints and shuffles, pauses while a popup is open, records a clear and moves on to the next stage.
class GameManager : public Behaviour {
  public:
    static constexpr std::int32_t HINTS_PER_STAGE = 9;
    static constexpr double kNewDealMessageSeconds = 2.5;
    static constexpr double kStartDelay = 1.0;
    static constexpr double kClearPopupDelay = 1.0;
    static constexpr float kFadeSeconds = 3.0f;
    static constexpr std::int32_t kLevelUpEvery = 5;

    // The stage in play; start-up sets it to the player's current stage.
    static inline std::int32_t CurrentWorld = 1, CurrentStage = 1;
    // The scene starts on today's daily board instead (when the game has daily layouts).
    static inline bool StartOnDailyBoard = false;
    static GameManager* instance();

    // A stage was cleared and its clock stopped: world, stage and the time it took (0, 0 for the
    // daily board). Told after the clear is recorded, before its popup opens.
    Event<std::int32_t, std::int32_t, float> stageCleared;

    // The application's stages, player record and popups.
    Ref<PlayHost> host;
    Ref<TouchManager> touchManager;
    Ref<TimeManager> timeManager;
    Camera* mainCamera = nullptr;
    std::vector<Ref<Node>> uiMenus;
    // A node of its own, which may go before the controller (a scene is taken down child by
    // child): every use asks whether it is still there.
    Ref<Board> board;
    Ref<Text> removableBlockCount;
    Ref<TimeRecordLabel> timeRecordLabel;
    Ref<Node> hintButton;
    // Shown in relaxed play only: the undo button in the bottom bar, and the sign that stands in
    // the clock's place in the top bar.
    Ref<Node> undoButton;
    Ref<Node> relaxedSign;
    // The HUD's world, stage, title and gold time, its message line, and the lessons.
    Ref<StageInfoLabel> stageInfo;
    Ref<HudMessage> message;
    Ref<Teaching> teaching;
    bool isInitialized = false;
    float timeRecordCurrent = 0;
    BoardStatus currentBoardStatus = BoardStatus::Cleared;
    std::int32_t hintUsedFree = 0;
    std::int32_t currentBackground = 0;

    ~GameManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Board* CurrentBoard() const { return board.get(); }
    BoardStatus Status() const { return currentBoardStatus; }
    // Whether the stage in play was dealt for relaxed play: no clock, undo, a deal that clears
    // without a new one, and a clear that sets no time.
    bool Relaxed() const { return relaxed_; }
    bool AvailableTouch() const;

    void StartGameScene();
    // Plays that day's daily board in place of the stage; false, with nothing changed, when the
    // game has no daily layouts. Choosing a stage or moving on returns to the classic game.
    bool PlayDaily(CalendarDay day);
    // The day whose daily board is in play; none in the classic game.
    const std::optional<CalendarDay>& dailyDay() const { return daily_; }
    void OnSelectStage(std::int32_t world, std::int32_t stage);
    void NextStage();
    void Hint();
    void Shuffle();
    // Takes back the last match; refused outside play and while the board is busy.
    void Undo();
    void UpdateUndoButton();
    void ShowNavigation();
    void UpdateHintButton();
    void ResetBoard(std::int32_t x, std::int32_t y);
    void DelayedAction(double delay, std::function<void()> callback);

    void OnTouch(Vec3 position, TouchPhase phase, int finger);
    void OnUpdateTimeRecord(float time);
    void OnGamePause();
    void OnGameResume();
    void OnUpdateRemovableBlocks(std::int32_t count);
    Vec3 OnWorldToScreenPoint(Vec3 point) const;
    Vec3 OnScreenToWorldPoint(Vec3 point) const;
    void OnStageClear();
    void OnStuckBoard();

  private:
    // A stage's background picture index and music, by its colour preset.
    struct Background {
        std::int32_t index = 0;
        SFX music = SFX::BGM1;
    };
    static Background BackgroundFor(const Stage* stage);

    void CheckWiring() const;
    void ConnectHandlers();
    void OnBoardEvent(const BoardEvent& event);
    void DisconnectHandlers();
    void InitTimeRecord();
    // Takes the relaxed switch for the stage about to be dealt, and shows or hides what differs.
    void TakePlayMode();
    // Whether the next deal is relaxed: the switch is on and it is no daily board.
    bool RelaxedSwitchOn() const;
    void FadeInMenus();
    void CreateBoard(std::function<void()> completion);
    void BeginSetUp();
    void ChangeBackground();
    Sequence StartGame();
    // The board refuses a face-up turn while it is busy; these wait for it instead of losing the
    // turn and its completion.
    Sequence ResumeWhenIdle();
    bool BoardIsIdle() const;
    void BeginPlay();
    void ResumePlay();
    // Cells made before a resize of the window still know the old screen points.
    void FollowScreenSize();
    // True when this was the stage's first clear.
    bool RecordClear();
    // A relaxed clear: the next stage opens, no time is kept. True when it opened.
    bool RecordRelaxedClear();
    void RecordDailyClear();
    void LogLevelUpIfReached(bool firstTime) const;
    // The stage or daily layout in play; null when the catalogue lacks it.
    const Stage* StageInPlay() const;
    void ShowDailyClearPopup(float clearedTime);
    bool IsLastStageOfTheGame() const;
    std::int32_t WorldsToPlay() const;
    void ShowClearPopup(float clearedTime);
    void ShowEndingThenClearPopup(float clearedTime);
    static Sequence Delayed(double delay, std::function<void()> callback);

    std::optional<CalendarDay> daily_;
    SequenceHandle startSequence_;
    SequenceHandle resumeSequence_;
    // Counts the pauses, so that a resume turn finishing after a later pause starts nothing.
    int pauses_ = 0;
    bool relaxed_ = false;
    Vec2 screenSize_;
    Subscription touchListener_;
    Subscription timeListener_;
    Subscription boardListener_;
};

}  // namespace velmora
