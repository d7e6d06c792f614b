/*
 * Checks how script text turns into a list of timed steps or a single error message. ParseScript
 * takes the text and a name that it puts in front of its errors, while LoadScript takes a path and
 * reads the text from disk. Both return a ParsedScript, whose ok() has to hold before a test reads
 * its steps. The malformed inputs are table cases of one parameterised test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ScriptPlayer.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

using Action = ScriptStep::Action;

TEST(ScriptParseTest, ReadsEveryActionWithCommentsAndBlankLines) {
    ParsedScript script = ParseScript(
        "# a demo\n"
        "\n"
        "0.5 press 360 640\n"
        "  0.6\tmove 380.5 641   # dragging\n"
        "0.7 release 380 641\n"
        "2 tap 10 20 3\n"
        "2.5 tap@screen 225 400\n"
        "3 back\n"
        "3.5 console\n",
        "demo.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 7u);
    const ScriptStep& press = script.steps[0];
    EXPECT_EQ(press.action, Action::Press);
    EXPECT_DOUBLE_EQ(press.time, 0.5);
    EXPECT_FLOAT_EQ(press.point.x, 360);
    EXPECT_FLOAT_EQ(press.point.y, 640);
    EXPECT_EQ(press.line, 3);
    EXPECT_EQ(script.steps[1].action, Action::Move);
    EXPECT_FLOAT_EQ(script.steps[1].point.x, 380.5f);
    // Leading spaces, a tab between fields and a trailing comment must not disturb the step or its
    // line number.
    EXPECT_EQ(script.steps[1].line, 4);
    EXPECT_EQ(script.steps[2].action, Action::Release);
    EXPECT_EQ(script.steps[3].action, Action::Tap);
    EXPECT_EQ(script.steps[3].finger, 3);
    EXPECT_FALSE(script.steps[3].screenPixels);
    EXPECT_TRUE(script.steps[4].screenPixels);
    // The finger is an optional third number: the tap above gave 3, and a step without one gets 0.
    EXPECT_EQ(script.steps[4].finger, 0);
    EXPECT_EQ(script.steps[5].action, Action::Back);
    EXPECT_EQ(script.steps[6].action, Action::Console);
}

struct BadLine {
    std::string text;
    // The error has to start with this text, while the next field may stand anywhere in it.
    std::string location;
    std::string mentions;
};

class ScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLineTest, NamesFileLineAndProblem) {
    ParsedScript script = ParseScript(GetParam().text, "s.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_TRUE(script.steps.empty());
    // A reverse search limited to position 0 only matches a prefix, so a result of 0 means the
    // error starts with the location.
    EXPECT_EQ(script.error.rfind(GetParam().location, 0), 0u) << script.error;
    EXPECT_NE(script.error.find(GetParam().mentions), std::string::npos) << script.error;
    EXPECT_EQ(script.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptBadLineTest,
                         ::testing::Values(BadLine{"1 prss 1 2\n", "s.txt:1: ", "'prss'"},
                                           BadLine{"# ok\n1 tap 1 2\nsoon tap 1 2\n",
                                                   "s.txt:3: ", "'soon'"},
                                           BadLine{"-1 tap 1 2\n", "s.txt:1: ", "'-1'"},
                                           BadLine{"1\n", "s.txt:1: ", "action"},
                                           BadLine{"1 tap 1\n", "s.txt:1: ", "X Y"},
                                           BadLine{"1 tap 1 2 3 4\n", "s.txt:1: ", "X Y"},
                                           BadLine{"1 tap 1 y\n", "s.txt:1: ", "'1 y'"},
                                           BadLine{"1 tap 1 2 10\n", "s.txt:1: ", "'10'"},
                                           BadLine{"1 tap 1 2 0.5\n", "s.txt:1: ", "'0.5'"},
                                           BadLine{"1 back 5\n", "s.txt:1: ", "back"},
                                           BadLine{"1 console 5\n", "s.txt:1: ", "console"},
                                           BadLine{"2 tap 1 2\n1 tap 1 2\n", "s.txt:2: ", "line 1"},
                                           BadLine{"1 tap@screen\n", "s.txt:1: ", "X Y"}));

TEST(ScriptParseTest, ALeadingByteOrderMarkIsSkippedAndAnyOtherIsAnError) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, so the 1 of the script would become part of it.
    ParsedScript marked = ParseScript(
        "\xEF\xBB\xBF"
        "1 tap 5 6\n",
        "bom.txt");
    ASSERT_TRUE(marked.ok()) << marked.error;
    ASSERT_EQ(marked.steps.size(), 1u);
    EXPECT_EQ(marked.steps[0].action, Action::Tap);

    ParsedScript later = ParseScript(
        "1 tap 5 6\n\xEF\xBB\xBF"
        "2 back\n",
        "bom.txt");
    EXPECT_EQ(later.error.rfind("bom.txt:2: ", 0), 0u) << later.error;
}

TEST(ScriptParseTest, MissingFileIsReportedWithItsPath) {
    ParsedScript script = LoadScript("/nonexistent/velmora-script.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error.find("/nonexistent/velmora-script.txt"), std::string::npos);
}

class ScriptFileTest : public testing::EngineFixture {};

TEST_F(ScriptFileTest, LoadsFromDisk) {
    // The file goes through the fixture's storage, and File gives the full path that LoadScript
    // needs.
    storage->Write("demo.txt", "1 tap 5 6\n");
    ParsedScript script = LoadScript(storage->File("demo.txt"));
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].action, Action::Tap);
}

}  // namespace
}  // namespace velmora
