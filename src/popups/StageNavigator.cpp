/*
 * Runs a picker of two pages, a list of worlds and the stages of one world, with a zoom between
 * them. Show makes the items once, redraws the worlds from the player's record and starts a
 * sequence that opens the page of the world in play. Whether the scroll view is enabled doubles as
 * the gate for presses: it goes off during a page switch, on hiding and after a choice, and comes
 * back when the switch completes. A null selectedWorld means the world page is the one in view. A
 * chosen stage starts only after a delay, and choiceMade_ keeps closing and options away until
 * then.
 */
#include "popups/StageNavigator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "catalogue/Stage.h"
#include "platform/core/Node.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "progress/MedalTally.h"
#include "uikit/LocalizedText.h"

namespace velmora {
namespace {

// The lists are laid out in rows here; the items keep their places once made.
constexpr int kWorldColumns = 3;
constexpr Vec2 kWorldCell{190, 210};
constexpr int kStageColumns = 3;
constexpr Vec2 kStageCell{180, 156};
constexpr float kListPadding = 24;

constexpr ShakeSettings kRefusedShake{0.5f, 10.0f, 10, 90.0f, false, true};
// Not interchangeable with kRefusedShake: this one shakes an item's scale, the other its position.
constexpr ShakeSettings kCueShake{0.5f, 0.1f, 10, 90.0f, false, true};

SoundManager& Sound() {
    return *SoundManager::instance();
}

// Like the helpers after it, does nothing when the path or the component is absent, so an item may
// lack any of its parts.
void SetText(Node* item, const char* path, const std::string& value) {
    if (Node* node = item->Find(path)) {
        if (auto* text = node->GetComponent<Text>()) {
            text->text = value;
        }
    }
}

void SetArguments(Node* item, const char* path, std::vector<std::string> arguments) {
    if (Node* node = item->Find(path)) {
        if (auto* label = node->GetComponent<LocalizedText>()) {
            label->SetArguments(std::move(arguments));
        }
    }
}

void SetShown(Node* item, const char* path, bool shown) {
    if (Node* node = item->Find(path)) {
        node->SetActive(shown);
    }
}

std::string Padded(std::int32_t value, int digits) {
    char buffer[16];
    // The width comes from `digits`, so 3 with 5 digits gives "00003". The buffer holds the
    // longest 32-bit number, sign included.
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, static_cast<int>(value));
    return buffer;
}

// The name is also the key: the update methods find an item by it, and a press reads the number
// back from it through ItemNumber. Change the two together.
std::string WorldItemName(std::int32_t world) {
    return Padded(world, 5);
}

std::string StageItemName(std::int32_t stage) {
    return Padded(stage, 2);
}

// An item's name read as a whole number ("00003" gives 3); none when it is not one.
std::optional<std::int32_t> ItemNumber(const Node* item) {
    const std::string& name = item->name();
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // from_chars stops without an error at the first character that is not a digit, so "12a" would
    // pass as 12 if the end were not checked.
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) {
        return std::nullopt;
    }
    return value;
}

// The player's newest open stage; a fresh record's when there is no player.
struct CurrentStage {
    std::int32_t world = 1;
    std::int32_t stage = 1;
};

CurrentStage ReadCurrentStage(MainManager* main) {
    if (const Player* player = PlayerOf(main)) {
        return {player->activeWorld, player->stage};
    }
    return {};
}

// Places the index-th item of a list in rows of `columns` from the top, and makes the list tall
// enough for `count` items.
void PlaceInRows(Node* item, int index, int columns, Vec2 cell) {
    auto* rect = item->GetComponent<RectTransform>();
    // Both anchors sit at the list's top centre, so x is measured from the middle and y goes
    // negative downwards.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    const int column = index % columns;
    const int row = index / columns;
    // With three columns 190 wide, the columns fall at -190, 0 and 190. With rows 210 high, the
    // first lies at -24 - 105 = -129 and the second at -339.
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * cell.x;
    const float y = -kListPadding - cell.y / 2 - static_cast<float>(row) * cell.y;
    rect->anchoredPosition = {x, y};
}

