/*
 * Picks the lesson to teach and runs the two forms it can take, a card or a pointing hand. For a
 * card, KindsOf scans the stage's map, NewLessonOf picks the first unseen lesson, OpenCard fills
 * in the card and CloseCard marks the lesson as seen. For the rule, BeginPlay notes how many cells
 * the board has, and Update moves the hand until that number falls. Both depend on the seen
 * lessons that Awake loads.
 */
#include "play/Teaching.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "catalogue/Stage.h"
#include "cells/Block.h"
#include "cells/ResourceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/HudMessage.h"
#include "play/PlayHost.h"
#include "rules/BlockType.h"
#include "uikit/LocalizedText.h"

namespace velmora {

namespace {

// Filled in by KindsOf for NewLessonOf, which turns the flags directly, and the two counts through
// a threshold, into offers of a lesson.
struct StageKinds {
    bool walls = false;
    bool stones = false;
    bool numbers = false;
    bool questions = false;
    // A numbered cell with a stone beside it: the way to it has to be opened in time.
    bool guardedNumbers = false;
    // A lane of empty cells lined with question cells on both sides.
    bool hiddenCorridor = false;
    // The highest number on the board.
    int highestNumber = 0;
    // Cells with a normal, question or numbered value, each counted once.
    std::size_t cellsToRemove = 0;
};

// From this number on, a count is a long one: the way to the last ones has to be planned.
constexpr int kLongCount = 7;

// A corridor this long, every cell of it between two question cells, is a hidden one.
constexpr int kHiddenCorridorCells = 3;

// Only straight lanes count. Empty cells at (2,1), (2,2) and (2,3), with question cells at x = 1
// and x = 3 in the same three rows, bring the run to 3 and give true.
bool HasHiddenCorridor(const Stage& stage) {
    const auto& map = stage.MapConverted;
    const auto valueAt = [&map](int x, int y) -> std::int32_t {
        if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.size() ||
            static_cast<std::size_t>(y) >= map[static_cast<std::size_t>(x)].size()) {
            // Outside the map reads as empty, not as a question cell, so a lane along the border
            // is not lined on its outer side.
            return BLANK;
        }
        return map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    };
    const auto lined = [&](int x, int y, int acrossX, int acrossY) {
        return valueAt(x, y) == BLANK && IsQuestionValue(valueAt(x - acrossX, y - acrossY)) &&
               IsQuestionValue(valueAt(x + acrossX, y + acrossY));
    };
    const int width = static_cast<int>(map.size());
    // The first column sets the height for the whole scan. A shorter column does no harm, because
    // valueAt checks each column's own length.
    const int height = map.empty() ? 0 : static_cast<int>(map.front().size());
    // Down each column (lined left and right), then along each row (lined above and below).
    for (const bool down : {true, false}) {
        for (int line = 0; line < (down ? width : height); ++line) {
            int run = 0;
            for (int along = 0; along < (down ? height : width); ++along) {
                const bool inCorridor = down ? lined(line, along, 1, 0) : lined(along, line, 0, 1);
                // One cell that is not lined breaks the corridor: lined, lined, not lined, lined
                // gives runs of 1, 2, 0 and 1.
                run = inCorridor ? run + 1 : 0;
                if (run >= kHiddenCorridorCells) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Only the four direct neighbours count, not the diagonal ones.
bool StoneBeside(const Stage& stage, std::size_t x, std::size_t y) {
    const auto& map = stage.MapConverted;
    const auto stoneAt = [&map](std::size_t cx, std::size_t cy) {
        return cx < map.size() && cy < map[cx].size() && IsObstacleValue(map[cx][cy]);
    };
    // Wrapping below 0 gives a column or row past the map, which holds no stone.
    return stoneAt(x - 1, y) || stoneAt(x + 1, y) || stoneAt(x, y - 1) || stoneAt(x, y + 1);
}

StageKinds KindsOf(const Stage& stage) {
    StageKinds kinds;
    kinds.walls = stage.WallTop || stage.WallLeft || stage.WallBottom || stage.WallRight;
    kinds.hiddenCorridor = HasHiddenCorridor(stage);
    for (std::size_t x = 0; x < stage.MapConverted.size(); ++x) {
        for (std::size_t y = 0; y < stage.MapConverted[x].size(); ++y) {
            const std::int32_t value = stage.MapConverted[x][y];
            kinds.stones |= IsObstacleValue(value);
            kinds.numbers |= IsNumberValue(value);
            kinds.guardedNumbers |= IsNumberValue(value) && StoneBeside(stage, x, y);
            if (IsNumberValue(value)) {
                // Numbers are stored as consecutive values with NUMBER_FROM standing for 1, so
                // NUMBER_FROM + 6 gives 7, the lowest number that counts as long.
                kinds.highestNumber = std::max(kinds.highestNumber, value - NUMBER_FROM + 1);
            }
            kinds.questions |= IsQuestionValue(value);
            kinds.cellsToRemove +=
                IsNormalValue(value) || IsQuestionValue(value) || IsNumberValue(value);
        }
    }
    return kinds;
}

}  // namespace

std::optional<Teaching::Lesson> Teaching::NewLessonOf(const Stage& stage, const SeenLessons& seen,
                                                      bool relaxed) {
    const Lesson relaxedLesson{"relaxed", "card_relaxed_title", "card_relaxed", "ui_btn_undo"};
    // Returns before the map is scanned, so the stage's own lessons wait for a later call.
    if (relaxed && !seen.Has(relaxedLesson.name)) {
        return relaxedLesson;
    }
    const StageKinds kinds = KindsOf(stage);
    // Each lesson beside what brings it, so that the two can never be paired wrongly.
    const struct {
        bool brought;
        Lesson lesson;
    } offers[] = {
        {kinds.walls, {"walls", "card_walls_title", "card_walls", "board_wall"}},
        {kinds.stones, {"stones", "card_stones_title", "card_stones", "ingame_block_disable01"}},
        {kinds.numbers, {"numbers", "card_numbers_title", "card_numbers", "block_icon_n_01"}},
        {kinds.guardedNumbers,
         {"guarded_numbers", "card_guarded_title", "card_guarded", "block_icon_n_01"}},
        {kinds.questions,
         {"questions", "card_questions_title", "card_questions", "block_icon_question"}},
        {kinds.hiddenCorridor,
         {"hidden_corridors", "card_corridors_title", "card_corridors", "block_icon_question"}},
        {kinds.highestNumber >= kLongCount,
         {"long_count", "card_count_title", "card_count", "block_icon_n_01"}},
        {kinds.cellsToRemove >= kBigBoardCells,
         {"big_board", "card_big_title", "card_big", "ui_btn_stages"}},
    };
    // The order of the table is the order of teaching, one lesson a call: a new player on a stage
    // with walls and stones gets "walls", and "stones" only once "walls" is marked as seen.
    for (const auto& offer : offers) {
        if (offer.brought && !seen.Has(offer.lesson.name)) {
            return offer.lesson;
        }
    }
    return std::nullopt;
}

void Teaching::Awake() {
    seen_ = SeenLessons::LoadFromDisk();
}

bool Teaching::ShowCardFor(const Stage& stage, bool relaxed) {
    const std::optional<Lesson> lesson = NewLessonOf(stage, seen_, relaxed);
    return lesson && OpenCard(*lesson);
}

bool Teaching::ShowDailyCard() {
    if (seen_.Has(kDailyLesson)) {
        return false;
    }
    return OpenCard({kDailyLesson, "card_daily_title", "card_daily", "ui_btn_stages"});
}

bool Teaching::OpenCard(const Lesson& lesson) {
    // Tested before openLesson_ is set: a lesson that could not be shown must not be marked as
    // seen.
    if (!card) {
        return false;
    }
    if (cardTitle) {
        cardTitle->SetTerm(lesson.titleTerm);
    }
    if (cardText) {
        cardText->SetTerm(lesson.textTerm);
    }
    if (cardPicture) {
        cardPicture->sprite = ResourceManager::GetSprite(lesson.sprite);
    }
    card->SetActive(true);
    // Seen once closed: a run that ends with the card open shows it again.
    openLesson_ = lesson.name;
    return true;
}

bool Teaching::CardOpen() const {
    return card && card->activeSelf();
}

void Teaching::CloseCard() {
    if (card) {
        card->SetActive(false);
    }
    // Empty when no card was opened or it is already closed, so a second call marks nothing.
    if (!openLesson_.empty()) {
        seen_.Mark(openLesson_);
        openLesson_.clear();
    }
}

void Teaching::BeginPlay(std::int32_t world, std::int32_t stage) {
    // Ends a rule lesson left running by an earlier stage, since the test below may return without
    // starting a new one.
    StopRule();
    if (world != 1 || stage != 1 || seen_.Has(kRuleLesson) || !board) {
        return;
    }
    teachingRule_ = true;
    // Update takes any smaller number as the first match, so the board must already have its cells
    // here: from 0 the count could never fall and the lesson would not end.
    cellsAtStart_ = board->clearPossibleBlocks.size();
    if (message) {
        // Zero seconds starts no timer, so the line stays until StopRule hides it.
        message->Show("teach_rule", 0);
    }
}

void Teaching::StopRule() {
    // Only a running rule lesson hides the message; a line shown while no rule is taught stays
    // when BeginPlay calls this.
    if (teachingRule_ && message) {
        message->Hide();
    }
    teachingRule_ = false;
    if (pointer) {
        pointer->SetActive(false);
    }
}

void Teaching::Update() {
    if (!teachingRule_ || !board) {
        return;
    }
    // With 60 cells at the start, 58 means that a pair is gone: the rule is marked as seen, and
    // later frames return at the first test.
    if (board->clearPossibleBlocks.size() < cellsAtStart_) {
        seen_.Mark(kRuleLesson);
        StopRule();
        return;
    }
    // Out of sight while the cells are face down or turning, or a popup is over the board.
    const bool popupOpen = host && host->PopupOpen();
    // This points into the board's own list, which may change between frames, so it is looked up
    // again each time and not kept.
    const PairBlock* pair =
        board->removablePairBlocks.empty() ? nullptr : &board->removablePairBlocks.front();
    const bool faceUp =
        pair && pair->aBlock && pair->aBlock->IsFront() && pair->bBlock && pair->bBlock->IsFront();
    // faceUp is true only with a pair and both its blocks, so visible also guards the use of pair
    // below.
    const bool visible = board->AvailableTouch() && !popupOpen && faceUp;
    if (pointer) {
        pointer->SetActive(visible);
    }
    if (visible) {
        PointAt(pair->aBlock.get(), pair->bBlock.get());
    }
}

void Teaching::PointAt(const Block* a, const Block* b) {
    if (!pointer || !a || !b) {
        return;
    }
    const Vec3 origin = pointer->parent()->WorldPosition();
    const Vec3 at = a->node()->WorldPosition() - origin;
    const Vec3 partner = b->node()->WorldPosition() - origin;
    const float size = board->ScaledBlockSize();
    const double t = engine().clock().time() / kHandBobSeconds;
    // The sine is shifted to run from 0 to 1, so bob runs from 0 to kHandBob: 5 at t = 0, 10 at t
    // = 0.5 and 0 at t = 1.5. A full swing takes t = 2, which is 1.2 seconds.
    const float bob = kHandBob * static_cast<float>(0.5 + 0.5 * std::sin(t * M_PI));
    if (Node* glow = pointer->Find("GlowA")) {
        glow->localPosition = at;
        // Follows the board's scaling: cells at half of BLOCK_ORIGINAL_SIZE give a scale of 0.5.
        glow->localScale = {size / Board::BLOCK_ORIGINAL_SIZE, size / Board::BLOCK_ORIGINAL_SIZE,
                            1};
    }
    if (Node* glow = pointer->Find("GlowB")) {
        glow->localPosition = partner;
        glow->localScale = {size / Board::BLOCK_ORIGINAL_SIZE, size / Board::BLOCK_ORIGINAL_SIZE,
                            1};
    }
    if (Node* hand = pointer->Find("Hand")) {
        // Below and to the right of the cell, the fingertip on it.
        hand->localPosition = {at.x + size * 0.45f + bob * 0.5f, at.y - size * 0.55f - bob, 0};
    }
}

}  // namespace velmora
