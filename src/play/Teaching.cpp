#include "play/Teaching.h"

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

struct StageKinds {
    bool walls = false;
    bool stones = false;
    bool numbers = false;
    bool questions = false;
    std::size_t cellsToRemove = 0;
};

StageKinds KindsOf(const Stage& stage) {
    StageKinds kinds;
    kinds.walls = stage.WallTop || stage.WallLeft || stage.WallBottom || stage.WallRight;
    for (const auto& column : stage.MapConverted) {
        for (const std::int32_t value : column) {
            kinds.stones |= IsObstacleValue(value);
            kinds.numbers |= IsNumberValue(value);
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
    if (relaxed && !seen.Has(relaxedLesson.name)) {
        return relaxedLesson;
    }
    const StageKinds kinds = KindsOf(stage);
    const Lesson lessons[] = {
        {"walls", "card_walls_title", "card_walls", "board_wall"},
        {"stones", "card_stones_title", "card_stones", "ingame_block_disable01"},
        {"numbers", "card_numbers_title", "card_numbers", "block_icon_n_01"},
        {"questions", "card_questions_title", "card_questions", "block_icon_question"},
        {"big_board", "card_big_title", "card_big", "ui_btn_stages"},
    };
    const bool brings[] = {kinds.walls, kinds.stones, kinds.numbers, kinds.questions,
                           kinds.cellsToRemove >= kBigBoardCells};
    for (std::size_t i = 0; i < std::size(lessons); ++i) {
        if (brings[i] && !seen.Has(lessons[i].name)) {
            return lessons[i];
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
    if (!openLesson_.empty()) {
        seen_.Mark(openLesson_);
        openLesson_.clear();
    }
}

void Teaching::BeginPlay(std::int32_t world, std::int32_t stage) {
    StopRule();
    if (world != 1 || stage != 1 || seen_.Has(kRuleLesson) || !board) {
        return;
    }
    teachingRule_ = true;
    cellsAtStart_ = board->clearPossibleBlocks.size();
    if (message) {
        message->Show("teach_rule", 0);
    }
}

void Teaching::StopRule() {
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
    if (board->clearPossibleBlocks.size() < cellsAtStart_) {
        seen_.Mark(kRuleLesson);
        StopRule();
        return;
    }
    // Out of sight while the cells are face down or turning, or a popup is over the board.
    const bool popupOpen = host && host->PopupOpen();
    const PairBlock* pair =
        board->removablePairBlocks.empty() ? nullptr : &board->removablePairBlocks.front();
    const bool faceUp =
        pair && pair->aBlock && pair->aBlock->IsFront() && pair->bBlock && pair->bBlock->IsFront();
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
    const double t = Engine::Current().clock().time() / kHandBobSeconds;
    const float bob = kHandBob * static_cast<float>(0.5 + 0.5 * std::sin(t * M_PI));
    if (Node* glow = pointer->Find("GlowA")) {
        glow->localPosition = at;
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