void FitListHeight(RectTransform* list, int count, int columns, Vec2 cell) {
    // Rounds up so that a part-filled row gets its full height: 7 items in 3 columns make 3 rows,
    // and with cells 210 high the list is 48 + 630 = 678 tall.
    const int rows = (count + columns - 1) / columns;
    list->sizeDelta.y = 2 * kListPadding + static_cast<float>(rows) * cell.y;
}

Vec2 CanvasCentre(const Node* node) {
    const Rect r = UICanvasRect(node);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A point of the canvas in a node's local space.
Vec2 LocalPointOf(const Node* node, Vec2 canvasPoint) {
    std::optional<UIFrame> frame = ComputeUIFrame(node);
    // Without a frame the node's origin stands in for the point, so callers need no failure case.
    return frame ? frame->FromCanvas(canvasPoint) : Vec2{};
}

// Adds the component on first use, so the pages and headers need not be built with one.
GroupOpacity* OpacityOf(Node* node) {
    auto* group = node->GetComponent<GroupOpacity>();
    return group ? group : node->AddComponent<GroupOpacity>();
}

}  // namespace

std::string StageNavigator::RecordText(double seconds) {
    // Rounding to milliseconds first keeps a value a hair under a whole second from losing that
    // second: 74.99999 gives 01:15. A plain 74.9 still drops its fraction and gives 01:14.
    // Negative times count as zero.
    const long long milliseconds = std::llround(std::max(0.0, seconds) * 1000.0);
    const long long whole = milliseconds / 1000;
    // Only the minutes are capped, to keep two digits: 6030 seconds, or 100:30, reads 99:30.
    const long long minutes = std::min(whole / 60, 99LL);
    const int secondsOfMinute = static_cast<int>(whole % 60);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(minutes), secondsOfMinute);
    return buffer;
}

void StageNavigator::Awake() {
    if (scrollRect && worlds) {
        // The world list scrolls first; Animation swaps the content whenever the page changes.
        scrollRect->content = worlds;
    }
    if (worlds) {
        worlds->node()->SetActive(true);
    }
    if (stages) {
        stages->node()->SetActive(true);
    }
    node()->SetActive(true);
}

void StageNavigator::Show() {
    // Reopens closing and options, which a choice made during an earlier showing had shut.
    choiceMade_ = false;
    if (scrollRect) {
        // Presses stay refused until Delayed has placed the list and turned the scroll view on
        // again.
        scrollRect->SetEnabled(false);
    }
    Initialize();
    // Needs the items that Initialize makes, and runs on each show because the record may have
    // moved on since the last one.
    UpdateWorlds();
    BasePopup::Show();
    StartSequence(Delayed());
    // Stops the cue left from an earlier showing, so that two chains of cues never run side by
    // side.
    StopSequence(cue_);
    cue_ = StartSequence(CueLater(kCueFirstDelay));
}

void StageNavigator::Hide() {
    if (scrollRect) {
        // Also refuses presses on the items while the popup is closing.
        scrollRect->SetEnabled(false);
    }
    BasePopup::Hide();
}

void StageNavigator::Initialize() {
    // A second run would add a second set of items under the same names.
    if (initialized) {
        return;
    }
    CreateWorlds();
    CreateStages();
    initialized = true;
}

void StageNavigator::CreateWorlds() {
    amountOfWorlds = main ? main->MaxWorld() : 0;
    if (!worlds || !worldItemTemplate) {
        return;
    }
    // Hides the list's own child "1". The padded names of the made items, such as "00001", keep
    // them distinct from it.
    SetShown(worlds->node(), "1", false);
    for (std::int32_t i = 1; i <= amountOfWorlds; ++i) {
        Node* item = worlds->node()->AddChild(worldItemTemplate());
        for (const char* path : {"cleared/no", "locked/no", "unavailable/no", "current/no"}) {
            SetText(item, path, std::to_string(i));
        }
        item->SetName(WorldItemName(i));
        if (auto* button = item->GetComponent<Button>()) {
            // The handler passes on the item itself, not its number; PressedNumber reads the
            // number from the name and turns away a null item.
            Ref<Node> self = item;
            button->onClick.AddListener([this, self] { OnClickWorld(self.get()); });
        }
        PlaceInRows(item, i - 1, kWorldColumns, kWorldCell);
        item->SetActive(true);
    }
    FitListHeight(worlds.get(), amountOfWorlds, kWorldColumns, kWorldCell);
}

