/*
 * Runs the stage checker on small map files built in memory and checks its exit code, the lines it
 * prints and its error text. Helpers build a stage as JSON, Check writes the stages to a temporary
 * folder as one map file and runs the checker on the headless platform, and the tests read the
 * captured result. When the file loads, the output is one line for each stage, in file order, then
 * a summary and a verdict, so tests index lines by stage. Tests that judge golden times run the
 * checker first to learn which time it asks for, then again with that time set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/LocalHttpServer.h"
#include "catalogue/MapFiles.h"
#include "debug/StageChecker.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/EngineFixture.h"
#include "support/NeverEndingStages.h"
#include "support/TextLines.h"

namespace velmora::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// The map starts with an empty offset row and its one real row starts with a filler 0, neither
// counted in X or Y: {7, 7} becomes X 2, Y 1 and Map [[], [0, 7, 7]].
json ClosedStage(const std::vector<int>& row) {
    json map = json::array({json::array()});
    json cells = json::array({0});
    for (int value : row) {
        cells.push_back(value);
    }
    map.push_back(cells);
    return {{"X", row.size()},   {"Y", 1},           {"Difficulty", 1},
            {"WallTop", true},   {"WallLeft", true}, {"WallBottom", true},
            {"WallRight", true}, {"Map", map}};
}

// Each open side adds a line of cells to the grid the checker reports: nine cells in a row give a
// grid of 11x3, where a closed stage would keep its own size.
json OpenStage(const std::vector<int>& row) {
    json stage = ClosedStage(row);
    for (const char* wall : {"WallTop", "WallLeft", "WallBottom", "WallRight"}) {
        stage[wall] = false;
    }
    return stage;
}

struct CheckerRun {
    int exitCode = 0;
    std::vector<std::string> lines;
    std::string err;
};

// The checker on the backend the binary gives it.
int CheckOnHeadless(const std::string& dataFolder, int runs, std::ostream& out, std::ostream& err) {
    // A new platform for each call, so that no run starts with state left by an earlier one.
    HeadlessPlatform platform;
    return CheckStages(platform, dataFolder, runs, out, err);
}

// All stages go into map file 0, so a stage's index in the array is also its record number and the
// index of its line. The result holds copies of the text and does not depend on the folder or the
// streams.
CheckerRun Check(const json& stages, int runs = 2) {
    TempFolder data;
    data.Write("map.csv.0.txt", stages.dump());
    std::ostringstream out;
    std::ostringstream err;
    CheckerRun run;
    run.exitCode = CheckOnHeadless(data.path(), runs, out, err);
    run.lines = LinesOf(out.str());
    run.err = err.str();
    return run;
}

// What the checker asks for a stage's golden time, read from its line.
int FairGolden(const json& stages, std::size_t stage) {
    const CheckerRun run = Check(stages, 15);
    const std::string& line = run.lines.at(stage);
    // The first match is the column of figures; a complaint later in the line may also say "fair
    // golden". The match is six characters long, and stoi skips the padding that follows: "fair
    // 10" gives 10. A line without the column gives -1.
    const std::size_t at = line.find(" fair ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

// The name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct BadStage {
    const char* name;
    json stage;
    const char* reason;
};

// One column of this many rows, walled at top and bottom, with a pair at its top; the map's
// first row is the offset row the loader skips.
json TallColumnStage(int rows) {
    json map = json::array({json::array({0}), json::array({0, 4}), json::array({0, 4})});
    // The offset row counts in map.size(), hence rows + 1: for 8 rows the map grows from 3 entries
    // to 9. Fewer than 2 rows would leave more rows in the map than Y declares.
    while (static_cast<int>(map.size()) < rows + 1) {
        map.push_back(json::array({0}));
    }
    return {{"X", 1}, {"Y", rows}, {"WallTop", true}, {"WallBottom", true}, {"Map", map}};
}

class StageCheckerBadStages : public ::testing::TestWithParam<BadStage> {};

TEST_P(StageCheckerBadStages, AreReportedIllegalAndFailTheCheck) {
    // The good stage comes first to show that an illegal one is reported on its own line and does
    // not spoil its neighbour, unlike a stage the loader refuses.
    const CheckerRun run = Check(json::array({PairStage(), GetParam().stage}));

    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_THAT(run.lines[0], HasSubstr(" legal "));
    EXPECT_THAT(run.lines[1], HasSubstr(" ILLEGAL "));
    EXPECT_THAT(run.lines[1], HasSubstr(GetParam().reason));
    EXPECT_THAT(run.lines[2], HasSubstr("stages 2 legal 1 "));
    EXPECT_THAT(run.lines[3], HasSubstr("FAILED: 1 illegal"));
    EXPECT_EQ(run.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageCheckerBadStages,
    ::testing::Values(BadStage{"OddPictureCount", OpenStage({5, 5, 6}), "-- odd picture count 3"},
                      BadStage{"NumberOnThreeCells", OpenStage({5301, 5301, 5301, 7, 7}),
                               "-- number 1 on 3 cells"}),
    [](const auto& info) { return std::string(info.param.name); });

// The loader refuses a board larger than the scale table shows, so the check fails on the file.
TEST(StageChecker, AStageLargerThanTheBoardShowsFailsTheCheckNamingIt) {
    // Both cases are just over a limit: eleven cells with open sides need 11 + 2 columns and 1 + 2
    // rows, and 16 rows is one more than 15.
    const struct {
        json stage;
        const char* reason;
    } cases[] = {
        {OpenStage({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}), "make a board of 13 x 3"},
        {TallColumnStage(16), "Y is 16; it must be 1 to 15"},
    };
    for (const auto& c : cases) {
        const CheckerRun run = Check(json::array({PairStage(), c.stage}));

        EXPECT_EQ(run.exitCode, 1) << c.reason;
        EXPECT_THAT(run.lines.back(), HasSubstr("FAILED: a map file is broken")) << c.reason;
        // Records count from 0 and stages from 1, so the second stage is record 1 but stage 2.
        EXPECT_THAT(run.err, HasSubstr("map.csv.0.txt, record 1 (world 1 stage 2)")) << c.reason;
        EXPECT_THAT(run.err, HasSubstr(c.reason));
    }
}

// A stage that could never end is refused where the game refuses it too, in the loader (see the
// game's side of the same table in the main manager's tests): the check fails on its file.
class StageCheckerNeverEnding : public ::testing::TestWithParam<NeverEndingStage> {};

TEST_P(StageCheckerNeverEnding, FailsTheCheckNamingTheRecord) {
    const CheckerRun run = Check(json::array({PairStage(), GetParam().record}));

    EXPECT_EQ(run.exitCode, 1);
    // back() on an empty vector is undefined, so the test must stop here if nothing was printed.
    ASSERT_FALSE(run.lines.empty());
    EXPECT_THAT(run.lines.back(), HasSubstr("FAILED: a map file is broken"));
    EXPECT_THAT(run.err, HasSubstr("map.csv.0.txt, record 1 (world 1 stage 2) cannot be used: "
                                   "nothing on its board can ever be removed"));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageCheckerNeverEnding, ::testing::ValuesIn(NeverEndingStages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageChecker, ReportsAGoodStageInOneLineAndPasses) {
    json stage = OpenStage({7, 9001, 7, 8, 8, 5301, 5301, 1003, 1003});
    stage["Difficulty"] = 2;
    stage["GoldenTime"] = 30;

    const CheckerRun run = Check(json::array({stage}), 3);

    ASSERT_EQ(run.lines.size(), 3u);
    // The whole line is compared, so a change of padding or column order fails here. The golden
    // time of 30 is well over 1.6 x 7.1, yet no complaint follows, because three plays are too few
    // to judge it by.
    EXPECT_EQ(run.lines[0],
              "   1 w01-01 map  9x1  grid 11x3  tile  60 pics   6 num  2 q  2 obs  1  legal   "
              "diff  2 pairs  4/4  finished 3/3 redeals  0 med 0 max 0 forced 0 shuffles 0 bot   "
              "0.1s golden  30 good   7.1s gold  3/3 casual   9.5s gold  3/3 fair  10");
    EXPECT_EQ(run.lines[1],
              "stages 1 legal 1 plays 3 finished 3 redeals 0 med 0 max 0 forced 0 shuffles 0 "
              "pairs median 4 bot 0s gold rates off 0");
    EXPECT_EQ(run.lines[2], "OK");
    EXPECT_EQ(run.exitCode, 0);
}

// A full board closed all round that aims for one pair gets stuck after nearly every match.
json StuckBoardStage() {
    // The offset row, then ten rows of a filler 0 and ten cells with the same picture.
    json map = json::array({json::array({0})});
    for (int row = 0; row < 10; ++row) {
        json cells = json::array({0});
        for (int column = 0; column < 10; ++column) {
            cells.push_back(1);
        }
        map.push_back(cells);
    }
    return {{"X", 10},           {"Y", 10},          {"Difficulty", 1},
            {"WallTop", true},   {"WallLeft", true}, {"WallBottom", true},
            {"WallRight", true}, {"Map", map}};
}

TEST(StageChecker, AStageReDealtTooOftenFailsTheCheckThoughItIsLegalAndFinished) {
    json stages = json::array({PairStage(), StuckBoardStage()});
    // Both stages get the golden time the checker asks for, so that the re-deals are the only
    // thing left to fail on.
    stages[0]["GoldenTime"] = FairGolden(stages, 0);
    stages[1]["GoldenTime"] = FairGolden(stages, 1);
    const CheckerRun run = Check(stages, 15);

    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_THAT(run.lines[0], HasSubstr(" med 0 max 0 "));
    EXPECT_THAT(run.lines[0], ::testing::Not(HasSubstr("--")));
    EXPECT_THAT(run.lines[1], HasSubstr(" legal "));
    EXPECT_THAT(run.lines[1], HasSubstr("finished 15/15"));
    EXPECT_THAT(run.lines[1], ::testing::ContainsRegex("-- re-deals median [3-9], worst [3-9]"));
    EXPECT_THAT(run.lines[2], ::testing::ContainsRegex(" med [3-9] max [3-9] "));
    EXPECT_EQ(run.lines[3], "FAILED: 0 illegal, 0 unfinished, 1 re-dealt too often");
    EXPECT_EQ(run.exitCode, 1);
}

// One world of plain stages, and then a stage of world 2.
json SecondWorldStage(const json& stage) {
    // Fifteen stages fill world 1 at indexes 0 to 14, so the given stage lands at index 15, which
    // the checker prints as w02-01.
    json stages = json::array();
    for (int i = 0; i < 15; ++i) {
        stages.push_back(PairStage());
    }
    stages.push_back(stage);
    return stages;
}

// In world 1 a casual player earns gold most times, with a golden time not far above what a
// good player needs; later a good player earns it about every other time. The line names what
// is off and the golden time the rates ask for.
TEST(StageChecker, FailsAStageWhoseGoldenTimeIsUnfair) {
    // Ten cells make a grid 12 wide with the open sides; one more cell and the loader would refuse
    // the stage.
    json open = OpenStage({1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    open["Difficulty"] = 3;
    const struct {
        bool secondWorld;
        int golden;  // -1: the one the checker asks for
        const char* problem;
    } cases[] = {
        {false, 1, "-- casual gold 0/15, fewer than 67 %; fair golden "},
        {false, 300, "-- golden 300s more than 1.6 x the good median "},
        {false, -1, nullptr},
        {true, 1, "-- good gold 0/15, outside 33 to 67 %; fair golden "},
        {true, 300, "-- good gold 15/15, outside 33 to 67 %"},
        {true, -1, nullptr},
    };
    for (const auto& c : cases) {
        json stages = c.secondWorld ? SecondWorldStage(open) : json::array({open});
        // The stage under test is last in both layouts: index 0 alone, index 15 behind a full
        // world.
        const std::size_t at = stages.size() - 1;
        // Since C++17 the right side of an assignment is evaluated first, so FairGolden measures
        // the stage before the GoldenTime key is added to it.
        stages[at]["GoldenTime"] = c.golden >= 0 ? c.golden : FairGolden(stages, at);
        const CheckerRun run = Check(stages, 15);

        const std::string& line = run.lines.at(at);
        EXPECT_THAT(line, HasSubstr(c.secondWorld ? " w02-01 " : " w01-01 "));
        EXPECT_THAT(line, ::testing::ContainsRegex(" good +[0-9.]+s gold +[0-9]+/15 casual "
                                                   "+[0-9.]+s gold +[0-9]+/15 fair +[0-9]+"));
        if (c.problem) {
            EXPECT_THAT(line, HasSubstr(c.problem)) << c.golden;
            EXPECT_THAT(run.lines.back(), HasSubstr("with gold rates off")) << c.golden;
            EXPECT_EQ(run.exitCode, 1);
        } else {
            // Only this stage's line is judged: the filler stages of world 1 are not given the
            // time the checker asks for, so the exit code could reflect them. The passing exit
            // code is checked below on the stage alone.
            EXPECT_THAT(line, ::testing::Not(HasSubstr("--"))) << c.secondWorld;
        }
    }
    json alone = json::array({open});
    alone[0]["GoldenTime"] = FairGolden(alone, 0);
    EXPECT_EQ(Check(alone, 15).exitCode, 0);
}

// The median of a few plays says too little: the figures show, the verdict does not count them.
TEST(StageChecker, FewerPlaysThanTheGoldenTimesComeFromShowTheReDealsButDoNotFail) {
    // The same board fails for its re-deals at 15 plays in the test above; only the number of
    // plays differs.
    const CheckerRun run = Check(json::array({StuckBoardStage()}), 3);

    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_THAT(run.lines[0], ::testing::ContainsRegex(" med [3-9] max [3-9] "));
    EXPECT_THAT(run.lines[0], ::testing::Not(HasSubstr("--")));
    EXPECT_EQ(run.lines[2], "OK");
    EXPECT_EQ(run.exitCode, 0);
}

// The tile is 60 pixels times the scale, rounded: 60 x 1.8 = 108, 60 x 1.07 = 64.2 shown as 64,
// and 60 x 1.7 = 102. The tall column is 3 wide because its left and right sides are open.
TEST(StageChecker, ReportsTheTileSizeTheGridIsDrawnAt) {
    const CheckerRun run =
        Check(json::array({OpenStage({7, 7}), StuckBoardStage(), TallColumnStage(8)}), 1);

    ASSERT_GE(run.lines.size(), 3u);
    EXPECT_THAT(run.lines[0], HasSubstr("grid  4x3  tile 108 ")) << "four wide: scale 1.8";
    EXPECT_THAT(run.lines[1], HasSubstr("grid 10x10 tile  64 ")) << "ten wide: scale 1.07";
    EXPECT_THAT(run.lines[2], HasSubstr("grid  3x8  tile 102 ")) << "eight high: scale 1.7";
}

TEST(StageChecker, AFolderWithoutMapFilesFails) {
    // The map file is written but holds an empty list, so it parses well and still yields no
    // stage.
    const CheckerRun run = Check(json::array());

    EXPECT_EQ(run.lines.back(), "FAILED: no stages");
    EXPECT_EQ(run.exitCode, 1);
}

TEST(StageChecker, ABrokenMapFileFailsTheCheckEvenAfterGoodOnes) {
    for (const bool goodFileFirst : {false, true}) {
        TempFolder data;
        int broken = 0;
        if (goodFileFirst) {
            data.Write("map.csv.0.txt", json::array({OpenStage({7, 7})}).dump());
            broken = 1;
        }
        // The text stops in the middle of an object, so it cannot be parsed. It takes number 1
        // after a good file and number 0 alone, and the error must name the right one.
        data.Write("map.csv." + std::to_string(broken) + ".txt", "[{\"X\": 2, \"Y\": ");
        std::ostringstream out;
        std::ostringstream err;

        EXPECT_EQ(CheckOnHeadless(data.path(), 1, out, err), 1) << goodFileFirst;
        EXPECT_THAT(out.str(), HasSubstr("FAILED: a map file is broken")) << goodFileFirst;
        EXPECT_THAT(err.str(), HasSubstr("map.csv." + std::to_string(broken) + ".txt"));
    }
}

TEST(StageChecker, AServerErrorFailsTheCheck) {
    // The server gives this answer to every request, and its address is passed where the other
    // tests pass a folder.
    LocalHttpServer server([](const std::string&) {
        return HttpReply{HttpReply::Kind::Whole, "403 Forbidden", ""};
    });
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(CheckOnHeadless(server.url(), 1, out, err), 1);
    EXPECT_THAT(out.str(), HasSubstr("FAILED: the server answered a map file with an error"));
    EXPECT_THAT(err.str(), HasSubstr("the server answered 403"));
}

// A server that cannot be reached has a verdict of its own, distinct from an error answer and from
// a broken file, so the output tells the three apart.
TEST(StageChecker, AnUnreachableServerFailsTheCheck) {
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(CheckOnHeadless(UnreachableUrl(), 1, out, err), 1);
    EXPECT_THAT(out.str(), HasSubstr("FAILED: a map file could not be fetched"));
    EXPECT_THAT(err.str(), HasSubstr("cannot fetch"));
}

}  // namespace
}  // namespace velmora::testing
