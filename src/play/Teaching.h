#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "progress/SeenLessons.h"

namespace velmora {

class Block;
class Board;
class HudMessage;
class Image;
class LocalizedText;
class Node;
class PlayHost;
struct Stage;

// Teaches the game as it goes: on the first stage a hand points at a pair that can be removed
// and one line says the rule, until the player's first match; before the first stage with a new
// kind of tile or board, a card says what it does. Each lesson shows once.
class Teaching : public Behaviour {
  public:
    static constexpr const char* kRuleLesson = "rule";
    static constexpr const char* kDailyLesson = "daily";
    // A board with at least this many cells to remove counts as a big one.
    static constexpr std::size_t kBigBoardCells = 90;
    static constexpr float kHandBob = 10.0f;
    static constexpr double kHandBobSeconds = 0.6;

    // A card's lesson: its name in the seen lessons, its texts and its picture.
    struct Lesson {
        std::string name;
        std::string titleTerm;
        std::string textTerm;
        std::string sprite;
    };
    // The first lesson the stage brings that the player has not seen, if any. Relaxed play's own
    // card comes first, the first time a stage is played relaxed: the player has just chosen it.
    static std::optional<Lesson> NewLessonOf(const Stage& stage, const SeenLessons& seen,
                                             bool relaxed = false);

    Ref<Board> board;
    // Tells whether a popup is over the board.
    Ref<PlayHost> host;
    Ref<HudMessage> message;
    // Under the board: the hand and the glow on both cells of the pair.
    Ref<Node> pointer;
    Ref<Node> card;
    Ref<LocalizedText> cardTitle;
    Ref<LocalizedText> cardText;
    Ref<Image> cardPicture;

    void Awake() override;
    void Update() override;

    // Before a stage starts: opens the card of a lesson it brings; true when one opened.
    bool ShowCardFor(const Stage& stage, bool relaxed = false);
    // The first time the daily board is opened: what it is; true when the card opened.
    bool ShowDailyCard();
    bool CardOpen() const;
    void CloseCard();
    // When play has begun: the first stage gets the rule.
    void BeginPlay(std::int32_t world, std::int32_t stage);
    bool TeachingRule() const { return teachingRule_; }
    const SeenLessons& seen() const { return seen_; }

  private:
    bool OpenCard(const Lesson& lesson);
    void StopRule();
    void PointAt(const Block* a, const Block* b);

    SeenLessons seen_;
    std::string openLesson_;
    bool teachingRule_ = false;
    std::size_t cellsAtStart_ = 0;
};

}  // namespace velmora
