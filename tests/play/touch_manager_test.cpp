/*
 * Feeds presses, releases and mouse events to a touch reader and checks which of them it reports,
 * and in what order. The fixture puts the reader on a child of the engine root, appends each
 * callback to one list and answers the engine's "is this pointer over the interface" question from
 * a set that the tests fill. Each test injects input, runs frames and only then compares the list.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "play/TouchManager.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

struct Report {
    Vec3 position;
    TouchPhase phase;
    int finger;
};

class TouchManagerTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        reader = engine->root().CreateChild("Touch")->AddComponent<TouchManager>();
        reader->onTouch.Add([this](Vec3 p, TouchPhase phase, int finger) {
            reports.push_back({p, phase, finger});
        });
        engine->input().SetPointerOverUITest(
            [this](int pointer) { return overUI.count(pointer) > 0; });
    }
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> phases;
        for (const Report& r : reports) {
            phases.push_back(r.phase);
        }
        return phases;
    }
    TouchManager* reader = nullptr;
    std::vector<Report> reports;
    // Pointer numbers that count as over the interface. The mouse test puts in -1, which is no
    // finger's number.
    std::set<int> overUI;
};

TEST_F(TouchManagerTest, ReportsPressAndReleaseButNotAHeldOrMovedFinger) {
    Press({100, 200}, 3);
    // Five frames with the finger down must add nothing; the release then comes from another
    // place, so its own position is reported.
    Frames(5);
    Release({110, 205}, 3);
    Frames(1);
    ASSERT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(reports[0].position, (Vec3{100, 200, 0}));
    EXPECT_EQ(reports[1].position, (Vec3{110, 205, 0}));
    EXPECT_EQ(reports[1].finger, 3);
}

TEST_F(TouchManagerTest, ReportsNothingWhileOffNotEvenAReleaseOfAnEarlierPress) {
    Press({100, 200});
    Frames(1);
    reader->SetDisable();
    Release({100, 200});
    Frames(1);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_FALSE(reader->Enabled());
}

TEST_F(TouchManagerTest, ATouchOverTheInterfaceHidesItAndEveryLaterTouchOfTheFrame) {
    overUI.insert(0);
    Press({10, 10}, 0);
    Press({300, 300}, 1);
    Frames(1);
    EXPECT_TRUE(reports.empty());
    // Fingers 0 and 1 are still held. Finger 0 no longer blocks, but 1 now does, and it comes
    // before the new finger 2.
    overUI.clear();
    overUI.insert(1);
    Press({20, 20}, 2);
    Frames(1);
    EXPECT_TRUE(reports.empty()) << "the earlier touches are still down; 1 is over the interface";
}

TEST_F(TouchManagerTest, MouseOnlyWithoutTouchesAndOnlyTheFirstButtonEvent) {
    platform->InjectEvent({InputEvent::Type::MousePress, {50, 60}, 0});
    // Both buttons go down in the same frame, yet one report is expected.
    platform->InjectEvent({InputEvent::Type::MousePress, {50, 60}, 1});
    Frames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].finger, 0);
    EXPECT_EQ(reports[0].phase, TouchPhase::Began);

    reports.clear();
    Press({5, 5}, 7);
    platform->InjectEvent({InputEvent::Type::MouseRelease, {50, 60}, 0});
    Frames(1);
    ASSERT_EQ(reports.size(), 1u) << "with a touch down the mouse is not read";
    EXPECT_EQ(reports[0].finger, 7);

    reports.clear();
    Release({5, 5}, 7);
    Frames(1);
    platform->InjectEvent({InputEvent::Type::MouseRelease, {70, 80}, 1});
    overUI.insert(-1);
    Frames(1);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended}))
        << "the finger's release only";
}

}  // namespace
}  // namespace velmora
