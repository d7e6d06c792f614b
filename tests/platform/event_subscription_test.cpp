/*
 * Checks that a listener stays on an event for exactly as long as its Subscription handle holds
 * it. Leaving scope, Reset and assigning over a handle each remove the listener, while moving the
 * handle passes it on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"

namespace velmora::testing {
namespace {

TEST(EventSubscriptionTest, AListenerIsToldForAsLongAsItsHandleLives) {
    Event<int> event;
    std::vector<int> first;
    std::vector<int> second;
    Subscription keep = event.Subscribe([&](int value) { second.push_back(value); });
    {
        Subscription scoped = event.Subscribe([&](int value) { first.push_back(value); });
        event.Invoke(1);
    }
    event.Invoke(2);

    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.size(), 1u);
}

TEST(EventSubscriptionTest, MovingAHandleKeepsTheListenerAndReplacingOneRemovesTheOld) {
    Event<> event;
    int told = 0;
    int replaced = 0;
    Subscription held = event.Subscribe([&] { ++replaced; });
    // Assigning drops the handle's first listener before any Invoke, so `replaced` stays 0.
    held = event.Subscribe([&] { ++told; });
    Subscription moved = std::move(held);
    event.Invoke();
    // The moved-from handle is looked at on purpose: it must hold nothing any more.
    EXPECT_FALSE(held);  // NOLINT(bugprone-use-after-move)

    moved.Reset();
    event.Invoke();

    EXPECT_EQ(told, 1);
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(event.empty());
}

TEST(EventSubscriptionTest, AHandleMayOutliveItsEventAndACopiedEventHasNoListeners) {
    Subscription orphan;
    int told = 0;
    {
        auto event = std::make_unique<Event<>>();
        orphan = event->Subscribe([&] { ++told; });
        // The copy starts with no listeners, so invoking it tells nobody; the subscription stays
        // with the original.
        const Event<> copy = *event;
        copy.Invoke();
        EXPECT_EQ(told, 0);
        event->Invoke();
    }
    // The event was destroyed at the end of the block, so Reset must cope with an event that no
    // longer exists.
    orphan.Reset();
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace velmora::testing
