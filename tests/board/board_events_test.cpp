/*
 * Pins down the waiting line of board events: what is raised stays there until Drain, which tells
 * it once, in the order raised and with the frame it was raised in. The tests raise events
 * directly on the board's event object, drain it and compare what the Heard listener wrote down.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "board/BoardFixture.h"

namespace velmora::testing {
namespace {

// The names of the events a listener heard, in order.
class Heard {
  public:
    explicit Heard(Board& board)
        : listening_(board.events.Subscribe([this](const BoardEvent& event) {
              names.push_back(std::visit(Name{}, event.value));
              frames.push_back(event.frame);
          })) {}

    std::vector<std::string> names;
    std::vector<std::uint64_t> frames;

  private:
    // The exact overloads win over the template, which catches the other kinds of event so that
    // the visit covers the whole variant.
    struct Name {
        std::string operator()(const board_event::Stuck&) const { return "stuck"; }
        std::string operator()(const board_event::Touch&) const { return "touch"; }
        std::string operator()(const board_event::Cleared&) const { return "cleared"; }
        template <class Other>
        std::string operator()(const Other&) const {
            return "other";
        }
    };
    // Stands after the two lists, so they exist before the listener can be called and outlast it.
    Subscription listening_;
};

using BoardEventsTest = BoardFixture;

TEST_F(BoardEventsTest, WaitUntilDrainedAndAreToldOnceInTheOrderRaisedWithTheirFrame) {
    BuildValues({{1, 1}});
    Heard heard(*board);
    const std::uint64_t first = engine->clock().frameCount();
    board->events.Touch(*board, {1, 2, 0}, TouchPhase::Began, 0, true);
    // Moves the clock on, so that the touch carries an older frame than the two events raised next
    // and than the drain itself.
    Frames(2);
    board->events.Stuck(*board);
    board->events.Cleared(*board);
    EXPECT_TRUE(heard.names.empty());
    EXPECT_EQ(board->events.waiting(), 3u);

    board->events.Drain();
    // The second drain finds nothing waiting and must not repeat an event.
    board->events.Drain();

    EXPECT_EQ(heard.names, (std::vector<std::string>{"touch", "stuck", "cleared"}));
    EXPECT_EQ(heard.frames, (std::vector<std::uint64_t>{first, first + 2, first + 2}));
    EXPECT_EQ(board->events.waiting(), 0u);
}

TEST_F(BoardEventsTest, NothingIsKeptWhileNobodyListens) {
    BuildValues({{1, 1}});
    // With no listener the event is dropped at once, so one who subscribes later can't be told of
    // it.
    board->events.Stuck(*board);
    EXPECT_EQ(board->events.waiting(), 0u);

    Heard heard(*board);
    board->events.Drain();
    EXPECT_TRUE(heard.names.empty()) << "a listener hears only what came after it";
}

// A listener that acts on the board while being told (a drain of its own, a new event) neither
// hears an event twice nor changes the order of the rest.
TEST_F(BoardEventsTest, WhatAListenerRaisesWaitsForTheNextDrain) {
    BuildValues({{1, 1}});
    Heard heard(*board);
    Subscription reacting = board->events.Subscribe([this](const BoardEvent& event) {
        if (std::holds_alternative<board_event::Stuck>(event.value)) {
            // The touch is still waiting at this point. The inner drain must not tell it ahead of
            // its turn or a second time.
            board->events.Drain();
            // Raised in the middle of a drain, so it is held back until the next one.
            board->events.Cleared(*board);
        }
    });
    board->events.Stuck(*board);
    board->events.Touch(*board, {1, 2, 0}, TouchPhase::Ended, 0, true);

    board->events.Drain();
    EXPECT_EQ(heard.names, (std::vector<std::string>{"stuck", "touch"}));
    board->events.Drain();
    EXPECT_EQ(heard.names, (std::vector<std::string>{"stuck", "touch", "cleared"}));
}

}  // namespace
}  // namespace velmora::testing
