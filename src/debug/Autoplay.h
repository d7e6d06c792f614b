#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/TapFeeder.h"

namespace velmora {

class BasePopup;
class Block;
class Board;
class GameManager;
class IntroManager;
class Node;
class PopupManager;

// A small player inside the game for --autoplay: it presses the intro's start button, removes
// pairs while a stage is played, asks for a hint or shuffles when it sees no pair, and goes on
// to the next stage from the stage clear popup, past the ending (after the last stage, it plays
// that one again). It taps through the platform's input, the path a finger takes, at a human
// pace.
class Autoplay : public EngineModule {
  public:
    static constexpr double kShortestPause = 0.35;
    static constexpr double kLongestPause = 0.6;
    // Lets the popup's opening and its tag and medal reveals play before moving on.
    static constexpr double kClearPopupWait = 2.2;
    static constexpr double kStartButtonWait = 0.5;
    static constexpr double kLessonCardWait = 1.5;

    void BeforeInput(Engine& engine) override;

  private:
    void FindTheGame(Engine& engine);
    bool PressStartButton(Engine& engine, double now);
    bool PressLessonCard(Engine& engine, double now);
    bool PressNextStage(Engine& engine, double now);
    static Node* ButtonOnwards(const BasePopup& popup);
    void PlayStage(Engine& engine, GameManager& manager);
    bool TapSecondCell(Engine& engine);
    bool TapHintPair(Engine& engine, const Board& board);
    bool TapRemovablePair(Engine& engine, const Board& board);
    void TapButton(Engine& engine, const Node* button);
    void Tap(Engine& engine, Vec2 screen);
    void Wait(double now);

    Random random_;
    // The last tap asked for a hint; if no pair shows now, the board has none.
    bool hintShowedNothing_ = false;
    double nextActionAt_ = 0;
    double popupSeenAt_ = -1;
    double startButtonSeenAt_ = -1;
    double cardSeenAt_ = -1;
    TapFeeder taps_;
    // The second cell of the pair whose first cell was tapped last.
    Ref<Block> pendingSecond_;
    Ref<IntroManager> intro_;
    Ref<GameManager> game_;
    Ref<PopupManager> popups_;
    bool introDone_ = false;
};

}  // namespace velmora
