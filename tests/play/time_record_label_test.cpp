/*
 * Checks how times are written and how the label shows a record and counts up to a result.
 * Formatting is tested as a plain function, and the label tests build a small node tree and step
 * it frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/ui/Graphic.h"
#include "play/TimeRecordLabel.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// Rounding comes first, then the part below a second is dropped: 59.9996 becomes 60000 ms and
// shows 01:00, while 59.4 stays 59400 ms and shows 00:59. Above 5999000 ms the text gets a plus,
// so 5999.4 has one and 5999.0004 does not.
TEST(TimeTextTest, FormatsMinutesAndSecondsAfterRoundingToTheMillisecond) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},
        {75, "01:15"},
        {59.9996, "01:00"},
        {59.4, "00:59"},
        {5999, "99:59"},
        {5999.0004, "99:59"},
        {5999.4, "99:59+"},
        {6000, "99:59+"},
        {3599.9999, "60:00"},
        // Times whose milliseconds no whole number holds.
        {1e16, "99:59+"},
        {1e308, "99:59+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeRecordLabel::FormatTime(c.seconds), c.text) << c.seconds;
    }
}

class TimeRecordLabelTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Node* root = engine->root().CreateChild("Label");
        label = root->AddComponent<TimeRecordLabel>();
        best = root->CreateChild("Best")->AddComponent<Text>();
        current = root->CreateChild("Current")->AddComponent<Text>();
        marker = root->CreateChild("New");
        label->bestText = best;
        label->currentText = current;
        label->bestNew = marker;
    }
    TimeRecordLabel* label = nullptr;
    Text* best = nullptr;
    Text* current = nullptr;
    Node* marker = nullptr;
};

TEST_F(TimeRecordLabelTest, BestTimeAndTheNewMarker) {
    label->SetBest(-1, false);
    EXPECT_EQ(best->text, "--:--");
    EXPECT_TRUE(marker->activeSelf()) << "no record leaves the marker as it was";
    label->SetBest(0, false);
    EXPECT_EQ(best->text, "00:00");
    EXPECT_FALSE(marker->activeSelf());
    label->SetBest(-1, true);
    EXPECT_FALSE(marker->activeSelf());
    label->SetBest(42, true);
    EXPECT_EQ(best->text, "00:42");
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(TimeRecordLabelTest, CountsUpOverHalfASecondAndStopsBelowTheOverflowText) {
    Frames(1);
    // The target is capped at 5999 and reached in 30 steps. Step 1 gives 199 whole seconds, or
    // 03:19, step 29 gives 5799, or 96:39, and step 30 gives 99:59.
    label->SetCurrent(7200, true);
    EXPECT_EQ(current->text, "03:19") << "the first step is shown at once: 5999 / 30 seconds";
    Frames(28);
    EXPECT_NE(current->text, "99:59");
    Frames(1);
    EXPECT_EQ(current->text, "99:59");
    Frames(5);
    EXPECT_EQ(current->text, "99:59");
}

TEST_F(TimeRecordLabelTest, AHiddenLabelDoesNotCount) {
    current->text = "12:34";
    label->node()->SetActive(false);
    label->SetCurrent(30, true);
    // Forty frames would be enough for the whole count, so the untouched text shows that it never
    // started.
    Frames(40);
    EXPECT_EQ(current->text, "12:34");
}

}  // namespace
}  // namespace velmora
