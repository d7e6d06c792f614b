#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "debug/HumanPace.h"
#include "debug/HumanPlayer.h"
#include "support/StageRows.h"

namespace velmora::testing {
namespace {

using Kind = PersonStep::Kind;

int CountOf(const PersonPlay& play, Kind kind) {
    return static_cast<int>(
        std::count_if(play.steps.begin(), play.steps.end(),
                      [kind](const PersonStep& step) { return step.kind == kind; }));
}

bool Dealt(const PersonPlay& play) {
    return CountOf(play, Kind::NewDeal) + CountOf(play, Kind::Shuffle) > 0;
}

// An open board of rows x columns cells, every one a picture (question cells when hidden), so
// that paths run round the outside and pairs keep coming.
Stage FullBoard(int rows, int columns, bool hidden) {
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(rows),
                                        std::vector<int>(static_cast<std::size_t>(columns)));
    int picture = 0;
    for (auto& row : cells) {
        for (int& cell : row) {
            cell = hidden ? 1001 : 1 + picture++ / 2;
        }
    }
    Stage stage = StageFromRows(cells);
    stage.WallTop = stage.WallLeft = stage.WallBottom = stage.WallRight = false;
    stage.Difficulty = 8;
    return stage;
}

TEST(HumanPlayer, TakesThePairsItCanSeeWithoutTurningOrHints) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const PersonPlay play = PlayAsPerson(FullBoard(6, 5, false), seed);

        ASSERT_TRUE(play.finished) << seed;
        EXPECT_EQ(play.turns, 0) << seed;
        EXPECT_EQ(play.hints, 0) << seed;
        EXPECT_EQ(CountOf(play, Kind::Pair) + CountOf(play, Kind::ForcedHint), 15) << seed;
        for (const PersonStep& step : play.steps) {
            if (step.kind == Kind::Pair) {
                EXPECT_GE(step.seenPairs, 1) << seed;
            }
        }
    }
}

// Nothing of a hidden board is in sight: the stage's nine hints go first, and then every pair
// it takes is one whose two pictures it has turned since the last deal.
TEST(HumanPlayer, OnAHiddenBoardUsesItsHintsThenTakesOnlyPairsItHasTurned) {
    int playsWithoutDeals = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const PersonPlay play = PlayAsPerson(FullBoard(6, 6, true), seed);

        ASSERT_TRUE(play.finished) << seed;
        EXPECT_EQ(play.hints, 9) << seed;
        const auto firstTurn =
            std::find_if(play.steps.begin(), play.steps.end(),
                         [](const PersonStep& s) { return s.kind == Kind::Turn; });
        ASSERT_NE(firstTurn, play.steps.end()) << seed;
        EXPECT_EQ(std::count_if(firstTurn, play.steps.end(),
                                [](const PersonStep& s) { return s.kind == Kind::Hint; }),
                  0)
            << "hints before turning, seed " << seed;
        const int taken = CountOf(play, Kind::Pair) + CountOf(play, Kind::TwinOfTurn);
        EXPECT_EQ(taken + play.hints + CountOf(play, Kind::ForcedHint), 18) << seed;
        if (!Dealt(play)) {
            ++playsWithoutDeals;
            // Each cell is turned once, as it is remembered, and both cells of a pair it takes
            // were turned.
            EXPECT_EQ(play.turns, 2 * taken) << seed;
        } else {
            EXPECT_GE(play.turns, 2 * taken) << seed;
        }
    }
    EXPECT_GT(playsWithoutDeals, 0) << "the board should be finished without a deal sometimes";
}

TEST(HumanPlayer, ASeedGivesTheSamePlayEveryTime) {
    const Stage stage = FullBoard(6, 6, true);
    const PersonPlay first = PlayAsPerson(stage, 7);
    const PersonPlay again = PlayAsPerson(stage, 7);
    const PersonPlay other = PlayAsPerson(stage, 8);

    EXPECT_EQ(PersonSeconds(first, kGoodPace), PersonSeconds(again, kGoodPace));
    EXPECT_EQ(first.turns, again.turns);
    EXPECT_NE(PersonSeconds(first, kGoodPace), PersonSeconds(other, kGoodPace));
}

TEST(HumanPace, TheCasualPlayerIsSlowerAndTurningHiddenPicturesCostsTime) {
    double open = 0;
    double hidden = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        for (bool hide : {false, true}) {
            const PersonPlay play = PlayAsPerson(FullBoard(6, 6, hide), seed);
            const double good = PersonSeconds(play, kGoodPace);
            EXPECT_GT(PersonSeconds(play, kCasualPace), 1.15 * good) << seed << hide;
            (hide ? hidden : open) += good;
        }
    }
    EXPECT_GT(hidden, 1.15 * open) << "half the pairs come from hints, the rest from turning";
    // About 1.2 s a pair on a board that offers many.
    EXPECT_GT(open / 5, 18 * 1.2);
    EXPECT_LT(open / 5, 18 * 1.7);
}

// The board's turns after a deal take their time at any pace and in any form.
TEST(HumanPace, WaitsForTheBoardAsLongAsItTurns) {
    PersonPlay play;
    play.form = 0.9;
    PersonStep deal;
    deal.kind = Kind::NewDeal;
    deal.waitSeconds = 2;
    play.steps.push_back(deal);
    const double withWait = PersonSeconds(play, kGoodPace);
    play.steps.back().waitSeconds = 0;

    EXPECT_DOUBLE_EQ(withWait - PersonSeconds(play, kGoodPace), 2);
}

TEST(HumanPace, GoldGoesByTheWholeSecondsTheClockShows) {
    const struct {
        double seconds;
        std::int64_t golden;
        bool gold;
    } cases[] = {
        {40.0, 40, true}, {40.99, 40, true}, {41.0, 40, false}, {12.5, 0, false}, {0.4, 0, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(EarnsGold(c.seconds, c.golden), c.gold) << c.seconds << " " << c.golden;
    }
}

}  // namespace
}  // namespace velmora::testing
