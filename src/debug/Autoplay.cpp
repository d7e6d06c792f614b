/*
 * Plays the game by itself through simulated touches. BeforeInput lifts earlier taps, sits out the
 * current pause and then tries the start button, an open lesson card and the popup that leads
 * onward, in that order; if none of them claims the frame, PlayStage makes a move on the board.
 * Wait sets the pause after an action, while the "seen at" times, -1 for not in view, hold a press
 * back until the thing has been shown long enough. A pair takes two rounds, with pendingSecond_
 * carrying its second cell to the next.
 */
#include "debug/Autoplay.h"

#include <vector>

#include "board/Board.h"
#include "cells/Block.h"
#include "intro/IntroManager.h"
#include "platform/core/Drawable.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "play/Teaching.h"
#include "play/TouchManager.h"
#include "popups/GameEnding.h"
#include "popups/PopupManager.h"
#include "popups/StageClear.h"

namespace velmora {
namespace {

constexpr int kFinger = 0;
// The start button counts as shown once it has faded in all but invisibly.
constexpr float kShownAlpha = 0.99f;

Vec2 CentreOf(const Node* node) {
    Rect r = UIScreenRect(node);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The cell may have been destroyed since the Ref was taken, so that is checked before the board's
// rule reads it.
bool IsTappable(const Ref<Block>& cell) {
    return IsAlive(cell.get()) && Board::IsAvailableTouchBlock(cell.get());
}

}  // namespace

void Autoplay::BeforeInput(Engine& engine) {
    // Done ahead of the pause check, or a finger put down earlier would stay down for the whole
    // pause.
    taps_.LiftEarlierTaps(engine.platform());
    // Unscaled time keeps the pauses their length even when the game's own clock is slowed or
    // stopped.
    const double now = engine.clock().unscaledTime();
    if (now < nextActionAt_) {
        return;
    }
    FindTheGame(engine);
    // True means a step claims the frame, even if it is only waiting; the steps after it are then
    // not tried.
    if (PressStartButton(engine, now) || PressLessonCard(engine, now) ||
        PressNextStage(engine, now)) {
        return;
    }
    if (game_) {
        PlayStage(engine, *game_);
    }
}

// Looked for in the scene as a player sees it, and again only once one has gone.
void Autoplay::FindTheGame(Engine& engine) {
    if (!game_) {
        game_ = engine.root().GetComponentInChildren<GameManager>();
    }
    if (!popups_) {
        popups_ = engine.root().GetComponentInChildren<PopupManager>();
    }
}

bool Autoplay::PressStartButton(Engine& engine, double now) {
    if (introDone_) {
        return false;
    }
    if (!intro_) {
        intro_ = engine.root().GetComponentInChildren<IntroManager>();
    }
    // This settles the matter for good: introDone_ is not cleared again, so later frames skip the
    // search for the intro.
    if (!intro_ || !intro_->isActiveStartButton) {
        introDone_ = true;
        return false;
    }
    Node* button = intro_->startButton.get();
    if (!button || !button->activeInHierarchy() || GroupAlpha(button) < kShownAlpha) {
        // A button that goes out of view has its wait counted afresh when it returns.
        startButtonSeenAt_ = -1;
        return false;
    }
    if (startButtonSeenAt_ < 0) {
        startButtonSeenAt_ = now;
    }
    if (now - startButtonSeenAt_ >= kStartButtonWait) {
        Node* face = button->Find("Face");
        // startButtonSeenAt_ stays as it is, so if the button is still there after the pause, it
        // is tapped again at once.
        TapButton(engine, face ? face : button);
        Wait(now);
    }
    return true;
}

// A lesson's card holds the stage back until it is closed; it is read at a human pace.
bool Autoplay::PressLessonCard(Engine& engine, double now) {
    Teaching* teaching = game_ ? game_->teaching.get() : nullptr;
    if (!teaching || !teaching->CardOpen()) {
        cardSeenAt_ = -1;
        return false;
    }
    if (cardSeenAt_ < 0) {
        cardSeenAt_ = now;
    }
    if (now - cardSeenAt_ >= kLessonCardWait) {
        TapButton(engine, teaching->card->Find("Panel/Ok"));
        Wait(now);
    }
    return true;
}

bool Autoplay::PressNextStage(Engine& engine, double now) {
    BasePopup* popup = popups_ ? popups_->CurrentPopup() : nullptr;
    const bool onTheWay = dynamic_cast<StageClear*>(popup) || dynamic_cast<GameEnding*>(popup);
    // Both casts give null for no popup, so IsBusy is asked only of a real one. Under a popup of
    // another kind nothing is pressed, and PlayStage holds back too.
    if (!onTheWay || popup->IsBusy()) {
        popupSeenAt_ = -1;
        return false;
    }
    if (popupSeenAt_ < 0) {
        popupSeenAt_ = now;
    }
    if (now - popupSeenAt_ >= kClearPopupWait) {
        if (Node* button = ButtonOnwards(*popup)) {
            TapButton(engine, button);
        }
        // The pause is set even when no button was found, so the search is repeated at the same
        // pace as the taps.
        Wait(now);
    }
    return true;
}

// The ending goes on to its stage's clear popup. After the very last stage there is no next
// one: playing on means playing it again.
Node* Autoplay::ButtonOnwards(const BasePopup& popup) {
    if (dynamic_cast<const GameEnding*>(&popup)) {
        return popup.node()->Find("Root/Continue");
    }
    Node* next = popup.node()->Find("Root/NextStage");
    const auto* button = next ? next->GetComponent<Button>() : nullptr;
    if (button && button->interactable) {
        return next;
    }
    return popup.node()->Find("Root/Replay");
}

void Autoplay::PlayStage(Engine& engine, GameManager& manager) {
    Board* board = manager.CurrentBoard();
    const bool playing = manager.currentBoardStatus == BoardStatus::Playing && board &&
                         board->AvailableTouch() && manager.touchManager &&
                         manager.touchManager->Enabled() && popups_ && !popups_->CurrentPopup();
    if (!playing) {
        // The second half of a pair begun before the interruption is dropped, and play resumes
        // with a fresh pair.
        pendingSecond_ = nullptr;
        return;
    }
    const double now = engine.clock().unscaledTime();
    // The order matters: with a first cell already tapped, its partner has to come next, before a
    // hint or another pair is considered. The first tap made ends the chain.
    if (TapSecondCell(engine) || TapHintPair(engine, *board) || TapRemovablePair(engine, *board)) {
        hintShowedNothing_ = false;
        Wait(now);
        return;
    }
    // Still no pair after a hint means the board has none to show, and only a shuffle brings one;
    // asking again would spend the stage's hints for nothing.
    const bool askForHint =
        manager.hintUsedFree < GameManager::HINTS_PER_STAGE && !hintShowedNothing_;
    // The shuffle button has no pointer of its own here; it is found by name beside the hint
    // button.
    Node* bar = manager.hintButton ? manager.hintButton->parent() : nullptr;
    Node* button = askForHint ? manager.hintButton.get() : (bar ? bar->Find("Shuffle") : nullptr);
    if (button) {
        TapButton(engine, button);
    }
    // With no pair in sight the first round asks for a hint and sets this. If the next round still
    // finds none, it presses shuffle and clears it, so a hint may be asked for again. Once the
    // stage's hints are used up, each such round shuffles.
    hintShowedNothing_ = askForHint;
    Wait(now);
}

bool Autoplay::TapSecondCell(Engine& engine) {
    Ref<Block> second = pendingSecond_;
    // Cleared before the check, so a cell that has gone or can't be touched is given up after one
    // try and a new pair is chosen.
    pendingSecond_ = nullptr;
    if (!IsTappable(second)) {
        return false;
    }
    Tap(engine, {second->screenPosition.x, second->screenPosition.y});
    return true;
}

// A hint pair goes with one touch on either of its cells.
bool Autoplay::TapHintPair(Engine& engine, const Board& board) {
    if (!board.hintPairBlock) {
        return false;
    }
    for (const Ref<Block>& cell : {board.hintPairBlock->aBlock, board.hintPairBlock->bBlock}) {
        if (IsTappable(cell)) {
            Tap(engine, {cell->screenPosition.x, cell->screenPosition.y});
            return true;
        }
    }
    return false;
}

bool Autoplay::TapRemovablePair(Engine& engine, const Board& board) {
    // These point into the board's own list and serve only within this call; what must last until
    // the next round is kept as a Ref in pendingSecond_.
    std::vector<const PairBlock*> pairs;
    for (const PairBlock& pair : board.removablePairBlocks) {
        if (IsTappable(pair.aBlock) && IsTappable(pair.bBlock)) {
            pairs.push_back(&pair);
        }
    }
    if (pairs.empty()) {
        return false;
    }
    // Range leaves out its upper bound, so the size itself is never drawn as an index.
    const PairBlock& pair =
        *pairs[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pairs.size())))];
    Tap(engine, {pair.aBlock->screenPosition.x, pair.aBlock->screenPosition.y});
    pendingSecond_ = pair.bBlock;
    return true;
}

void Autoplay::TapButton(Engine& engine, const Node* button) {
    Tap(engine, CentreOf(button));
}

void Autoplay::Tap(Engine& engine, Vec2 screen) {
    taps_.Tap(engine.platform(), screen, kFinger);
}

void Autoplay::Wait(double now) {
    const int shortest = static_cast<int>(kShortestPause * 1000);
    const int longest = static_cast<int>(kLongestPause * 1000);
    // Drawn in whole milliseconds, where 350 would mean 0.35 seconds. The + 1 lets the longest
    // pause come up as well, since the upper bound is left out.
    nextActionAt_ = now + random_.Range(shortest, longest + 1) / 1000.0;
}

}  // namespace velmora