void StageNavigator::CreateStages() {
    if (!stages || !stageItemTemplate) {
        return;
    }
    SetShown(stages->node(), "1", false);
    // One set of items serves all the worlds: UpdateStages redraws it for whichever world is
    // opened.
    for (std::int32_t s = 1; s <= amountOfStages; ++s) {
        Node* item = stages->node()->AddChild(stageItemTemplate());
        item->SetName(StageItemName(s));
        if (auto* button = item->GetComponent<Button>()) {
            Ref<Node> self = item;
            button->onClick.AddListener([this, self] { OnClickStage(self.get()); });
        }
        for (const char* path : {"cleared/no", "current/no", "locked/no"}) {
            SetText(item, path, std::to_string(s));
        }
        PlaceInRows(item, s - 1, kStageColumns, kStageCell);
        item->SetActive(true);
    }
    FitListHeight(stages.get(), amountOfStages, kStageColumns, kStageCell);
    // Hides the whole stage page, the list's parent, until Animation brings it in.
    stages->node()->parent()->SetActive(false);
}

Sequence StageNavigator::Delayed() {
    co_await NextFrame();
    const std::int32_t inPlay = GameManager::CurrentWorld;
    if (scrollRect) {
        // With a single world there is nothing to scroll: the list stays at the top.
        float c = 0;
        if (amountOfWorlds > 1) {
            // The share of the way down the list: with 5 worlds, world 3 gives 2 / 4 = 0.5. The
            // scroll position runs the other way, with 1 at the top, hence the subtraction below.
            c = static_cast<float>(std::max(0, inPlay - 1)) /
                static_cast<float>(amountOfWorlds - 1);
        }
        ScrollWorldsTo(1 - std::clamp(c, 0.0f, 1.0f));
        scrollRect->SetEnabled(true);
    }
    // Null when the world in play has no item, and then no stage page is opened here.
    selectedWorld = worlds ? worlds->node()->Find(WorldItemName(inPlay)) : nullptr;
    if (Node* item = selectedWorld.get()) {
        selectedWorldNo = inPlay;
        // Fills the stage page before the switch below brings it into view.
        UpdateStages(inPlay);
        const float keep = animationTime;
        // A zero time makes Animation switch at once, with no sound or vibration. The old value is
        // put back because later presses animate with it.
        animationTime = 0;
        Animation(item);
        animationTime = keep;
    }
    co_await NextFrame();
}

// Placed from the list's own size, as the popup is still growing from nothing and the view's
// measure on the screen is not yet its own.
void StageNavigator::ScrollWorldsTo(float vertical) {
    if (!worlds || !scrollRect->viewport) {
        return;
    }
    // The part of the list that does not fit: 678 in a viewport of 478 hides 200, so a vertical of
    // 0.75 moves the list up by 50. A list shorter than the viewport stays at the top.
    const float hidden = worlds->rect().h - scrollRect->viewport->rect().h;
    worlds->anchoredPosition.y = (1 - vertical) * std::max(0.0f, hidden);
    scrollRect->StopMovement();
}

void StageNavigator::UpdateWorlds() {
    amountOfWorlds = main ? main->MaxWorld() : 0;
    const CurrentStage current = ReadCurrentStage(main.get());
    const std::int32_t a = current.world;
    const std::int32_t inPlay = GameManager::CurrentWorld;
    const Player* player = PlayerOf(main.get());
    if (worlds) {
        for (std::int32_t i = 1; i <= amountOfWorlds; ++i) {
            Node* item = worlds->node()->Find(WorldItemName(i));
            if (!item) {
                continue;
            }
            // Exactly one of these four states is shown. If the newest open world is 3 and
            // lockAmount were 2, worlds 1 and 2 are cleared, 3 is current, 4 and 5 are locked, and
            // 6 onwards are unavailable.
            SetShown(item, "cleared", i < a);
            SetShown(item, "current", i == a);
            SetShown(item, "locked", a < i && i <= a + lockAmount);
            SetShown(item, "unavailable", i > a + lockAmount);
            // The "1" child marks the world now in play, which may differ from the newest open
            // one.
            SetShown(item, "cleared/1", i == inPlay);
            SetShown(item, "current/1", a == inPlay);
            SetText(
                item, "current/stages",
                "(" + std::to_string(current.stage) + "/" + std::to_string(amountOfStages) + ")");
            SetShown(item, "golds", i <= a && player && main);
            // Repeats the condition above because the tally reads through both pointers.
            if (i <= a && player && main) {
                const MedalTally tally = TallyOf(*player, main->catalogue(), i);
                SetText(item, "golds/count",
                        std::to_string(tally.golds) + "/" + std::to_string(tally.stages));
            }
        }
    }
    // The cap keeps the count from reading 11/10 should the newest open world lie past the last
    // one.
    SetArguments(node(), "root/worlds/record",
                 {std::to_string(std::min(a, amountOfWorlds)), std::to_string(amountOfWorlds)});
    UpdateDailyCard();
}

