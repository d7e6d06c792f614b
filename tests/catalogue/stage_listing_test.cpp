/*
 * Checks the text listing of a catalogue: ListStages loads from a folder or an address, writes a
 * JSON line per stage and a summary to one stream and messages to another, and returns 0 or 1. A
 * listing cut short still prints the stages it got and a normal summary, so the tests read both
 * streams together with the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/LocalHttpServer.h"
#include "catalogue/MapFiles.h"
#include "catalogue/StageListing.h"
#include "support/EngineFixture.h"
#include "support/TextLines.h"

namespace velmora::testing {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

json TwoStages() {
    // The pictures are 5, 5, 1001 and 1001, an even count, so none is blanked.
    json first = {{"X", 3},
                  {"Y", 2},
                  {"CropX", 0},
                  {"CropY", 0},
                  {"Difficulty", 4},
                  {"WallTop", true},
                  {"WallLeft", false},
                  {"WallBottom", false},
                  {"WallRight", true},
                  {"ADStage", false},
                  {"GoldenTime", 30},
                  {"ColorPreset", "B"},
                  {"Map", {{0, 0, 0, 0}, {0, 5, 5, 9001}, {0, 1001, 1001, 5301}}}};
    // Most fields are left out to show what the listing prints for them: 0, false or null. The row
    // holds three cells for a width of four.
    json second = {{"X", 4}, {"Y", 1}, {"Map", {{0}, {0, 8, 8, 8}}}};
    return json::array({first, second});
}

TEST(StageListing, PrintsOneLinePerStageThenTheSummary) {
    TempFolder data;
    data.Write("map.csv.0.txt", TwoStages().dump());
    std::ostringstream out;
    std::ostringstream err;

    // The result is 0 although a cell is missing: that is logged but does not fail the listing.
    // MapConverted is printed row by row, so the 3 x 2 stage gives two lists of three.
    EXPECT_EQ(ListStages(data.path(), out, err), 0);

    EXPECT_THAT(
        LinesOf(out.str()),
        ElementsAre(
            R"({"Index":1,"WorldNo":1,"No":1,"X":3,"Y":2,"CropX":0,"CropY":0,"Difficulty":4,"WallTop":true,)"
            R"("WallLeft":false,"WallBottom":false,"WallRight":true,"ADStage":false,"GoldenTime":30,)"
            R"("ColorPreset":"B","MapConverted":[[1,1,9001],[1001,1001,5301]]})",
            R"({"Index":2,"WorldNo":1,"No":2,"X":4,"Y":1,"CropX":0,"CropY":0,"Difficulty":0,"WallTop":false,)"
            R"("WallLeft":false,"WallBottom":false,"WallRight":false,"ADStage":false,"GoldenTime":0,)"
            R"("ColorPreset":null,"MapConverted":[[1,1,0,0]]})",
            R"({"MaxWorld":1,"Stages":2})"));
    // Record 1 reads one cell past the end of its row; its odd third picture is blanked.
    EXPECT_THAT(LinesOf(err.str()), ElementsAre("1"));
}

// A folder without map files is a valid, empty catalogue, so this succeeds where an unreachable
// server fails.
TEST(StageListing, EmptyFolderListsNothingButTheSummary) {
    TempFolder data;
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(ListStages(data.path(), out, err), 0);

    EXPECT_EQ(out.str(), "{\"MaxWorld\":0,\"Stages\":0}\n");
    EXPECT_THAT(err.str(), ::testing::HasSubstr("no map files"));
}

TEST(StageListing, ListsStagesServedOverHttp) {
    LocalHttpServer server({{"/map.csv.0.txt", MapFileOf(15)}, {"/map.csv.1.txt", MapFileOf(1)}});
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(ListStages(server.url(), out, err), 0);

    auto lines = LinesOf(out.str());
    // Sixteen stages and the summary; element 15 is the sixteenth stage, the first of world 2.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(json::parse(lines[15])["WorldNo"], 2);
    EXPECT_EQ(lines.back(), R"({"MaxWorld":2,"Stages":16})");
}

TEST(StageListing, AnUnreachableServerListsWhatWasFetchedAndFails) {
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(ListStages(UnreachableUrl(), out, err), 1);

    EXPECT_EQ(out.str(), "{\"MaxWorld\":0,\"Stages\":0}\n");
    EXPECT_THAT(err.str(), ::testing::HasSubstr("cannot fetch"));
    EXPECT_THAT(err.str(), ::testing::HasSubstr("incomplete"));
}

// A listing that stopped early lists what it read and fails, whatever stopped it.
TEST(StageListing, AListingCutShortFails) {
    TempFolder broken;
    broken.Write("map.csv.0.txt", MapFileOf(2));
    broken.Write("map.csv.1.txt", "[{\"X\":");
    LocalHttpServer failing([](const std::string& path) {
        return path == "/map.csv.0.txt" ? HttpReply{HttpReply::Kind::Whole, "200 OK", MapFileOf(2)}
                                        : HttpReply{HttpReply::Kind::Whole, "500 Oops", ""};
    });
    // The folder and the server are declared before the cases and outlive the loop that reads from
    // them.
    const struct {
        std::string folder;
        const char* reason;
    } cases[] = {
        {broken.path(), "a map file is broken"},
        {failing.url(), "the server answered a map file with an error"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;

        EXPECT_EQ(ListStages(c.folder, out, err), 1) << c.folder;

        // Both sources give two good stages before they fail, so the summary is the same and only
        // the reason differs.
        EXPECT_EQ(LinesOf(out.str()).back(), R"({"MaxWorld":1,"Stages":2})");
        EXPECT_THAT(err.str(), ::testing::HasSubstr(std::string("incomplete: ") + c.reason));
    }
}

}  // namespace
}  // namespace velmora::testing
