/*
 * Checks how numbered map files, read from a folder or over HTTP, become a list of stages grouped
 * into worlds of fifteen, and how raw cell numbers become the numbers of matching pairs. The
 * fixture runs a load as a sequence on a scene component and steps frames until that sequence
 * ends. The tests then compare the catalogue, the captured log and a count of completion calls,
 * which together tell a series that ended from one that was cut off or broke. Most conversion
 * tests need no engine and call ConvertMap on stages built by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "catalogue/LocalHttpServer.h"
#include "catalogue/MapFile.h"
#include "catalogue/MapFiles.h"
#include "catalogue/StageCatalogue.h"
#include "platform/core/Behaviour.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds nothing to Behaviour: the tests need just a component that can run a sequence and be
// destroyed with its node.
class SequenceRunner : public Behaviour {};

// A test may load more than once: stages and daily layouts are then those of the latest load,
// while completions keeps counting.
class StageCatalogueTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The base comes first because the runner is created in the engine it sets up.
        EngineFixture::SetUp();
        runner = engine->root().CreateChild("Runner")->AddComponent<SequenceRunner>();
    }

    SequenceHandle StartLoading(const std::string& folder) {
        // The callback holds its own copy of the shared pointer instead of this, so the counter
        // lives as long as a sequence still holds the callback.
        auto done = completions;
        return runner->StartSequence(catalogue.LoadStageData(folder, [done] { ++*done; }));
    }

    // Headless frames take no time, so a web request needs a little real time between them.
    template <class Condition>
    void FramesUntil(Condition condition) {
        // Running out of time is not reported here: the caller has to check the condition again,
        // as LoadFrom does.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Returns once the sequence has ended, whether the load completed or stopped at a broken file,
    // so tests check completions separately. A failed assertion leaves this function, not the test
    // that called it.
    void LoadFrom(const std::string& folder) {
        SequenceHandle loading = StartLoading(folder);
        FramesUntil([&] { return !runner->IsSequenceRunning(loading); });
        ASSERT_FALSE(runner->IsSequenceRunning(loading));
    }

    void WriteMapFile(int number, const std::string& text) {
        maps.Write(StageCatalogue::MapFileName(number), text);
    }

    TempFolder maps;
    StageCatalogue catalogue;
    SequenceRunner* runner = nullptr;
    // One means the load called back; zero means it stopped at a broken file or was cancelled.
    std::shared_ptr<int> completions = std::make_shared<int>(0);
    LogCapture log;
};

// The border between the worlds falls inside file 1, after its fifth record, so the numbering has
// to run on across files and cannot restart with each.
TEST_F(StageCatalogueTest, NumbersStagesIntoWorldsOfFifteenAcrossFiles) {
    WriteMapFile(0, MapFileOf(10, 1));
    WriteMapFile(1, MapFileOf(12, 11));
    LoadFrom(maps.path());

    ASSERT_EQ(catalogue.stages().size(), 22u);
    EXPECT_EQ(*completions, 1);
    EXPECT_EQ(catalogue.MaxWorld(), 2);
    for (std::size_t i = 0; i < 22; ++i) {
        const Stage& stage = *catalogue.stages()[i];
        const int index = static_cast<int>(i) + 1;
        EXPECT_EQ(stage.Index, index);
        EXPECT_EQ(stage.Difficulty, index) << "load order follows the files";
        EXPECT_EQ(stage.WorldNo, index <= 15 ? 1 : 2);
        EXPECT_EQ(stage.No, index <= 15 ? index : index - 15);
        EXPECT_EQ(stage.Index, (stage.WorldNo - 1) * 15 + stage.No);
    }
    // World 2 stage 3 is (2 - 1) * 15 + 3 = 18. World 2 stage 8 would be 23, one past the last,
    // and numbers start at 1, so 23 and 0 both give null.
    ASSERT_NE(catalogue.GetStage(2, 3), nullptr);
    EXPECT_EQ(catalogue.GetStage(2, 3), catalogue.GetStage(18));
    EXPECT_EQ(catalogue.GetStage(2, 8), nullptr);
    EXPECT_EQ(catalogue.GetStage(23), nullptr);
    EXPECT_EQ(catalogue.GetStage(0), nullptr);
}

// Index 15 is still the last of world 1 and must not open an empty world 2.
TEST_F(StageCatalogueTest, ExactlyFifteenStagesMakeOneWorld) {
    WriteMapFile(0, MapFileOf(15));
    LoadFrom(maps.path());

    EXPECT_EQ(catalogue.MaxWorld(), 1);
    EXPECT_EQ(catalogue.GetStage(1, 15)->Index, 15);
    EXPECT_EQ(catalogue.GetStage(2, 1), nullptr);
}

TEST_F(StageCatalogueTest, NoMapFileGivesAnEmptyCatalogueAndSaysSo) {
    WriteMapFile(1, MapFileOf(3));  // without file 0 the series has not begun
    LoadFrom(maps.path());

    EXPECT_TRUE(catalogue.stages().empty());
    EXPECT_EQ(catalogue.MaxWorld(), 0);
    EXPECT_EQ(*completions, 1);
    auto lines = log.Lines(LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("no map files"));
    EXPECT_THAT(lines[0], HasSubstr(maps.path()));
}

// A file without any text counts as the end, not as a broken file: the completion runs, and file 2
// is left unread although it is good. Text that is not JSON takes the other path, in
// BrokenMapFileTest.
TEST_F(StageCatalogueTest, EmptyFileEndsTheSeries) {
    WriteMapFile(0, MapFileOf(2));
    WriteMapFile(1, "");
    WriteMapFile(2, MapFileOf(2));
    LoadFrom(maps.path());

    EXPECT_EQ(catalogue.stages().size(), 2u);
    EXPECT_EQ(*completions, 1);
}

TEST_F(StageCatalogueTest, ReadsEveryFieldAndReplacesComputedOnes) {
    // Index, No and WorldNo carry 99 so that a loader copying them from the file would show; the
    // record's position gives 1 for all three. The unknown key must not fail the file.
    json record = {{"X", 1},
                   {"Y", 1},
                   {"CropX", 0},
                   {"CropY", 0},
                   {"Difficulty", 7},
                   {"WallTop", true},
                   {"WallLeft", false},
                   {"WallBottom", true},
                   {"WallRight", true},
                   {"ADStage", true},
                   {"GoldenTime", 45},
                   {"ColorPreset", "C"},
                   {"Index", 99},
                   {"No", 99},
                   {"WorldNo", 99},
                   {"Unknown", "ignored"},
                   {"Map", {{0, 0}, {0, 9001}}}};
    // The second record has no ColorPreset, to check that an absent preset stays without a value.
    WriteMapFile(0, json::array({record, PairStage()}).dump());
    LoadFrom(maps.path());

    ASSERT_EQ(catalogue.stages().size(), 2u);
    const Stage& stage = *catalogue.stages()[0];
    EXPECT_EQ(stage.Index, 1);
    EXPECT_EQ(stage.No, 1);
    EXPECT_EQ(stage.WorldNo, 1);
    EXPECT_EQ(stage.Difficulty, 7);
    EXPECT_TRUE(stage.WallTop);
    EXPECT_FALSE(stage.WallLeft);
    EXPECT_TRUE(stage.WallBottom);
    EXPECT_TRUE(stage.WallRight);
    EXPECT_TRUE(stage.ADStage);
    EXPECT_EQ(stage.GoldenTime, 45);
    EXPECT_EQ(stage.ColorPreset, "C");
    EXPECT_THAT(stage.MapConverted, ElementsAre(ElementsAre(9001)));
    EXPECT_FALSE(catalogue.stages()[1]->ColorPreset.has_value());
}

// A cell nested in arrays this deep: far beyond any real file, and deep enough to overflow the
// stack of anything that walks it recursively.
std::string DeeplyNested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores, without repeats. The text is a std::string because some cases are put together at
// run time.
struct BrokenFileCase {
    const char* name;
    std::string text;
};

// The fixture already brings the Test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in Test a second time.
class BrokenMapFileTest : public StageCatalogueTest,
                          public ::testing::WithParamInterface<BrokenFileCase> {};

// Good files stand on both sides of the broken one: the three stages of file 0 must stay, and the
// four of file 2 must not be reached. Unlike the end of a series, a broken file does not run the
// completion.
TEST_P(BrokenMapFileTest, StopsLoadingThereWithOneErrorNamingTheFile) {
    WriteMapFile(0, MapFileOf(3));
    WriteMapFile(1, GetParam().text);
    WriteMapFile(2, MapFileOf(4));
    LoadFrom(maps.path());
    // Frames after the end of the sequence give a late completion or a second error line the
    // chance to appear before they are counted.
    Frames(2);

    EXPECT_EQ(catalogue.stages().size(), 3u);
    EXPECT_EQ(catalogue.GetStage(4),
              nullptr);  // nothing of the broken file is kept, not even an index
    EXPECT_EQ(*completions, 0);
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(maps.File("map.csv.1.txt")));
}

// Some texts do not parse, others parse but hold wrong types or sizes. 4294967300 would become a
// plausible 4 if cut to 32 bits, so it must be refused before any narrowing. In
// HugeStageAfterAGoodOne the first record is good, yet goes with its file. The overlong case is a
// valid file followed by spaces, which JSON allows, so its length alone is the reason to refuse
// it.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenMapFileTest,
    ::testing::Values(BrokenFileCase{"NotJson", "this is not json"},
                      BrokenFileCase{"CutShort", "[{\"X\":2,"},
                      BrokenFileCase{"Object", "{\"X\":2}"},
                      BrokenFileCase{"ArrayOfNumbers", "[1,2]"},
                      BrokenFileCase{"TextForNumber", "[{\"X\":\"wide\"}]"},
                      BrokenFileCase{"TextInMap", "[{\"X\":1,\"Y\":1,\"Map\":[[0],[0,\"a\"]]}]"},
                      BrokenFileCase{"TruthInMap", "[{\"X\":1,\"Y\":1,\"Map\":[[0],[0,true]]}]"},
                      BrokenFileCase{"RowThatIsNoList", "[{\"X\":1,\"Y\":1,\"Map\":[[0],7]}]"},
                      BrokenFileCase{"SizeBeyond32Bits", "[{\"X\":4294967300,\"Y\":1}]"},
                      BrokenFileCase{"FractionalSize", "[{\"X\":2.5,\"Y\":1}]"},
                      BrokenFileCase{"HugeStageAfterAGoodOne",
                                     "[{\"X\":1,\"Y\":1,\"Map\":[[0],[0,9001]]},"
                                     "{\"X\":2147483647,\"Y\":1}]"},
                      BrokenFileCase{"NestedDeepInACell", "[{\"X\":1,\"Y\":1,\"Map\":[[0],[0," +
                                                              DeeplyNested(100000) + "]]}]"},
                      BrokenFileCase{"NestedDeepUnderAnUnknownKey",
                                     "[{\"X\":1,\"Y\":1,\"Notes\":" + DeeplyNested(100000) + "}]"},
                      BrokenFileCase{"LongerThanAMapFileMayBe",
                                     MapFileOf(1) + std::string(MAX_MAP_FILE_BYTES, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageCatalogueTest, AFileOfTheMostBytesAMapFileMayHoldLoads) {
    const std::string text = MapFileOf(2);
    // Spaces fill the file to exactly MAX_MAP_FILE_BYTES: the limit itself is still allowed.
    // LongerThanAMapFileMayBe covers the other side.
    WriteMapFile(0, text + std::string(MAX_MAP_FILE_BYTES - text.size(), ' '));
    LoadFrom(maps.path());

    EXPECT_EQ(catalogue.stages().size(), 2u);
    EXPECT_EQ(*completions, 1);
}

struct FieldCase {
    const char* name;
    json fields;         // put over a good stage record; a null takes the key away
    const char* reason;  // what the error line says about it
};

class MapFieldRangeTest : public StageCatalogueTest,
                          public ::testing::WithParamInterface<FieldCase> {};

// The bad record is the second of file 1, after four good stages: world 1 stage 6.
TEST_P(MapFieldRangeTest, RefusesTheFileNamingItTheRecordAndTheField) {
    json bad = PairStage();
    // Changing just the named keys of a good record leaves one reason for the refusal.
    for (const auto& [key, value] : GetParam().fields.items()) {
        if (value.is_null()) {
            bad.erase(key);
        } else {
            bad[key] = value;
        }
    }
    WriteMapFile(0, MapFileOf(4));
    WriteMapFile(1, json::array({PairStage(), bad}).dump());
    LoadFrom(maps.path());
    Frames(2);

    EXPECT_EQ(catalogue.stages().size(), 4u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::BrokenFile);
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // File 0 gives stages 1 to 4 and the good record would be 5, so the bad one is named as stage
    // 6, though neither is kept. Record positions count from 0, stage numbers from 1.
    EXPECT_THAT(errors[0], HasSubstr(maps.File("map.csv.1.txt") + ", record 1 (world 1 stage 6)"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().reason));
}

// Size is checked twice: each side alone, then the board with its open sides. A side without a
// wall adds one cell, so 11 x 2 makes 13 x 4 and 2 x 14 makes 4 x 16, although both pass the first
// check. An absent X reads as 0. Numbers at the ends of the integer ranges must fail the range
// check, not wrap round into it.
INSTANTIATE_TEST_SUITE_P(
    Fields, MapFieldRangeTest,
    ::testing::Values(
        FieldCase{"NegativeWidth", {{"X", -3}}, "X is -3; it must be 1 to 12"},
        FieldCase{"NoHeight", {{"Y", 0}}, "Y is 0; it must be 1 to 15"},
        FieldCase{"AbsentSize", {{"X", nullptr}}, "X is 0"},
        FieldCase{"WiderThanTheBoardShows",
                  {{"X", 11}, {"Y", 2}},
                  "11 x 2 cells and their open sides make a board of 13 x 4; the board shows at "
                  "most 12 x 15"},
        FieldCase{"TallerThanTheBoardShows", {{"X", 2}, {"Y", 14}}, "a board of 4 x 16"},
        FieldCase{"NegativeCropX", {{"CropX", -1}}, "CropX is -1"},
        FieldCase{"NegativeCropY", {{"CropY", -2147483648LL}}, "CropY is -2147483648"},
        FieldCase{"DifficultyAtIntMax", {{"Difficulty", 2147483647}}, "Difficulty is 2147483647"},
        FieldCase{"DifficultyAtIntMin", {{"Difficulty", -2147483648LL}}, "it must be 0 to 180"},
        FieldCase{"NegativeGoldenTime", {{"GoldenTime", -1}}, "GoldenTime is -1"},
        FieldCase{"GoldenTimeBeyondWhatIsShown",
                  {{"GoldenTime", 9223372036854775807LL}},
                  "it must be 0 to 5999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageCatalogueTest, TheLargestBoardAndTheLimitsOfEveryFieldLoad) {
    // Both records make a board of exactly 12 x 15: this one with walls on all four sides, the
    // other as 10 x 13 plus a cell on each open side. Between them they hold both ends of the
    // Difficulty and GoldenTime ranges.
    json walled = PairStage();
    // The largest int is a valid CropX, and adding a column number to it in int arithmetic would
    // overflow. The cells it points at lie outside the map, yet the converted area keeps its 12
    // columns.
    walled.update({{"X", 12},
                   {"Y", 15},
                   {"WallTop", true},
                   {"WallLeft", true},
                   {"WallBottom", true},
                   {"WallRight", true},
                   {"Difficulty", 180},
                   {"GoldenTime", 5999},
                   {"CropX", 2147483647}});
    json open = PairStage();
    open.update({{"X", 10}, {"Y", 13}, {"Difficulty", 0}, {"GoldenTime", 0}});
    WriteMapFile(0, json::array({walled, open}).dump());
    LoadFrom(maps.path());

    ASSERT_EQ(catalogue.stages().size(), 2u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::AllFilesRead);
    EXPECT_EQ(catalogue.stages()[0]->MapConverted.size(), 12u);
    EXPECT_EQ(catalogue.stages()[1]->MapConverted.size(), 10u);
}

// A bad number empties its own cell and the file still loads. 2.0 is whole although written with a
// fraction, so it and 12 form pair 1, while the first four cells become 0.
TEST_F(StageCatalogueTest, CellNumbersThatAreNoWholeThirtyTwoBitValueAreEmptyCells) {
    // Read naively, 4294967297 wraps round to 1 and 4294968297 to 1001, and 1.9 is cut to 1.
    WriteMapFile(0, R"([{"X":6,"Y":1,"Map":[[0],[0,4294967297,4294968297,1.9,-1e30,2.0,12]]}])");
    LoadFrom(maps.path());

    ASSERT_EQ(catalogue.stages().size(), 1u);
    EXPECT_THAT(catalogue.stages()[0]->MapConverted,
                ElementsAre(ElementsAre(0), ElementsAre(0), ElementsAre(0), ElementsAre(0),
                            ElementsAre(1), ElementsAre(1)));
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
}

// --- Conversion
// -----------------------------------------------------------------------------------

Stage StageOf(int x, int y, std::vector<std::vector<std::int32_t>> map, int cropX = 0,
              int cropY = 0) {
    // Row 0 and element 0 of each row are not read, so without a crop a stage of x by y cells
    // needs y + 1 rows of x + 1 numbers.
    Stage stage;
    stage.X = x;
    stage.Y = y;
    stage.CropX = cropX;
    stage.CropY = cropY;
    stage.Map = std::move(map);
    return stage;
}

// MapConverted is [column][row]; with one row each column holds one value.
std::vector<std::int32_t> SingleRow(const Stage& stage) {
    std::vector<std::int32_t> row;
    for (const auto& column : stage.MapConverted) {
        // at() throws for a column without rows, which fails the test instead of reading outside
        // the vector.
        row.push_back(column.at(0));
    }
    return row;
}

struct ConversionCase {
    const char* name;
    std::vector<std::int32_t> cells;  // row 1 of the map, element 0 unread
    std::vector<std::int32_t> expected;
};

class MapConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MapConversionTest, ConvertsOneRow) {
    const auto& param = GetParam();
    // The width is the number of cells less the unread element; the row of zeros is there to put
    // the cells into row 1.
    Stage stage = StageOf(static_cast<int>(param.cells.size()) - 1, 1,
                          {std::vector<std::int32_t>(param.cells.size(), 0), param.cells});
    ConvertMap(stage, 0);
    EXPECT_EQ(SingleRow(stage), param.expected);
}

// Normal cells, 1 and 1000 among them, get pair numbers in reading order, two cells to a number.
// 1001 keeps its value but counts with them as a picture. In EvenPictureCount 7, 7, 1001 and 5 are
// four pictures, so the normal ones become 1, 1 and 2. With three pictures the last is blanked, be
// it 1001 or a normal cell; 5301 is kept without counting. In the last case only 1000 and 1 are
// pictures, and they form pair 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapConversionTest,
    ::testing::Values(
        ConversionCase{"EvenPictureCount", {0, 7, 7, 1001, 5}, {1, 1, 1001, 2}},
        ConversionCase{"OddCountBlanksTheLastPicture", {0, 7, 7, 1001, 0}, {1, 1, 0, 0}},
        ConversionCase{"OddCountBlanksTheLastNormal", {0, 4, 1001, 4, 5301}, {1, 1001, 0, 5301}},
        ConversionCase{"KeptValues", {0, 5301, 5310, 9001, 9002}, {5301, 5310, 9001, 9002}},
        ConversionCase{"OutOfRangeBecomesEmpty",
                       {0, 1000, 2001, 5300, 5311, 9000, 9003, -4, 1},
                       {1, 0, 0, 0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pair numbers follow the order of the cells, not the number read, so one repeated value is
// enough. The extra element is the unread first one.
std::vector<std::int32_t> NormalRow(int count) {
    std::vector<std::int32_t> cells(static_cast<std::size_t>(count) + 1, 12);
    cells[0] = 0;
    return cells;
}

TEST(MapConversion, PairNumbersStartAgainAfterForty) {
    Stage stage = StageOf(82, 1, {{}, NormalRow(82)});
    ConvertMap(stage, 0);

    std::vector<std::int32_t> expected;
    // The first 80 cells use up pairs 1 to 40; cells 81 and 82 get 1 again, so that number stands
    // on four cells.
    for (int pair = 1; pair <= 40; ++pair) {
        expected.insert(expected.end(), {pair, pair});
    }
    expected.insert(expected.end(), {1, 1});
    EXPECT_EQ(SingleRow(stage), expected);
}

// Cell 81 would have begun pair 1 again but has no partner, so it becomes 0 while cell 80 keeps
// its 40.
TEST(MapConversion, EightyOneNormalCellsBlankTheLast) {
    Stage stage = StageOf(81, 1, {{}, NormalRow(81)});
    ConvertMap(stage, 0);

    auto row = SingleRow(stage);
    EXPECT_EQ(row[79], 40);
    EXPECT_EQ(row[80], 0);
}

// Five pictures are one too many. The last in reading order is the 5 in column 1 of row 1, since
// row 2 is empty. The others are numbered 1, 1, 2 along the top row and 2 below, so a pair may
// span two rows.
TEST(MapConversion, LastPictureIsTheRightmostOfTheLowestRowWithOne) {
    Stage stage = StageOf(3, 3, {{}, {0, 1, 2, 3}, {0, 4, 5, 0}, {0, 0, 0, 0}});
    ConvertMap(stage, 0);

    EXPECT_EQ(stage.MapConverted[1][1], 0);
    EXPECT_EQ(stage.MapConverted[0][1], 2);
    EXPECT_EQ(stage.MapConverted[2][0], 2);
}

// A crop of 1 and the offset of 1 add up: cell [0][0] comes from row 2, element 2 of the map. The
// nines around the area would show up as pair numbers if the reading started too early.
TEST(MapConversion, ReadsThroughTheCropWithAnOffsetOfOne) {
    Stage stage =
        StageOf(2, 2, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 1, 2}, {9, 9, 5301, 9001}}, 1, 1);
    ConvertMap(stage, 0);

    EXPECT_EQ(stage.MapConverted[0][0], 1);
    EXPECT_EQ(stage.MapConverted[1][0], 1);
    EXPECT_EQ(stage.MapConverted[0][1], 5301);
    EXPECT_EQ(stage.MapConverted[1][1], 9001);
}

// A map file with such a size is refused by the range check. ConvertMap called directly has to
// give no columns, not turn -3 into a huge unsigned count.
TEST(MapConversion, NegativeSizeGivesAnEmptyArea) {
    Stage stage = StageOf(-3, 2, {{}, {0, 1, 1}});
    ConvertMap(stage, 0);

    EXPECT_TRUE(stage.MapConverted.empty());
}

TEST_F(StageCatalogueTest, UnreadableCellsLogTheRecordPositionOncePerCell) {
    // CropX 2 moves the four columns to elements 3 to 6 of a row that ends at 4. The two sevens
    // become pair 1; the two cells that are missing log a line each and become 0.
    json cropped = {{"X", 4}, {"Y", 1}, {"CropX", 2}, {"Map", {{0}, {0, 1, 1, 7, 7}}}};
    json noMap = {{"X", 2}, {"Y", 1}};
    WriteMapFile(0, json::array({PairStage(), cropped}).dump());
    WriteMapFile(1, json::array({noMap}).dump());
    LoadFrom(maps.path());

    // Record 1 of file 0 misses columns 5 and 6; record 0 of file 1 has no map at all.
    EXPECT_THAT(log.Lines(LogType::Error), ElementsAre("1", "1", "0", "0"));
    ASSERT_EQ(catalogue.stages().size(), 3u);
    EXPECT_EQ(SingleRow(*catalogue.stages()[1]), (std::vector<std::int32_t>{1, 1, 0, 0}));
    EXPECT_EQ(SingleRow(*catalogue.stages()[2]), (std::vector<std::int32_t>{0, 0}));
    // Missing cells log errors but, unlike a record out of range, let the load complete.
    EXPECT_EQ(*completions, 1);
}

// --- Daily layouts
// -------------------------------------------------------------------------------------

TEST_F(StageCatalogueTest, ReadsTheDailyLayoutsBesideTheStagesAsAWorldOfTheirOwn) {
    // Fifteen stages fill world 1 exactly, so a single layout counted as a stage would raise
    // MaxWorld to 2.
    WriteMapFile(0, MapFileOf(15, 1));
    maps.Write(StageCatalogue::DAILY_FILE_NAME, MapFileOf(3, 40));
    LoadFrom(maps.path());

    EXPECT_EQ(catalogue.stages().size(), 15u) << "the layouts are no stages";
    EXPECT_EQ(catalogue.MaxWorld(), 1);
    ASSERT_EQ(catalogue.dailyLayouts().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Stage& layout = *catalogue.dailyLayouts()[i];
        // World 0 keeps the layouts apart from the stages, whose worlds start at 1.
        EXPECT_EQ(layout.WorldNo, 0);
        EXPECT_EQ(layout.No, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(layout.Difficulty, 40 + static_cast<std::int32_t>(i));
        EXPECT_FALSE(layout.MapConverted.empty());
    }
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
}

TEST_F(StageCatalogueTest, ABrokenOrMissingDailyFileLeavesTheStagesAndNoDailyBoard) {
    // The empty entry stands for no daily file and has to come first, since later passes leave one
    // in the folder. The log is emptied so that each pass counts its own errors. A broken daily
    // file logs one error but changes neither the stages nor LastLoadEnd.
    for (const char* daily : {"", "<html>", "{}"}) {
        SCOPED_TRACE(daily);
        log.entries.clear();
        WriteMapFile(0, MapFileOf(2));
        if (*daily) {
            maps.Write(StageCatalogue::DAILY_FILE_NAME, daily);
        }
        LoadFrom(maps.path());
        EXPECT_EQ(catalogue.stages().size(), 2u);
        EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::AllFilesRead);
        EXPECT_TRUE(catalogue.dailyLayouts().empty());
        EXPECT_EQ(log.Lines(LogType::Error).size(), *daily ? 1u : 0u);
    }
}

TEST_F(StageCatalogueTest, FetchesTheDailyLayoutsFromTheServerUnlessTheStagesFailed) {
    {
        LocalHttpServer server(
            {{"/map.csv.0.txt", MapFileOf(2)}, {"/daily.csv.txt", MapFileOf(4)}});
        LoadFrom(server.url());
        EXPECT_EQ(catalogue.dailyLayouts().size(), 4u);
    }
    {
        LocalHttpServer server({{"/map.csv.0.txt", MapFileOf(2)},
                                {"/map.csv.1.txt", "<html>"},
                                {"/daily.csv.txt", MapFileOf(4)}});
        // This load reuses the catalogue, so the empty list also shows that the four earlier
        // layouts are dropped. Two requests mean that loading stopped at file 1 without asking for
        // the daily file.
        LoadFrom(server.url());
        EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::BrokenFile);
        EXPECT_TRUE(catalogue.dailyLayouts().empty());
        EXPECT_EQ(server.requests(), 2);
    }
}

// --- Web path
// -------------------------------------------------------------------------------------

TEST_F(StageCatalogueTest, FetchesMapFilesFromAnHttpServerUntilNotFound) {
    LocalHttpServer server(
        {{"/map.csv.0.txt", MapFileOf(10, 1)}, {"/map.csv.1.txt", MapFileOf(12, 11)}});
    LoadFrom(server.url());

    EXPECT_EQ(*completions, 1);
    ASSERT_EQ(catalogue.stages().size(), 22u);
    EXPECT_EQ(catalogue.MaxWorld(), 2);
    // Stage 18 is the eighth record of file 1, whose Difficulty starts at 11: 11 + 7 = 18.
    EXPECT_EQ(catalogue.GetStage(18)->Difficulty, 18);
    // The two files, the miss that ends the series and the daily board's file.
    EXPECT_EQ(server.requests(), 4);
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::AllFilesRead);
}

TEST_F(StageCatalogueTest, BrokenFileOnTheServerStopsTheLoading) {
    LocalHttpServer server({{"/map.csv.0.txt", MapFileOf(2)}, {"/map.csv.1.txt", "<html>"}});
    LoadFrom(server.url());
    Frames(10);

    EXPECT_EQ(*completions, 0);
    EXPECT_EQ(catalogue.stages().size(), 2u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::BrokenFile);
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(server.url() + "map.csv.1.txt"));
}

// A failed connection still completes the load, with one warning; LastLoadEnd tells it from a
// series that merely ended.
TEST_F(StageCatalogueTest, UnreachableServerEndsTheLoadingLikeAMissingFile) {
    LoadFrom(UnreachableUrl());

    EXPECT_EQ(*completions, 1);
    EXPECT_TRUE(catalogue.stages().empty());
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::ServerUnreachable);
}

// The status is a code, a space and a phrase; the test cuts it at the first space to find the code
// in the warning.
struct ServerErrorCase {
    const char* name;
    const char* status;
};

class ServerErrorTest : public StageCatalogueTest,
                        public ::testing::WithParamInterface<ServerErrorCase> {};

// Only "not found" ends the series: any other error may hide stages behind it.
TEST_P(ServerErrorTest, AnErrorInTheMiddleOfTheSeriesIsNoEnd) {
    const std::string status = GetParam().status;
    // The chosen status answers every path but file 0, the daily file included, so the single
    // warning also shows that none is added for that file.
    LocalHttpServer server([status](const std::string& path) {
        if (path == "/map.csv.0.txt") {
            return HttpReply{HttpReply::Kind::Whole, "200 OK", MapFileOf(3)};
        }
        return HttpReply{HttpReply::Kind::Whole, status, "no"};
    });
    LoadFrom(server.url());

    EXPECT_EQ(catalogue.stages().size(), 3u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::ServerError);
    EXPECT_EQ(*completions, 1) << "the game goes on with the stages it has";
    auto warnings = log.Lines(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("map.csv.1.txt: the server answered " +
                                       status.substr(0, status.find(' '))));
}

// 410 and 302 might pass for an end or a success, but both must be reported like the 500.
INSTANTIATE_TEST_SUITE_P(Statuses, ServerErrorTest,
                         ::testing::Values(ServerErrorCase{"InternalError", "500 Server Error"},
                                           ServerErrorCase{"Forbidden", "403 Forbidden"},
                                           ServerErrorCase{"Gone", "410 Gone"},
                                           ServerErrorCase{"Redirect", "302 Found"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageCatalogueTest, AnEndlessBodyIsCutAtTheLimitAndFailsThatFile) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/map.csv.0.txt") {
            return HttpReply{HttpReply::Kind::Whole, "200 OK", MapFileOf(2)};
        }
        // This reply never finishes, so the load can end in time only if the client stops reading
        // at the limit.
        return HttpReply{HttpReply::Kind::Endless, "", ""};
    });
    LoadFrom(server.url());
    Frames(2);

    EXPECT_EQ(catalogue.stages().size(), 2u);
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::BrokenFile);
    auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("map.csv.1.txt cannot be used: it holds more than 1048576"));
    // What the socket buffers hold beyond the cut is small next to the body that never ends.
    EXPECT_LT(server.bodyBytesSent(), 16 * MAX_MAP_FILE_BYTES);
}

// No reply of "not found" ends this series, only the catalogue's own limit. With one stage in each
// file, the stage count equals the number of files read. Reaching the limit still completes the
// load.
TEST_F(StageCatalogueTest, AServerWithEveryFileNumberIsReadUpToTheMostFilesWithOneWarning) {
    LocalHttpServer server([](const std::string&) {
        return HttpReply{HttpReply::Kind::Whole, "200 OK", MapFileOf(1)};
    });
    LoadFrom(server.url());

    // Every file the catalogue takes and the daily board's file.
    EXPECT_EQ(server.requests(), MAX_MAP_FILES + 1);
    EXPECT_EQ(catalogue.stages().size(), static_cast<std::size_t>(MAX_MAP_FILES));
    EXPECT_EQ(catalogue.LastLoadEnd(), CatalogueLoadEnd::TooManyFiles);
    EXPECT_EQ(*completions, 1);
    auto warnings = log.Lines(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("at most 256 map files"));
}

// The folder holds a good file 0, so an empty catalogue means the scheme was turned down, not that
// nothing was there.
TEST_F(StageCatalogueTest, OnlyHttpAndHttpsAreFetched) {
    WriteMapFile(0, MapFileOf(3));
    LoadFrom("file://" + maps.path());

    EXPECT_EQ(*completions, 1);
    EXPECT_TRUE(catalogue.stages().empty());
}

TEST_F(StageCatalogueTest, StoppingTheLoadingReleasesThePendingRequest) {
    // The second argument lists paths whose requests the server keeps open without an answer, so
    // the load is stopped in the middle of a request.
    LocalHttpServer server({}, {"/map.csv.0.txt"});
    StartLoading(server.url());
    FramesUntil([&] { return server.holding(); });
    ASSERT_TRUE(server.holding());

    // Destroying the node ends the sequence running on its component; the runner pointer must not
    // be used after this.
    runner->node()->Destroy();
    Frames(1);
    // The server sees the closed connection in its own time, so the test polls for up to 200 x 10
    // ms, two seconds. No frames run meanwhile: the request has to be let go by then.
    for (int wait = 0; wait < 200 && !server.heldClientHungUp(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(server.heldClientHungUp());
    EXPECT_EQ(*completions, 0);
}

}  // namespace
}  // namespace velmora::testing