void StageNavigator::UpdateDailyCard() {
    Node* card = node()->Find("root/worlds/daily");
    if (!card) {
        return;
    }
    // Read once, so the stage, record, streak and date all speak of the same day even if midnight
    // passes meanwhile.
    const CalendarDay today = CalendarDay::Today();
    card->SetActive(main && main->DailyStage(today));
    const PlayModes* modes = ModesOf(main.get());
    const DailyRecord* record = modes ? modes->DailyOn(today) : nullptr;
    // The streak shows whether or not today has a record; without the modes it is 0 and the card
    // reads as not yet played.
    const std::int32_t streak = modes ? modes->StreakOn(today) : 0;
    SetText(card, "date", today.ToString());
    if (Node* info = card->Find("info")) {
        if (auto* label = info->GetComponent<LocalizedText>()) {
            if (record) {
                label->SetTerm("daily_card_best",
                               {RecordText(record->time), std::to_string(streak)});
            } else {
                label->SetTerm("daily_card_new", {std::to_string(streak)});
            }
        }
    }
}

void StageNavigator::OnClickDaily() {
    if (!AcceptsPresses()) {
        return;
    }
    Sound().Play(SFX::Babo2);
    // Shuts the gate at once, so a second press during the delay cannot start another board.
    // AcceptsPresses has already shown that the scroll view exists.
    scrollRect->SetEnabled(false);
    choiceMade_ = true;
    // Fixed at the press, so a midnight during the delay does not change which board opens.
    const CalendarDay today = CalendarDay::Today();
    // Half the wait of a chosen stage, as no character is dropped here.
    StartSequence(DelayedAction(kStartAfterChoice / 2, [this, today] {
        Hide();
        if (game) {
            game->PlayDaily(today);
        }
    }));
}

void StageNavigator::UpdateStages(std::int32_t world) {
    SetArguments(node(), "root/stages/no", {std::to_string(world)});
    if (!stages) {
        return;
    }
    const Player* player = PlayerOf(main.get());
    const CurrentStage current = ReadCurrentStage(main.get());
    const bool currentInPlay =
        GameManager::CurrentWorld == current.world && GameManager::CurrentStage == current.stage;
    for (std::int32_t s = 1; s <= amountOfStages; ++s) {
        // Stages are counted through all the worlds: with 15 to a world, stage 3 of world 2 is 15
        // * 1 + 3 = 18.
        const Stage* found = main ? main->GetStage(amountOfStages * (world - 1) + s) : nullptr;
        const Stage stage = found ? *found : Stage{};
        Node* item = stages->node()->Find(StageItemName(s));
        if (!item) {
            continue;
        }
        // Numbered within the world, as the game screen and the stage clear popup number them.
        for (const char* path : {"cleared/no", "current/no", "locked/no"}) {
            SetText(item, path, std::to_string(s));
        }
        // If the newest open stage is stage 4 of world 2, all of world 1 is cleared, and in world
        // 2 stages 1 to 3 are cleared, 4 is current and the rest are locked.
        const bool cleared = world < current.world || (world == current.world && s < current.stage);
        const bool isCurrent = world == current.world && s == current.stage;
        const bool locked = world == current.world && s > current.stage;
        SetShown(item, "cleared", cleared);
        SetShown(item, "current", isCurrent);
        SetShown(item, "locked", locked);
        if (cleared) {
            const ClearHistory* record = player ? player->GetClearHistory(world, s) : nullptr;
            // A stage cleared only in relaxed play has no time.
            SetText(item, "cleared/record", record ? RecordText(record->clearedTime) : "--:--");
            // Needs a time on record, and a time equal to the golden one counts.
            SetShown(item, "cleared/2",
                     record && record->clearedTime <= static_cast<double>(stage.GoldenTime));
            SetShown(item, "cleared/1",
                     GameManager::CurrentWorld == world && GameManager::CurrentStage == s);
        }
        if (isCurrent) {
            SetShown(item, "current/1", currentInPlay);
        }
        if (locked) {
            SetShown(item, "locked/2", false);
        }
    }
}

