#include "popups/StageClear.h"

#include <optional>
#include <string>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UI.h"
#include "play/DailyBoard.h"
#include "play/TimeRecordLabel.h"
#include "uikit/LocalizedText.h"

namespace velmora {
namespace {

void SetChildActive(Node* parent, const char* path, bool active) {
    if (Node* child = parent->Find(path)) {
        child->SetActive(active);
    }
}

struct GameWideMarks {
    bool allCleared = false;
    bool allGold = false;
};

// Every stage of every world cleared, and every one of them at or under its golden time. With no
// player or no stage at all nothing has been cleared.
GameWideMarks ComputeGameWideMarks(const MainManager* main) {
    const Player* player = PlayerOf(main);
    if (!player || main->MaxWorld() < 1) {
        return {};
    }
    GameWideMarks marks{true, true};
    for (std::int32_t w = 1; w <= main->MaxWorld() && marks.allCleared; ++w) {
        for (std::int32_t s = 1; s <= STAGES_PER_WORLD; ++s) {
            const ClearHistory* record = player->GetClearHistory(w, s);
            if (!record) {
                marks.allCleared = false;
                break;
            }
            if (marks.allGold) {
                const Stage* data = main->GetStage(StageIndex(w, s));
                marks.allGold =
                    data && record->clearedTime <= static_cast<double>(data->GoldenTime);
            }
        }
    }
    return marks;
}

}  // namespace

void StageClear::Init(std::int32_t worldValue, std::int32_t stageValue, float timeValue) {
    if (newTag) {
        newTag->SetActive(false);
    }
    if (goldMedal) {
        goldMedal->SetActive(false);
    }
    if (goldTime) {
        goldTime->node()->SetActive(false);
    }
    if (timeRecordLabel) {
        timeRecordLabel->SetBest(0, false);
        timeRecordLabel->SetCurrent(0, true);
    }
    world = worldValue;
    stage = stageValue;
    time = timeValue;
    dailyDay.reset();
    ShowKind(false);

    const std::int32_t maxWorld = main ? main->MaxWorld() : 0;
    if (Node* next = node()->Find("Root/NextStage")) {
        if (auto* button = next->GetComponent<Button>()) {
            button->interactable = world < maxWorld || stage < STAGES_PER_WORLD;
        }
    }
    ShowGameWideMarks();
    if (relaxedNotice) {
        relaxedNotice->SetActive(relaxed);
    }
    if (timeRecordLabel) {
        timeRecordLabel->node()->SetActive(!relaxed);
    }
    ShowSaveOutcome();
    SetChildActive(node(), "Root/NextStage/2", false);
    // The stages button opens the navigator; a layer without one has nothing for it to open.
    SetChildActive(node(), "Root/Stages", static_cast<bool>(onStages));
    IamBusy(false);
}

// A browser may refuse a save some time after it was written.
void StageClear::Update() {
    ShowSaveOutcome();
}

void StageClear::ShowSaveOutcome() {
    // A daily result is kept in the modes file, any other in the save.
    bool failed = false;
    if (dailyDay) {
        const PlayModes* modes = ModesOf(main.get());
        failed = modes && modes->LastSaveFailed();
    } else {
        const Player* player = PlayerOf(main.get());
        failed = player && player->LastSaveFailed();
    }
    if (saveFailedNotice && saveFailedNotice->activeSelf() != failed) {
        saveFailedNotice->SetActive(failed);
    }
}

void StageClear::InitDaily(CalendarDay day, float timeValue, std::int32_t hints) {
    // The daily board is always played against the clock.
    relaxed = false;
    Init(0, 0, timeValue);
    dailyDay = day;
    dailyHints = hints;
    ShowKind(true);
    SetChildActive(node(), "Root/AllCleared", false);
    SetChildActive(node(), "Root/GoldClear", false);
    ShowSaveOutcome();
    const PlayModes* modes = ModesOf(main.get());
    if (Node* next = node()->Find("Root/NextStage")) {
        if (auto* button = next->GetComponent<Button>()) {
            button->interactable = true;
        }
    }
    if (dailyDate) {
        dailyDate->text = day.ToString();
    }
    const std::int32_t streak = modes ? modes->StreakOn(day) : 0;
    if (dailyResult) {
        dailyResult->SetArguments({std::to_string(streak), std::to_string(hints)});
    }
}

void StageClear::ShowKind(bool isDaily) {
    if (daily) {
        daily->SetActive(isDaily);
    }
    if (sharedNote) {
        sharedNote->SetActive(false);
    }
    if (stageNum) {
        stageNum->node()->SetActive(!isDaily);
    }
    if (worldName) {
        worldName->SetTerm(isDaily ? "daily_title" : "world_n");
    }
    if (isDaily) {
        SetChildActive(node(), "Root/Stages", false);
    }
}

std::string StageClear::ShareLine() const {
    if (!dailyDay) {
        return {};
    }
    const PlayModes* modes = ModesOf(main.get());
    const DailyRecord* best = modes ? modes->DailyOn(*dailyDay) : nullptr;
    const std::int32_t streak = modes ? modes->StreakOn(*dailyDay) : 0;
    return best ? DailyBoard::ShareLine(*dailyDay, best->time, best->hints, streak)
                : DailyBoard::ShareLine(*dailyDay, time, dailyHints, streak);
}

void StageClear::Share() {
    if (IsBusy() || !dailyDay) {
        return;
    }
    const bool passedOn = TextSharing::Share(engine().platform(), ShareLine());
    SoundManager::instance()->Play(passedOn ? SFX::Ok : SFX::Cancel);
    if (sharedNote) {
        sharedNote->SetActive(passedOn);
    }
}

void StageClear::ShowGameWideMarks() {
    const GameWideMarks marks = ComputeGameWideMarks(main.get());
    SetChildActive(node(), "Root/AllCleared", marks.allCleared);
    SetChildActive(node(), "Root/GoldClear", marks.allCleared && marks.allGold);
}

void StageClear::Show() {
    BasePopup::Show();
    StopSequence(animation_);
    animation_ = StartSequence(Animation());
}

Sequence StageClear::Animation() {
    double recordedTime = 0;
    std::optional<double> goldenTime;
    if (dailyDay) {
        // The daily board has no golden time: its goal is the day's best and the streak.
        const PlayModes* modes = ModesOf(main.get());
        const DailyRecord* record = modes ? modes->DailyOn(*dailyDay) : nullptr;
        recordedTime = record ? record->time : 0;
    } else {
        const Player* player = PlayerOf(main.get());
        const ClearHistory* record = player ? player->GetClearHistory(world, stage) : nullptr;
        recordedTime = record ? record->clearedTime : 0;
        const Stage* data = main ? main->GetStage(world, stage) : nullptr;
        goldenTime =
            data ? std::optional<double>(static_cast<double>(data->GoldenTime)) : std::nullopt;
    }
    // The controller records the play before the popup opens, so a first clear and a play that
    // set or matched the best time both count as new records.
    const bool isNewRecord = recordedTime <= 0 || time <= recordedTime;

    if (worldName && !dailyDay) {
        worldName->SetArguments({std::to_string(world)});
    }
    if (stageNum) {
        stageNum->text = std::to_string(stage) + "/" + std::to_string(STAGES_PER_WORLD);
    }
    if (timeRecordLabel) {
        timeRecordLabel->SetBest(recordedTime, false);
        timeRecordLabel->SetCurrent(time, false);
    }
    co_await Seconds(kFirstRevealSeconds);
    if (relaxed) {
        co_return;
    }
    if (isNewRecord) {
        RevealMark(newTag.get());
        co_await Seconds(kRevealSeconds);
    }
    if (goldenTime && time <= *goldenTime) {
        RevealMark(goldMedal.get());
    } else if (goldenTime && goldTime) {
        goldTime->SetArguments({TimeRecordLabel::FormatTime(*goldenTime)});
        goldTime->node()->SetActive(true);
    }
    co_await NextFrame();
}

void StageClear::RevealMark(Node* mark) {
    if (!mark) {
        return;
    }
    TweenService& tweens = TweenService::Current();
    tweens.Kill(mark);
    mark->localScale = {kRevealStartScale, kRevealStartScale, 1};
    DOScale(mark, {1, 1, 1}, static_cast<float>(kRevealSeconds)).SetEase(Ease::OutBounce);
    if (auto* image = mark->GetComponent<Image>()) {
        tweens.Kill(image);
        image->color = Color(1, 1, 1, 0);
        DOFade(image, 1, static_cast<float>(kRevealSeconds)).SetEase(Ease::OutQuad);
    }
    // A label written across the mark fades in with it.
    for (Text* label : mark->GetComponentsInChildren<Text>()) {
        tweens.Kill(label);
        label->color.a = 0;
        DOFade(label, 1, static_cast<float>(kRevealSeconds)).SetEase(Ease::OutQuad);
    }
    mark->SetActive(true);
    SoundManager::instance()->Play(SFX::StageGoldTag);
}

void StageClear::Replay() {
    RunOnceAndHide(onReplay);
}

void StageClear::NextStage() {
    RunOnceAndHide(onNextStage);
}

void StageClear::RunOnceAndHide(std::function<void()> action) {
    if (IsBusy()) {
        return;
    }
    IamBusy(true);
    if (action) {
        action();
    }
    Hide();
}

// Once replay or next stage has set up a stage, this popup is on its way out; a navigator opened
// now would stand over that stage's start, and a stage picked there would be lost.
void StageClear::OnClickStages() {
    if (IsBusy()) {
        return;
    }
    if (onStages) {
        onStages();
    }
}

}  // namespace velmora
