#include "play/GameManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "audio/SoundManager.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "catalogue/Stage.h"
#include "cells/Block.h"
#include "platform/core/Camera.h"
#include "platform/core/Drawable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/UI.h"
#include "play/DailyBoard.h"
#include "play/HudMessage.h"
#include "play/PlayHost.h"
#include "play/StageInfoLabel.h"
#include "play/Teaching.h"
#include "play/TimeManager.h"
#include "play/TimeRecordLabel.h"
#include "play/TouchManager.h"
#include "progress/PlayModes.h"
#include "progress/Player.h"

namespace velmora {

namespace {

Ref<GameManager> g_instance;

}  // namespace

GameManager* GameManager::instance() {
    return g_instance.get();
}

namespace {

// The copy of the background that fades in over it while the stage's picture changes.
constexpr const char* kNextBackground = "bgNext";

// The pointer is used unchecked, so a SoundManager must exist before a stage starts or a button is
// pressed.
SoundManager& Sound() {
    return *SoundManager::instance();
}

// Adds the component when the node has none, so a menu can be faded without having been prepared
// for it.
GroupOpacity* OpacityOf(Node* node) {
    auto* group = node->GetComponent<GroupOpacity>();
    return group ? group : node->AddComponent<GroupOpacity>();
}

}  // namespace

// A null stage, an unset preset and an unknown preset all end in the last line, picture 0 with
// BGM1, so a background can be chosen even when the catalogue has no such stage.
GameManager::Background GameManager::BackgroundFor(const Stage* stage) {
    const std::string preset = stage && stage->ColorPreset ? *stage->ColorPreset : "";
    if (preset == "B") {
        return {1, SFX::BGM2};
    }
    if (preset == "C") {
        return {2, SFX::BGM3};
    }
    if (preset == "D") {
        return {3, SFX::BGM4};
    }
    return {0, SFX::BGM1};
}

GameManager::~GameManager() {
    // Another controller may have taken the place in its own Awake by now; clearing without this
    // test would wipe out the newer one.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void GameManager::Awake() {
    g_instance = this;
    if (!mainCamera) {
        mainCamera = &engine().camera();
    }
}

void GameManager::Start() {
    CheckWiring();
    ConnectHandlers();
    if (!StartOnDailyBoard || !PlayDaily(CalendarDay::Today())) {
        StartGameScene();
    }
}

// Everything below is used without asking again: a screen put together without one of these is
// a fault of its builder, told here by name rather than as a crash far from its cause.
void GameManager::CheckWiring() const {
    const std::pair<const char*, bool> wired[] = {
        {"host", static_cast<bool>(host)},
        {"board", static_cast<bool>(board)},
        {"touchManager", static_cast<bool>(touchManager)},
        {"timeManager", static_cast<bool>(timeManager)},
        {"timeRecordLabel", static_cast<bool>(timeRecordLabel)},
        {"removableBlockCount", static_cast<bool>(removableBlockCount)},
        {"hintButton", static_cast<bool>(hintButton)},
        {"undoButton", static_cast<bool>(undoButton)},
        {"relaxedSign", static_cast<bool>(relaxedSign)},
        {"stageInfo", static_cast<bool>(stageInfo)},
        {"message", static_cast<bool>(message)},
        {"teaching", static_cast<bool>(teaching)},
    };
    std::string missing;
    for (const auto& [name, present] : wired) {
        if (!present) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    for (const Ref<Node>& menu : uiMenus) {
        if (!menu) {
            missing += missing.empty() ? "a menu" : ", a menu";
            break;
        }
    }
    if (!missing.empty()) {
        throw std::logic_error("the stage play controller is missing " + missing);
    }
}

// What the board did since the last frame is taken up here, out of the board's own work: a
// touch that clears the stage has long returned when the clear is recorded and saved.
void GameManager::Update() {
    FollowScreenSize();
    if (board) {
        board->events.Drain();
    }
}

void GameManager::FollowScreenSize() {
    // Runs every frame and before each touch, so the usual case of an unchanged size leaves at
    // once and the board recomputes its points only after a resize.
    if (mainCamera->screenSize() == screenSize_) {
        return;
    }
    screenSize_ = mainCamera->screenSize();
    if (board) {
        board->UpdateScreenPositions();
    }
}

void GameManager::OnDestroy() {
    DisconnectHandlers();
}

void GameManager::ConnectHandlers() {
    touchListener_ = touchManager->onTouch.Subscribe(
        [this](Vec3 position, TouchPhase phase, int finger) { OnTouch(position, phase, finger); });
    timeListener_ =
        timeManager->onTimeCallback.Subscribe([this](float time) { OnUpdateTimeRecord(time); });
    board->onUpdateRemovableBlocks = [this](std::int32_t count) { OnUpdateRemovableBlocks(count); };
    board->onWorldToScreenPoint = [this](Vec3 point) { return OnWorldToScreenPoint(point); };
    board->onScreenToWorldPoint = [this](Vec3 point) { return OnScreenToWorldPoint(point); };
    boardListener_ =
        board->events.Subscribe([this](const BoardEvent& event) { OnBoardEvent(event); });
}

void GameManager::OnBoardEvent(const BoardEvent& event) {
    if (std::holds_alternative<board_event::Cleared>(event.value)) {
        OnStageClear();
    } else if (std::holds_alternative<board_event::Stuck>(event.value)) {
        OnStuckBoard();
    }
}

// The sources may outlive the controller; none of them may call into it afterwards.
void GameManager::DisconnectHandlers() {
    touchListener_.Reset();
    timeListener_.Reset();
    boardListener_.Reset();
    if (board) {
        board->onUpdateRemovableBlocks = nullptr;
        board->onWorldToScreenPoint = nullptr;
        board->onScreenToWorldPoint = nullptr;
    }
}

bool GameManager::AvailableTouch() const {
    return board && board->AvailableTouch();
}

// An empty catalogue still counts as one world, so that its missing first stage is reported
// instead of a world 0 being asked for.
std::int32_t GameManager::WorldsToPlay() const {
    return std::max(host->MaxWorld(), 1);
}

void GameManager::StartGameScene() {
    const std::int32_t maxWorld = WorldsToPlay();
    if (CurrentWorld > maxWorld) {
        CurrentWorld = maxWorld;
        CurrentStage = STAGES_PER_WORLD;
    }
    TakePlayMode();
    InitTimeRecord();
    if (daily_) {
        stageInfo->ShowDaily(*daily_);
    } else {
        stageInfo->Show(CurrentWorld, CurrentStage, host->GetStage(CurrentWorld, CurrentStage));
        stageInfo->ShowGoldPlate(!relaxed_);
    }
    FadeInMenus();
    host->HideStageClear();
    CreateBoard([this] { startSequence_ = StartSequence(StartGame()); });
}

// The daily board is the same race for everyone: it is always played against the clock.
bool GameManager::RelaxedSwitchOn() const {
    const PlayModes* modes = host->CurrentModes();
    return modes && modes->relaxed && !daily_;
}

// The clock keeps counting out of sight in relaxed play: the trace's clear still says how long
// the stage took.
void GameManager::TakePlayMode() {
    relaxed_ = RelaxedSwitchOn();
    if (board) {
        board->dealUntilClearable = relaxed_;
        board->keepsUndo = relaxed_;
    }
    if (Node* clock = timeRecordLabel->currentText ? timeRecordLabel->currentText->node()->parent()
                                                   : nullptr) {
        clock->SetActive(!relaxed_);
    }
    relaxedSign->SetActive(relaxed_);
    undoButton->SetActive(relaxed_);
    UpdateUndoButton();
}

void GameManager::InitTimeRecord() {
    timeRecordCurrent = 0;
    double best = -1;
    if (daily_) {
        const PlayModes* modes = host->CurrentModes();
        if (const DailyRecord* record = modes ? modes->DailyOn(*daily_) : nullptr) {
            best = record->time;
        }
    } else if (const Player* player = host->CurrentPlayer()) {
        if (const ClearHistory* record = player->GetClearHistory(CurrentWorld, CurrentStage)) {
            best = static_cast<float>(record->clearedTime);
        }
    }
    timeRecordLabel->SetBest(best, false);
    timeRecordLabel->SetCurrent(0, false);
}

void GameManager::FadeInMenus() {
    // The menus fade in once for each controller; later stages and replays find them visible and
    // leave them alone.
    if (isInitialized) {
        return;
    }
    for (const Ref<Node>& menu : uiMenus) {
        GroupOpacity* group = OpacityOf(menu.get());
        group->alpha = 0;
        DOFade(group, 1, kFadeSeconds).SetEase(Ease::OutQuad);
    }
    isInitialized = true;
}

bool GameManager::PlayDaily(CalendarDay day) {
    if (!host->DailyStage(day)) {
        return false;
    }
    daily_ = day;
    StartGameScene();
    return true;
}

const Stage* GameManager::StageInPlay() const {
    return daily_ ? host->DailyStage(*daily_) : host->GetStage(CurrentWorld, CurrentStage);
}

void GameManager::OnSelectStage(std::int32_t world, std::int32_t stage) {
    daily_.reset();
    CurrentWorld = world;
    CurrentStage = stage;
    StartGameScene();
}

void GameManager::NextStage() {
    // After the daily board the classic game goes on where it was.
    if (daily_) {
        daily_.reset();
        StartGameScene();
        return;
    }
    const std::int32_t maxWorld = WorldsToPlay();
    if (CurrentWorld <= maxWorld && CurrentStage <= STAGES_PER_WORLD) {
        ++CurrentStage;
        if (CurrentStage > STAGES_PER_WORLD) {
            if (CurrentWorld + 1 <= maxWorld) {
                ++CurrentWorld;
                CurrentStage = 1;
            } else {
                CurrentStage = STAGES_PER_WORLD;
            }
        }
    }
    StartGameScene();
}

// A start or a resume still waiting belongs to the board being replaced.
void GameManager::BeginSetUp() {
    StopSequence(startSequence_);
    StopSequence(resumeSequence_);
    // While this status holds, OnGameResume does nothing, so play can begin only through StartGame
    // and BeginPlay. Touch and the clock stay off until then.
    currentBoardStatus = BoardStatus::WaitingToStart;
    touchManager->SetDisable();
    timeManager->InitTimer();
    hintUsedFree = 0;
    UpdateHintButton();
}

void GameManager::CreateBoard(std::function<void()> completion) {
    BeginSetUp();
    if (board) {
        board->dealUntilClearable = daily_.has_value() || relaxed_;
    }
    if (daily_) {
        if (const Stage* layout = host->DailyStage(*daily_)) {
            // The day decides the deal, and then the hints: the same on every device and in
            // every run, whatever was played before.
            Random::SetGlobalSeed(DailyBoard::SeedOf(*daily_));
            if (board) {
                board->CreateBlockShapeList();
                board->Create(*layout);
            }
            if (!teaching->ShowDailyCard()) {
                teaching->ShowCardFor(*layout);
            }
            if (completion) {
                completion();
            }
            ChangeBackground();
            return;
        }
        daily_.reset();
    }
    if (const Stage* stage = host->GetStage(CurrentWorld, CurrentStage)) {
        if (board) {
            board->Create(*stage);
        }
        teaching->ShowCardFor(*stage, relaxed_);
        if (completion) {
            completion();
        }
    } else if (CurrentWorld == 1 && CurrentStage == 1) {
        // Nothing to fall back on: an empty board that never starts, rather than a loop, and a
        // line that says why there is nothing on it.
        LogError("world 1 stage 1 is missing from the stage catalogue; nothing to play");
        if (board) {
            board->Create(Stage{});
        }
        if (message) {
            message->Show("no_stages", 0);
        }
    } else {
        CurrentWorld = 1;
        CurrentStage = 1;
        CreateBoard([this] { startSequence_ = StartSequence(StartGame()); });
    }
    ChangeBackground();
}

void GameManager::ChangeBackground() {
    const Background background = BackgroundFor(StageInPlay());
    currentBackground = background.index;
    auto picture = engine().resources().LoadPicture("bg_" + std::to_string(background.index));
    Sound().PlayBGM(background.music);

    Node* bgNode = board ? board->node()->Find("bg") : nullptr;
    auto* original = bgNode ? bgNode->GetComponent<SpriteRenderer>() : nullptr;
    if (!original) {
        return;
    }
    bgNode->localPosition = {0, 0, 0};
    // The picture already shown, with no other one on its way in, would fade in over itself:
    // not a pixel changes, yet every frame of the three seconds redraws the whole screen.
    if (original->sprite == picture && !bgNode->Find(kNextBackground)) {
        return;
    }
    Node* copyNode = bgNode->CreateChild(kNextBackground);
    auto* copy = copyNode->AddComponent<SpriteRenderer>();
    copy->sprite = picture;
    copy->color = original->color;
    copy->size = original->size;
    copy->sortingOrder = original->sortingOrder;
    copyNode->localPosition = {0, 0, 0};
    auto* group = copyNode->AddComponent<GroupOpacity>();
    group->alpha = 0;
    Ref<SpriteRenderer> target = original;
    Ref<Node> fading = copyNode;
    DOFade(group, 1, kFadeSeconds).SetEase(Ease::OutQuad).OnComplete([target, fading, picture] {
        if (target) {
            target->sprite = picture;
        }
        if (fading) {
            fading->Destroy();
        }
    });
}

Sequence GameManager::StartGame() {
    co_await Seconds(kStartDelay);
    // A lesson's card is read over the face-down board before the clock starts.
    co_await WaitUntil([this] { return !teaching->CardOpen(); });
    // The board can become busy while the card is being read, so idleness is asked after the card
    // has closed, just before the turn.
    co_await WaitUntil([this] { return BoardIsIdle(); });
    if (board) {
        // The board answers when its turn is done, perhaps after the controller has gone; a Ref
        // can be tested then, a captured this could not.
        Ref<GameManager> self = this;
        board->StartGame([self] {
            if (self) {
                self->BeginPlay();
            }
        });
    }
}

Sequence GameManager::ResumeWhenIdle() {
    co_await WaitUntil([this] { return BoardIsIdle(); });
    if (board) {
        Ref<GameManager> self = this;
        // Remembers which pause this resume answers. If it was the first, the value is 1; a second
        // pause during the turn makes pauses_ 2, the callback sees the difference, and touch and
        // clock stay off.
        const int pause = pauses_;
        board->SetFlipFrontBlocks(true, [self, pause] {
            if (self && self->pauses_ == pause) {
                self->ResumePlay();
            }
        });
    }
}

// A missing board counts as idle. Otherwise the sequences waiting on this would never end; they
// test the board again before using it.
bool GameManager::BoardIsIdle() const {
    return !board || board->AvailableTouch();
}

void GameManager::BeginPlay() {
    currentBoardStatus = BoardStatus::Playing;
    ResumePlay();
    if (!daily_) {
        teaching->BeginPlay(CurrentWorld, CurrentStage);
    }
}

void GameManager::ResumePlay() {
    touchManager->SetEnable();
    timeManager->StartTimer();
}

void GameManager::Hint() {
    if (!touchManager->Enabled()) {
        return;
    }
    if (hintUsedFree >= HINTS_PER_STAGE) {
        Sound().Play(SFX::Cancel);
        return;
    }
    Sound().Play(SFX::Ok);
    // The pair shown is not taken yet: a second press (a quick double tap) would only show
    // another pair, and use up a hint for it.
    if (board && board->hintPairBlock) {
        return;
    }
    ++hintUsedFree;
    if (board) {
        board->Hint();
    }
    UpdateHintButton();
}

void GameManager::UpdateHintButton() {
    const bool usable = hintUsedFree < HINTS_PER_STAGE;
    if (auto* button = hintButton->GetComponent<Button>()) {
        button->interactable = usable;
    }
    if (Node* blocked = hintButton->Find("blocked")) {
        blocked->SetActive(!usable);
    }
    if (Node* count = hintButton->Find("count")) {
        if (auto* text = count->GetComponentInChildren<Text>()) {
            text->text = std::to_string(HINTS_PER_STAGE - hintUsedFree);
        }
    }
}

// Refused as a whole outside play and while the board is busy: a shuffle then would either be
// lost half-way, with the values dealt anew under the old faces, or hold the board when play
// should start.
void GameManager::Shuffle() {
    const bool playing = touchManager->Enabled();
    // PlayerShuffle is reached only in play with a board present, and does the shuffle itself; a
    // false from it gets the same refusal sound as the other two cases.
    if (!playing || !board || !board->PlayerShuffle()) {
        Sound().Play(SFX::Cancel);
    }
}

void GameManager::Undo() {
    const bool playing = touchManager->Enabled();
    if (!relaxed_ || !playing || !board || !board->Undo()) {
        Sound().Play(SFX::Cancel);
        return;
    }
    Sound().Play(SFX::Ok);
    UpdateUndoButton();
}

void GameManager::UpdateUndoButton() {
    if (auto* button = undoButton->GetComponent<Button>()) {
        button->interactable = board && board->UndoSteps() > 0;
    }
}

void GameManager::ShowNavigation() {
    if (!touchManager->Enabled()) {
        return;
    }
    Sound().Play(SFX::Ok);
    Ref<GameManager> self = this;
    host->ShowNavigation([self](std::int32_t world, std::int32_t stage) {
        if (self) {
            self->OnSelectStage(world, stage);
        }
    });
}

// The rebuilt board is dealt face down like a new stage, so it starts the way a stage does:
// without the start, its cells would stay hidden while the clock ran on. A clear popup still
// open belongs to the board that went, and would stand over the new one as it plays.
void GameManager::ResetBoard(std::int32_t x, std::int32_t y) {
    host->HideStageClear();
    BeginSetUp();
    if (board) {
        board->Reset(x, y);
        startSequence_ = StartSequence(StartGame());
    }
}

void GameManager::DelayedAction(double delay, std::function<void()> callback) {
    // The handle is not kept, so BeginSetUp cannot stop a delayed action. The callback has to
    // check for itself that what it uses still exists.
    StartSequence(Delayed(delay, std::move(callback)));
}

// Both parameters are taken by value because they must live in the coroutine through the wait; a
// reference to the caller's function would dangle by then.
Sequence GameManager::Delayed(double delay, std::function<void()> callback) {
    co_await Seconds(delay);
    if (callback) {
        callback();
    }
}

void GameManager::OnTouch(Vec3 position, TouchPhase phase, int finger) {
    // The window may have been resized since the last Update; the cells must know their new screen
    // points before the touch is compared with them.
    FollowScreenSize();
    if (board) {
        board->TouchAction(position, phase, finger);
    }
}

void GameManager::OnUpdateTimeRecord(float time) {
    timeRecordLabel->SetCurrent(time, false);
}

void GameManager::OnGamePause() {
    // A second pause in a row is ignored, so it neither counts in pauses_ nor turns the board
    // again.
    if (currentBoardStatus == BoardStatus::Paused) {
        return;
    }
    ++pauses_;
    StopSequence(resumeSequence_);
    if (currentBoardStatus == BoardStatus::Playing) {
        currentBoardStatus = BoardStatus::Paused;
    }
    timeManager->StopTimer();
    touchManager->SetDisable();
    if (board) {
        board->SetFlipBackBlocks(false);
    }
}

void GameManager::OnGameResume() {
    if (currentBoardStatus == BoardStatus::WaitingToStart ||
        currentBoardStatus == BoardStatus::Playing) {
        return;
    }
    // The switch changed in the options: a stage is played in the mode it was dealt in, so it
    // starts again in the other one.
    if (RelaxedSwitchOn() != relaxed_ && currentBoardStatus == BoardStatus::Paused) {
        StartGameScene();
        return;
    }
    if (currentBoardStatus == BoardStatus::Paused) {
        currentBoardStatus = BoardStatus::Playing;
    }
    StopSequence(resumeSequence_);
    resumeSequence_ = StartSequence(ResumeWhenIdle());
}

void GameManager::OnUpdateRemovableBlocks(std::int32_t count) {
    removableBlockCount->text = std::to_string(count);
    UpdateUndoButton();
}

Vec3 GameManager::OnWorldToScreenPoint(Vec3 point) const {
    return mainCamera->WorldToScreen(point);
}

Vec3 GameManager::OnScreenToWorldPoint(Vec3 point) const {
    return mainCamera->ScreenToWorld(point);
}

void GameManager::OnStageClear() {
    if (currentBoardStatus == BoardStatus::Playing) {
        currentBoardStatus = BoardStatus::Cleared;
    }
    Sound().Play(SFX::StageGoldTag);
    timeManager->StopTimer();
    touchManager->SetDisable();
    Ref<GameManager> self = this;
    if (daily_) {
        RecordDailyClear();
        const float dailyTime = timeManager->GetTime();
        stageCleared.Invoke(0, 0, dailyTime);
        DelayedAction(kClearPopupDelay, [self, dailyTime] {
            if (self) {
                self->ShowDailyClearPopup(dailyTime);
            }
        });
        return;
    }
    // The game ends once: the record of the first clear is what later clears find.
    const bool firstClear = relaxed_ ? RecordRelaxedClear() : RecordClear();
    const bool gameEnds = firstClear && IsLastStageOfTheGame();
    const float clearedTime = timeManager->GetTime();
    stageCleared.Invoke(CurrentWorld, CurrentStage, clearedTime);
    DelayedAction(kClearPopupDelay, [self, clearedTime, gameEnds] {
        if (!self) {
            return;
        }
        if (gameEnds) {
            self->ShowEndingThenClearPopup(clearedTime);
        } else {
            self->ShowClearPopup(clearedTime);
        }
    });
}

// The board turns and changes by itself; saying so keeps the player from thinking it cheated.
void GameManager::OnStuckBoard() {
    if (!teaching->TeachingRule()) {
        message->Show("new_deal", kNewDealMessageSeconds);
    }
}

// Every kLevelUpEvery stages opened for the first time count as a level for the analytics.
void GameManager::LogLevelUpIfReached(bool firstTime) const {
    const std::int32_t n = StageIndex(CurrentWorld, CurrentStage);
    if (firstTime && n % kLevelUpEvery == 0) {
        AnalyticsService::LogEvent("level_up", "level", n);
    }
}

bool GameManager::RecordClear() {
    Player* player = host->CurrentPlayer();
    if (!player) {
        return false;
    }
    const bool firstClear = player->GetClearHistory(CurrentWorld, CurrentStage) == nullptr;
    const double time = std::ceil(timeManager->GetTime());
    try {
        player->ClearStage(CurrentWorld, CurrentStage, time, host->MaxWorld(), true);
    } catch (const std::runtime_error& error) {
        // The clear stays recorded for this run; the popup must still open.
        LogError(std::string("could not save the clear: ") + error.what());
    }
    LogLevelUpIfReached(firstClear);
    return firstClear;
}

bool GameManager::RecordRelaxedClear() {
    Player* player = host->CurrentPlayer();
    if (!player) {
        return false;
    }
    bool opened = false;
    try {
        opened = player->PassStage(CurrentWorld, CurrentStage, host->MaxWorld(), true);
    } catch (const std::runtime_error& error) {
        LogError(std::string("could not save the clear: ") + error.what());
    }
    LogLevelUpIfReached(opened);
    return opened;
}

// The day's best time counts whole seconds, as a stage's does.
void GameManager::RecordDailyClear() {
    PlayModes* modes = host->CurrentModes();
    if (!modes || !daily_) {
        return;
    }
    modes->RecordDaily(*daily_, std::ceil(timeManager->GetTime()), hintUsedFree);
    try {
        modes->SaveToDisk();
    } catch (const std::runtime_error& error) {
        LogError(std::string("could not save the daily result: ") + error.what());
    }
}

void GameManager::ShowDailyClearPopup(float clearedTime) {
    if (!daily_) {
        return;
    }
    Sound().Play(SFX::Babo3);
    Ref<GameManager> self = this;
    host->ShowDailyClear(
        *daily_, clearedTime, hintUsedFree,
        [self] {
            if (self) {
                self->StartGameScene();
            }
        },
        [self] {
            if (self) {
                self->NextStage();
            }
        });
}

bool GameManager::IsLastStageOfTheGame() const {
    const std::int32_t maxWorld = host->MaxWorld();
    // Asks MaxWorld directly and not WorldsToPlay, whose minimum of 1 would give an empty
    // catalogue a last stage.
    return maxWorld > 0 && CurrentWorld == maxWorld && CurrentStage == STAGES_PER_WORLD;
}

void GameManager::ShowEndingThenClearPopup(float clearedTime) {
    Ref<GameManager> self = this;
    const bool shown = host->ShowEnding([self, clearedTime] {
        if (self) {
            self->ShowClearPopup(clearedTime);
        }
    });
    // Without an ending on screen the popup is opened here, so the player still gets the choice to
    // replay or go on.
    if (!shown) {
        ShowClearPopup(clearedTime);
    }
}

void GameManager::ShowClearPopup(float clearedTime) {
    Sound().Play(SFX::Babo3);
    Ref<GameManager> self = this;
    host->ShowStageClear(
        CurrentWorld, CurrentStage, clearedTime,
        [self] {
            if (self) {
                self->StartGameScene();
            }
        },
        [self] {
            if (self) {
                self->NextStage();
            }
        });
}

}  // namespace velmora