Sequence StageNavigator::CueLater(double delay) {
    co_await Seconds(delay);
    // This run is over: the cue must not cancel the sequence it is running in.
    cue_ = {};
    TweenActived();
}

// Shakes the item that leads towards the newest open stage: its world on the world page, or the
// stage itself when that world's page is open. It then books the next run through CueLater, so the
// cue repeats until it is stopped or there is no player.
void StageNavigator::TweenActived() {
    StopSequence(cue_);
    cue_ = {};
    if (!PlayerOf(main.get())) {
        return;
    }
    const CurrentStage current = ReadCurrentStage(main.get());
    Node* target = nullptr;
    if (selectedWorld) {
        if (stages && selectedWorldNo == current.world) {
            target = stages->node()->Find(StageItemName(current.stage));
        }
    } else if (worlds) {
        target = worlds->node()->Find(WorldItemName(current.world));
    }
    if (target) {
        DOShakeScale(target, kCueShake);
    }
    // Booked even when nothing was shaken, since the player may turn to a page that has a target
    // before the next cue.
    cue_ = StartSequence(CueLater(kCueInterval));
}

// Switches pages around one world item: a given item opens its stage page, and null goes back to
// the worlds. The caller fills the stage page first.
void StageNavigator::Animation(Node* selected) {
    const bool enlarge = selected != nullptr;
    // On the way back the zoom closes on the item that was opened, so it must be read before
    // selectedWorld is overwritten.
    Node* item = selected ? selected : selectedWorld.get();
    selectedWorld = selected;
    if (!item || !worlds || !stages || !scrollRect) {
        return;
    }
    if (animationTime > 0) {
        Vibration::Vibrate(engine().platform(), 1);
        Sound().Play(SFX::Navigation);
    }
    // Stays off until the world page's fade completes, so no press can start a second switch over
    // this one.
    scrollRect->SetEnabled(false);
    Node* p1 = worlds->node()->parent();
    Node* p2 = stages->node()->parent();
    // Both pages are seen during the switch; the one left behind is turned off when its fade ends.
    p1->SetActive(true);
    p2->SetActive(true);
    auto* r1 = p1->GetComponent<RectTransform>();
    auto* r2 = p2->GetComponent<RectTransform>();
    const Vec2 itemCentre = CanvasCentre(item);
    // Measured in the pages' parent, where the stage page rests at the origin.
    const Vec2 target = LocalPointOf(p2->parent(), itemCentre);

    // The world page's pivot moves onto the item without moving the page.
    r1->pivot = {0.5f, 0.5f};
    r1->anchoredPosition = {0, 0};
    // Taken with the pivot centred and the page at its origin, because the share worked out below
    // assumes a rect that reaches equally far to both sides.
    const Vec2 v = LocalPointOf(p1, itemCentre);
    const Rect local = r1->rect();
    // The item's distance from the far edge as a share of the page. For a page 600 wide with the
    // item at x = -150, this is |-150 - 300| / 600 = 0.75, so the pivot lands at 0.25 and its
    // position at -0.25 * 600 = -150, on the item. A page without size gives 0 instead of dividing
    // by zero.
    const float fx = local.w != 0 ? std::clamp(std::abs((v.x + local.x) / local.w), 0.0f, 1.0f) : 0;
    const float fy = local.h != 0 ? std::clamp(std::abs((v.y + local.y) / local.h), 0.0f, 1.0f) : 0;
    r1->pivot = {1 - fx, 1 - fy};
    const Vec2 pivotPosition{(1 - fx - 0.5f) * local.w, (1 - fy - 0.5f) * local.h};
    r1->anchoredPosition = pivotPosition;

    const float duration = animationTime;
    const Vec3 zoomed{kZoom, kZoom, 1};
    const Vec3 one{1, 1, 1};
    p1->localScale = enlarge ? one : zoomed;
    // The scale returns to 1 at the end even after zooming in, when the page is hidden, so that
    // the way back measures the item at its true place.
    DOScale(p1, enlarge ? zoomed : one, duration).SetEase(tweenEase).OnComplete([p1] {
        p1->localScale = {1, 1, 1};
    });

    const Vec2 p1Start = enlarge ? pivotPosition : Vec2{};
    const Vec2 p1End = enlarge ? Vec2{} : pivotPosition;
    r1->anchoredPosition = p1Start;
    // In both directions the page ends at pivotPosition, its resting place, for the same reason as
    // the scale.
    DOAnchorPos(r1, p1End, duration).SetEase(tweenEase).OnComplete([r1, enlarge, p1Start, p1End] {
        r1->anchoredPosition = enlarge ? p1Start : p1End;
    });

    GroupOpacity* group1 = OpacityOf(p1);
    group1->alpha = enlarge ? 1 : 0;
    DOFade(group1, enlarge ? 0 : 1, duration)
        .SetTimeScale(kWorldPageFadeSpeed)
        .SetEase(tweenEase)
        .OnComplete([this, p1, enlarge] {
            if (enlarge) {
                p1->SetActive(false);
            }
            scrollRect->SetEnabled(true);
            // The scroll view now drives the list of the page just opened; the stage list stops at
            // its ends, while the world list may be pulled past them.
            scrollRect->content = enlarge ? stages : worlds;
            scrollRect->movementType = enlarge ? MovementType::Clamped : MovementType::Elastic;
            scrollRect->StopMovement();
        });

    // The stage page grows out of the item's place, and shrinks back into it on return.
    r2->anchoredPosition = enlarge ? target : Vec2{};
    DOAnchorPos(r2, enlarge ? Vec2{} : target, duration, true).SetEase(tweenEase);

    const Vec3 small{kStagePageStartScale, kStagePageStartScale, 0};
    p2->localScale = enlarge ? small : one;
    DOScale(p2, enlarge ? one : small, duration).SetEase(tweenEase);

    GroupOpacity* group2 = OpacityOf(p2);
    group2->alpha = enlarge ? kStagePageStartAlpha : 1;
    Tween& fade2 = DOFade(group2, enlarge ? 1 : kStagePageStartAlpha, duration).SetEase(tweenEase);
    if (!enlarge) {
        fade2.OnComplete([p2] {
            p2->localScale = {1, 1, 1};
            p2->SetActive(false);
        });
    }

    GroupOpacity* header = nullptr;
    if (Node* headerNode = node()->Find("root/stages")) {
        header = OpacityOf(headerNode);
        // Its back button is pressable only while the stage page is shown.
        header->blocksRaycasts = enlarge;
        DOFade(header, enlarge ? 1 : 0, duration).SetEase(tweenEase);
    }
    GroupOpacity* worldsHeader = nullptr;
    if (Node* headerNode = node()->Find("root/worlds")) {
        worldsHeader = OpacityOf(headerNode);
        // Its daily card takes no presses while the stage page stands over it.
        worldsHeader->blocksRaycasts = !enlarge;
        DOFade(worldsHeader, enlarge ? 0 : 1, duration).SetEase(tweenEase);
    }

    if (duration <= 0) {
        // An instant switch ends before anything is drawn.
        TweenService& tweens = TweenService::Current();
        for (const void* tweened :
             std::vector<const void*>{p1, r1, group1, r2, p2, group2, header, worldsHeader}) {
            if (tweened) {
                // Finishing the tweens runs their completion steps now, so the scroll view is on
                // and holds the right list when this method returns. A header that was not found
                // is null and is skipped.
                tweens.Kill(tweened, true);
            }
        }
    }
}

