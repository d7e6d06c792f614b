/*
 * Draws connection lines between cells of a real board and steps the frame clock to check their
 * points, their moving highlight and their end. Draw turns a list of grid positions into a
 * DrawLine call on the holder and clears the shared completions counter, which tells the tests
 * whether the line has finished. Points are compared in the floor's local coordinates, the space
 * Local returns. The later tests leave the board aside to look at the line template itself, and
 * then at the holder's fixed set of displays, which is cleared by a timer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "board/TouchFixture.h"

namespace velmora::testing {
namespace {

// Allows 1e-3 a component because interpolated points pick up float error; corners the line has
// reached are compared exactly instead.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

class LineTest : public TouchFixture {
  protected:
    void SetUp() override {
        SetUpScreen(kDesignScreen);
        // Lines start inside a frame in the game, with that frame's time on the clock.
        Frames(1);
    }

    // Draws the path start, turns..., end of cells given by their grid positions.
    ConnectedLine* Draw(std::vector<std::pair<int, int>> path) {
        std::deque<Ref<Block>> turns;
        // The path must hold at least one cell. For {2,2}, {2,6}, {7,6}, {7,4} the turns are the
        // middle two; a path of two cells gives none.
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            turns.emplace_back(At(path[i].first, path[i].second));
        }
        // Cleared before the call, since neighbours run the completion inside DrawLine and a later
        // reset would wipe out that count.
        completions = 0;
        holder->DrawLine(At(path.front().first, path.front().second),
                         At(path.back().first, path.back().second), turns,
                         board->floor->localPosition, [this] { ++completions; });
        // An earlier line may still be on screen when a test draws twice, so the newest one, at
        // the back, is returned.
        return Lines().empty() ? nullptr : Lines().back();
    }
    Vec3 Local(int column, int row) const { return At(column, row)->node()->localPosition; }

    int completions = 0;
};

// Twelve columns and rows give the smallest cells, 57 design units wide.
const std::vector<std::vector<int>> kOpenField(12, std::vector<int>(12, 0));

TEST_F(LineTest, NeighboursGetNoLineAndTheCompletionRunsAtOnce) {
    BuildValues(kOpenField);
    // One neighbour lies along the row and one along the column, so both directions of adjacency
    // are covered.
    for (auto [column, row] : {std::pair{1, 0}, std::pair{0, 1}}) {
        EXPECT_EQ(Draw({{0, 0}, {column, row}}), nullptr);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(LineTest, AStraightLineRunsFromEdgeToEdge) {
    BuildValues(kOpenField);
    const float size = board->ScaledBlockSize();
    ConnectedLine* line = Draw({{0, 3}, {2, 3}});
    ASSERT_NE(line, nullptr);
    // The line leaves the first cell at its right edge and meets the last at its left edge, half a
    // cell in from each centre.
    const Vec3 half{size * 0.5f, 0, 0};
    EXPECT_EQ(MainLine(line)->points, (std::vector<Vec3>{Local(0, 3) + half, Local(2, 3) - half}));

    line = Draw({{4, 5}, {4, 3}});
    ASSERT_NE(line, nullptr);
    const Vec3 up{0, size * 0.5f, 0};
    EXPECT_EQ(MainLine(line)->points, (std::vector<Vec3>{Local(4, 5) + up, Local(4, 3) - up}))
        << "row 3 lies above row 5";
    // No frame has passed since the drawing, so a line that is really drawn has not completed yet.
    EXPECT_EQ(completions, 0);
}

TEST_F(LineTest, ALineOutsideAnyBoardTakesTheUnscaledCellSize) {
    Block* a = MakeCell(1);
    Block* b = MakeCell(1);
    b->node()->localPosition = {Board::BLOCK_ORIGINAL_SIZE + 21, 0, 0};
    int done = 0;
    ConnectedLine::CreateLine(&engine->root(), a, b, {}, {}, [&done] { ++done; });
    EXPECT_EQ(done, 0) << "81 units apart is more than one unscaled cell and 20";
    // Exactly 60 + 20 = 80 units still counts as neighbouring, so the limit is inclusive. The
    // count of 1 comes from this call alone, as no frame has run to finish the first line.
    b->node()->localPosition.x = Board::BLOCK_ORIGINAL_SIZE + 20;
    ConnectedLine::CreateLine(&engine->root(), a, b, {}, {}, [&done] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(LineTest, ATwoTurnLineTrimsBothEndsAlongTheirOwnLegs) {
    BuildValues(kOpenField);
    const float h = board->ScaledBlockSize() * 0.5f;
    ConnectedLine* line = Draw({{2, 2}, {2, 6}, {7, 6}, {7, 4}});
    ASSERT_NE(line, nullptr);
    // The first leg runs down from row 2 and the last runs up into row 4, so both ends are trimmed
    // on their lower side. The two corners stay at the cell centres.
    EXPECT_EQ(MainLine(line)->points,
              (std::vector<Vec3>{Local(2, 2) - Vec3{0, h, 0}, Local(2, 6), Local(7, 6),
                                 Local(7, 4) - Vec3{0, h, 0}}));
    // The line's node stands where the floor does, which is what lets its points be given in the
    // floor's coordinates.
    EXPECT_EQ(line->node()->localPosition, board->floor->localPosition);
    EXPECT_EQ(line->node()->parent(), holder->node());
}

TEST_F(LineTest, TheHighlightRunsAlongThePathThenShrinksTowardTheEnd) {
    BuildValues(kOpenField);
    ConnectedLine* line = Draw({{0, 0}, {0, 4}, {4, 4}, {4, 8}});
    ASSERT_NE(line, nullptr);
    LineRenderer* highlight = Highlight(line);
    const std::vector<Vec3> path = MainLine(line)->points;
    EXPECT_TRUE(highlight->node()->activeSelf());
    // Position 0 is the tail and the last position is the tip; each corner the tip passes is kept
    // as a point between them.
    ASSERT_EQ(highlight->positionCount(), 2);
    EXPECT_EQ(highlight->GetPosition(1), path[0]) << "the tip starts at the start";

    // 60 frames a second: a third of a segment per frame.
    Frames(1);
    ExpectNear(highlight->GetPosition(1), Vec3::Lerp(path[0], path[1], 1.0f / 3));
    // Three frames of 1/60 s make the 1/20 s of a segment, so the first corner is now fixed and a
    // new tip has been added.
    Frames(2);
    ASSERT_EQ(highlight->positionCount(), 3);
    EXPECT_EQ(highlight->GetPosition(1), path[1]);
    Frames(3);
    ASSERT_EQ(highlight->positionCount(), 4);
    EXPECT_EQ(highlight->GetPosition(2), path[2]);
    // Frame 9 finishes the third segment and already takes the first step of the retraction: 21/60
    // = 0.35 of the first leg.
    Frames(3);
    ExpectNear(highlight->GetPosition(0),
               Vec3::MoveTowards(path[0], path[1], 0.35f * Vec3::Distance(path[0], path[1])));
    // Steps of 0.35 need three frames to cover a leg, so the first leg's point is dropped at frame
    // 12.
    Frames(3);
    ASSERT_EQ(highlight->positionCount(), 3) << "the first leg is gone";
    EXPECT_EQ(highlight->GetPosition(1), path[2]);
    EXPECT_EQ(highlight->GetPosition(2), path[3]);
    EXPECT_EQ(completions, 0);
    // The two legs left take three frames each, which ends the line at frame 18: nine frames out
    // and nine back.
    Frames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Lines().empty());
    Frames(1);
    EXPECT_TRUE(holder->node()->GetComponentsInChildren<ConnectedLine>().empty())
        << "the line object is gone";
}

// Whatever its length, a segment is drawn in 1/20 s and retracted in 1/21 s: at 640 frames a
// second that is 32 and 31 frames (30 would leave 1/64 of it).
TEST_F(LineTest, EachSegmentTakesItsShareOfTimeFrameByFrame) {
    BuildValues(kOpenField);
    platform->SetFrameDelta(1.0 / 640);
    // Puts the new frame time on the clock before a line starts; otherwise the first line would
    // begin in a frame of the old length.
    Frames(1);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> path;
    };
    const Case cases[] = {
        {"one short segment", {{0, 0}, {2, 0}}},
        {"one long segment", {{0, 0}, {11, 0}}},
        {"three segments", {{0, 0}, {0, 9}, {5, 9}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectedLine* line = Draw(c.path);
        ASSERT_NE(line, nullptr);
        LineRenderer* highlight = Highlight(line);
        const Vec3 start = MainLine(line)->points[0];
        std::vector<int> segmentBegins;
        std::vector<int> segmentsRetracted;
        int retractBegins = 0;
        int count = highlight->positionCount();
        // The longest case ends at frame 189, so the bound of 1000 only stops a line that fails to
        // complete.
        for (int frame = 1; frame < 1000 && completions == 0; ++frame) {
            Frames(1);
            // Once the line has completed its highlight is no longer read. Counting it as 0 makes
            // the end of the last segment show up as one more drop.
            const int now = completions ? 0 : highlight->positionCount();
            if (now > count) {
                segmentBegins.push_back(frame);
            } else if (now < count) {
                segmentsRetracted.push_back(frame);
            }
            // The tail leaving the start marks the first step of the retraction; the check on now
            // keeps a finished highlight from being read here too.
            if (retractBegins == 0 && now > 0 && highlight->GetPosition(0) != start) {
                retractBegins = frame;
            }
            count = now;
        }
        const int segments = static_cast<int>(c.path.size()) - 1;
        std::vector<int> expectedBegins;
        std::vector<int> expectedRetracted;
        for (int s = 1; s <= segments; ++s) {
            // The first segment begins with the drawing itself and adds no point later, so three
            // segments give growth at frames 32 and 64 only.
            if (s < segments) {
                expectedBegins.push_back(32 * s);
            }
            // 31 steps of 21/640 come to 651/640, just over a whole segment. Three segments
            // therefore retract at frames 127, 158 and 189.
            expectedRetracted.push_back(32 * segments + 31 * s);
        }
        EXPECT_EQ(segmentBegins, expectedBegins);
        EXPECT_EQ(retractBegins, 32 * segments);
        EXPECT_EQ(segmentsRetracted, expectedRetracted) << "the last one ends the line";
        // Gives the finished line's object a frame to go before the next case draws.
        Frames(1);
    }
}

TEST_F(LineTest, TheTemplateIsFetchedOnFirstUseAndAgainWhileMissing) {
    BuildValues(kOpenField);
    // The prefab is static and would outlast the restart, so it is cleared to make CreateLine look
    // for the template again.
    ConnectedLine::linePrefab = nullptr;
    RestartWithScreen({720, 1280});
    EXPECT_FALSE(Engine::Current().resources().HasTemplate("ConnectedLine"));
    int done = 0;
    Node* parent = engine->root().CreateChild("holder");
    ConnectedLine::CreateLine(parent, nullptr, nullptr, {}, {}, [&done] { ++done; });
    EXPECT_EQ(done, 1) << "no template: the completion still runs";
    // A failed fetch leaves the prefab empty, which is why the next call can find the template
    // registered in the meantime.
    EXPECT_FALSE(ConnectedLine::linePrefab);

    RegisterConnectedLineTemplate(engine->resources());
    ConnectedLine::CreateLine(parent, nullptr, nullptr, {}, {}, [&done] { ++done; });
    EXPECT_TRUE(ConnectedLine::linePrefab);
    EXPECT_EQ(done, 2) << "fewer than two points draw nothing";
    // The first call made no child. The second made a line from the template and, having no points
    // for it, marked it for destruction in the same call.
    EXPECT_EQ(parent->ChildCount(), 1u);
    EXPECT_TRUE(parent->Child(0)->IsDestroyPending());
}

TEST_F(LineTest, TheLineTemplateDrawsAboveLiftedCells) {
    auto line = Engine::Current().resources().BuildTemplate("ConnectedLine");
    ASSERT_NE(line, nullptr);
    auto* main = line->GetComponent<LineRenderer>();
    auto* sub = line->Find("sub")->GetComponent<LineRenderer>();
    EXPECT_NE(line->GetComponent<ConnectedLine>(), nullptr);
    EXPECT_EQ(main->color.ToBytes(), (Color32{255, 196, 64, 230}));
    EXPECT_FLOAT_EQ(main->width, 14.0f);
    EXPECT_EQ(sub->color.ToBytes(), (Color32{255, 255, 240, 255}));
    EXPECT_FLOAT_EQ(sub->width, 8.0f);
    EXPECT_GT(main->sortingOrder, 17);
    // The highlight runs over the main line, so it has to sort above it to be seen.
    EXPECT_GT(sub->sortingOrder, main->sortingOrder);
    EXPECT_FALSE(line->Find("sub")->activeSelf()) << "shown when the highlight starts";
}

TEST_F(LineTest, TheFixedSetDrawsOneDisplayPerLegAndClearsItselfSoon) {
    BuildValues(kOpenField);
    // Three displays are enough for a path with two turns, one for each leg.
    ASSERT_EQ(holder->lines.size(), 3u);
    const Vec3 floor = board->floor->localPosition;
    // These displays take points with the floor's offset added and z at -1, and they run from
    // centre to centre without trimming.
    auto at = [this, floor](int column, int row) {
        Vec3 local = Local(column, row);
        return Vec3{local.x + floor.x, local.y + floor.y, -1};
    };
    std::deque<Ref<Block>> turns{At(0, 4)};
    // The turns are passed by reference and used up by the call, so the second drawing below can
    // hand over the same, now empty, deque for a straight line.
    holder->DrawLineAfterClear(At(0, 0), At(3, 4), turns, floor);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(holder->lines[0]->points, (std::vector<Vec3>{at(0, 0), at(0, 4)}));
    EXPECT_EQ(holder->lines[1]->points, (std::vector<Vec3>{at(0, 4), at(3, 4)}));
    EXPECT_TRUE(holder->lines[1]->node()->activeSelf());
    EXPECT_FALSE(holder->lines[2]->node()->activeSelf());

    Seconds(0.2);
    holder->DrawLineAfterClear(At(1, 1), At(1, 3), turns, floor);
    // The straight line needs one display, so the second leg of the earlier drawing is hidden at
    // once instead of waiting for the timer.
    EXPECT_FALSE(holder->lines[1]->node()->activeSelf());
    // 0.4 s after the first drawing its own 0.3 s would be over; the display is still on because
    // the second drawing started the time afresh. It goes out at 0.5 s.
    Seconds(0.2);
    EXPECT_TRUE(holder->lines[0]->node()->activeSelf()) << "the second drawing keeps its 0.3 s";
    Seconds(0.1);
    EXPECT_FALSE(holder->lines[0]->node()->activeSelf());
    EXPECT_FALSE(holder->drawCoroutine);
}

}  // namespace
}  // namespace velmora::testing