bool StageNavigator::AcceptsPresses() const {
    // False without a scroll view too, so code past this check may use scrollRect directly.
    return scrollRect && scrollRect->enabled();
}

void StageNavigator::ShakeRefused(Node* item) {
    Sound().Play(SFX::Cancel);
    // A second shake begun midway could take the displaced position for the resting one. A cue
    // shake still running on the item counts as well, and then only the sound is given.
    if (TweenService::Current().CountFor(item) == 0) {
        DOShakePosition(item, kRefusedShake);
    }
}

std::optional<std::int32_t> StageNavigator::PressedNumber(const Node* item) const {
    if (!item || !AcceptsPresses()) {
        return std::nullopt;
    }
    return ItemNumber(item);
}

void StageNavigator::OnClickWorld(Node* item) {
    const std::optional<std::int32_t> n = PressedNumber(item);
    if (!n) {
        return;
    }
    // Worlds up to the newest open one can be entered; later ones only shake.
    if (*n >= 1 && *n <= ReadCurrentStage(main.get()).world) {
        Sound().Play(SFX::Babo1);
        UpdateStages(*n);
        selectedWorldNo = *n;
        Animation(item);
        return;
    }
    ShakeRefused(item);
}

void StageNavigator::OnClickStage(Node* item) {
    const std::optional<std::int32_t> n = PressedNumber(item);
    if (!n) {
        return;
    }
    const CurrentStage current = ReadCurrentStage(main.get());
    // With the newest open stage at stage 5 of world 3, any stage of world 2 is open and stages 1
    // to 5 of world 3 are. The second test counts on the selected world being no later than the
    // current one, as OnClickWorld lets through.
    const bool open = selectedWorldNo < current.world || *n <= current.stage;
    if (!open) {
        ShakeRefused(item);
        return;
    }
    Sound().Play(SFX::Babo2);
    DropCharacter(item);
    scrollRect->SetEnabled(false);
    choiceMade_ = true;
    const std::int32_t world = selectedWorldNo;
    const std::int32_t stage = *n;
    // World and stage are captured by value, as the action runs after this call has returned. The
    // navigator hides first, so that it does not stand over the stage being started.
    StartSequence(DelayedAction(kStartAfterChoice, [this, world, stage] {
        Hide();
        StartChosenStage(world, stage);
    }));
}

void StageNavigator::StartChosenStage(std::int32_t world, std::int32_t stage) {
    // OnSelectStage also leaves the daily board, should that be what was cleared.
    if (game && game->currentBoardStatus == BoardStatus::Cleared) {
        game->OnSelectStage(world, stage);
    } else if (OnSelectStageEvent) {
        OnSelectStageEvent(world, stage);
    }
}

void StageNavigator::DropCharacter(Node* item) {
    Node* layer = node()->parent();
    if (!characterTemplate || !layer) {
        return;
    }
    // Added to the navigator's parent layer, beside the popup, so it does not inherit the popup's
    // scale and has to copy it below.
    Node* character = layer->AddChild(characterTemplate());
    character->SetName("spine");
    if (auto* rect = character->GetComponent<RectTransform>()) {
        // The anchors come first, as the position that follows is measured from them, at the
        // layer's centre.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->anchoredPosition = LocalPointOf(layer, CanvasCentre(item));
    }
    character->localScale = node()->localScale;
    character->SetActive(true);
}

// Takes the action by value, so the sequence owns it throughout the wait; a reference to the
// caller's temporary would dangle by then.
Sequence StageNavigator::DelayedAction(double delay, std::function<void()> action) {
    co_await Seconds(delay);
    if (action) {
        action();
    }
}

void StageNavigator::GoBack() {
    // Goes back one step: from a stage page to the worlds, and from the worlds out of the
    // navigator.
    if (selectedWorld) {
        ReturnToWorld();
    } else {
        OnClickClose();
    }
}

void StageNavigator::ReturnToWorld() {
    // Refused while a switch is running or after a choice, since either has the gate shut.
    if (!AcceptsPresses()) {
        return;
    }
    Sound().Play(SFX::Cancel);
    Animation(nullptr);
}

// Once a stage is chosen the navigator closes itself when it starts it; closing it before would
// drop the player's choice with the character still standing on the item.
void StageNavigator::OnClickClose() {
    if (choiceMade_) {
        return;
    }
    Sound().Play(SFX::Cancel);
    Hide();
}

void StageNavigator::OnClickBack() {
    // Closes the navigator from either page, unlike GoBack, which first returns to the worlds.
    OnClickClose();
}

// Options opened while the character lands would stay over the chosen stage as it starts.
void StageNavigator::OnClickOption() {
    if (choiceMade_) {
        return;
    }
    Sound().Play(SFX::Ok);
    if (onOption) {
        onOption();
    }
}

}  // namespace velmora
