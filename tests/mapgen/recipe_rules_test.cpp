/*
 * Checks which worlds are refused and what the error says. Text that cannot be read fails in
 * ParseWorld with file and line, while a readable stage that breaks a board rule fails in
 * ValidateWorlds with world and stage. Both raise ToolError, and ValidationError turns the second
 * kind into a string so that refused and accepted worlds are checked alike. Tables of cases drive
 * both groups, and a separate test pins the scale chosen for a number of cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "recipe.h"
#include "rules/Grid.h"
#include "stage_rules.h"
#include "stage_text.h"
#include "velmora_tools/recipe.h"

namespace mapgen_test {
namespace {

using mapgen::ParseWorld;
using mapgen::ValidateWorlds;

// The message of the error validating a world raises, or "" when it passes.
std::string ValidationError(const std::string& worldText) {
    // Parsing happens inside the try as well, so a typing mistake in a test's world also comes
    // back as a message. That is why the tests look for the expected wording. Exceptions of other
    // types pass through and fail the test.
    try {
        ValidateWorlds({ParseWorld(worldText, "bad.txt")});
    } catch (const vtools::ToolError& e) {
        return e.what();
    }
    return "";
}

// One stage that parses but must not validate. The name becomes part of the test name, so it has
// to be unique and made of letters and digits. The text leaves out the `stage` line, which the
// test puts in front.
struct BadStage {
    const char* name;
    const char* text;
    const char* expected;  // part of the message that says what is wrong
};

// Holds no state; it only ties the cases to the test body.
class RefusedStage : public testing::TestWithParam<BadStage> {};

TEST_P(RefusedStage, IsRefusedNamingWorldAndStage) {
    const BadStage& c = GetParam();
    // Position 7 is neither first nor last, so the stage number in the message has to come from
    // counting. The other fourteen stages are valid and cannot be the source of the error.
    const std::string message = ValidationError(WorldWith(7, std::string("stage Bad\n") + c.text));
    EXPECT_NE(message.find("world 1 \"Test\" (bad.txt) stage 7 \"Bad\""), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// Eleven columns with both sides open make a board 13 cells wide; fourteen rows on a narrow
// board make one 16 high, past what the scale table can shrink to the screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStage,
    testing::Values(
        BadStage{"OddPictures", "difficulty 5\n|###\n|##.\n", "odd number of picture cells (5"},
        BadStage{"QuestionMakesOdd", "difficulty 5\n|?#\n|#.\n", "odd number of picture cells (3"},
        BadStage{"NumberOnThreeCells", "difficulty 5\n|1##1\n|#1##\n|###.\n",
                 "number 1 is on 3 cells"},
        BadStage{"NumberOnOneCell", "difficulty 5\n|1##2\n|#2##\n|###.\n",
                 "number 1 is on 1 cells"},
        BadStage{"TooWide", "difficulty 5\n|###########\n|###########\n", "width 13 > 12"},
        BadStage{"TooTall",
                 "difficulty 5\n|####\n|####\n|####\n|####\n|####\n|####\n|####\n|####\n"
                 "|####\n|####\n|####\n|####\n|####\n|####\n",
                 "height less three 13 > 12"},
        BadStage{"TooManyPictures",
                 "difficulty 5\nclosed all\n|##########\n|##########\n|##########\n|##########\n"
                 "|##########\n|##########\n|##########\n|##########\n|##########\n"
                 "|##########\n|##########\n",
                 "110 picture cells, more than 100"},
        BadStage{"DifficultyBelowOne", "difficulty -1\n|##\n", "difficulty -1 is below 1"},
        BadStage{"NothingToRemove", "difficulty 5\n|X..X\n", "nothing to remove"},
        BadStage{"CellsWalledInByStones", "difficulty 5\nclosed all\n|#X##\n|XX##\n|###.\n",
                 "cells stay stuck"},
        BadStage{"NumberBehindTheNextNumber", "difficulty 5\nclosed all\n|12\n|21\n",
                 "cells stay stuck"}),
    [](const testing::TestParamInfo<BadStage>& info) { return info.param.name; });

// Twelve columns fit only when neither side adds a border column.
TEST(RecipeRules, WideOnlyCountsAsWideWithItsOpenSides) {
    // The open right side adds one column: 12 + 1 = 13, over the limit of 12.
    EXPECT_NE(ValidationError(WorldWith(7,
                                        "stage Bad\ndifficulty 5\nclosed left\n"
                                        "|############\n|############\n")),
              "");
    // With both sides closed nothing is added and the width stays at exactly 12.
    EXPECT_EQ(ValidationError(WorldWith(7,
                                        "stage Edge\ndifficulty 5\nclosed left right\n"
                                        "|############\n|############\n")),
              "");
}

// Sits on several limits at once: 100 picture cells, the lowest difficulty, and a width of 10 + 2
// = 12 with both sides open. It also takes the last place in the world.
TEST(RecipeRules, AcceptsTheLargestLegalStage) {
    std::string hundred = "stage Hundred\ndifficulty 1\n";
    for (int row = 0; row < 10; ++row) {
        hundred += "|##########\n";
    }
    EXPECT_EQ(ValidationError(WorldWith(15, hundred)), "");
}

// Cells -> the best scale: 4 x 7 holds 28 cells at the four-wide scale, 29 need five wide; past
// 11 x 14 only the twelve-wide scale is left.
TEST(RecipeRules, LargestScaleForACellCountIsThatOfTheUprightBoard) {
    struct Case {
        int cells;
        float scale;
    };
    // The counts come in neighbouring pairs around each step, such as 18 and 19 or 154 and 155, so
    // a boundary that is off by one shows up. The 400 checks that the smallest scale also serves
    // counts far past the last step.
    for (const Case c : {Case{1, 2.0f}, Case{18, 2.0f}, Case{19, 1.8f}, Case{28, 1.8f},
                         Case{29, 1.7f}, Case{108, 1.15f}, Case{109, 1.07f}, Case{154, 1.0f},
                         Case{155, 0.95f}, Case{180, 0.95f}, Case{400, 0.95f}}) {
        EXPECT_EQ(mapgen::LargestScaleFor(c.cells), c.scale) << c.cells << " cells";
    }
    // Only the product reaches the function, so 9 x 12 and 12 x 9 both ask about 108 cells. The
    // answer must equal the scale of the upright board and beat that of the lying one.
    EXPECT_EQ(mapgen::LargestScaleFor(9 * 12), velmora::rules::BoardScale(9, 12));
    EXPECT_LT(velmora::rules::BoardScale(12, 9), mapgen::LargestScaleFor(12 * 9));
}

TEST(RecipeRules, RefusesWorldsTheGameWouldNumberWrongly) {
    std::string shortWorld = WorldWith(0, "");
    // Searching from the end finds the fifteenth stage, and erasing from there to the end of the
    // text leaves fourteen.
    shortWorld.erase(shortWorld.rfind("stage Plain"));
    EXPECT_NE(ValidationError(shortWorld).find("14 stages, a world has 15"), std::string::npos);

    std::string badPreset = WorldWith(0, "");
    // The replaced length of 8 is that of `preset A`, so the line break after it stays.
    badPreset.replace(badPreset.find("preset A"), 8, "preset E");
    EXPECT_NE(ValidationError(badPreset).find("preset must be A, B, C or D"), std::string::npos);
}

// Unlike BadStage, the text is a whole file, so the line in the expected message counts from its
// first character.
struct BadSyntax {
    const char* name;
    const char* text;
    const char* expected;
};

class RefusedSyntax : public testing::TestWithParam<BadSyntax> {};

TEST_P(RefusedSyntax, NamesFileAndLine) {
    try {
        // Only the parser runs. These worlds have a single stage, which validation would refuse
        // for a different reason.
        ParseWorld(GetParam().text, "w.txt");
        // Reached only when the parser accepted the text.
        FAIL() << "parsed";
    } catch (const vtools::ToolError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSyntax,
    testing::Values(BadSyntax{"RaggedRows", "world W\npreset A\nstage S\ndifficulty 2\n|##\n|###\n",
                              "w.txt:6: shape row of 3 cells in a shape 2 wide"},
                    BadSyntax{"UnknownCell", "world W\npreset A\nstage S\ndifficulty 2\n|#@\n",
                              "w.txt:5: unknown cell character `@`"},
                    BadSyntax{"UnknownSide", "world W\npreset A\nstage S\nclosed up\n",
                              "w.txt:4: `closed` takes none, all or sides"},
                    BadSyntax{"UnknownSetting", "world W\npreset A\nstage S\ncolour red\n",
                              "w.txt:4: unknown setting `colour`"},
                    BadSyntax{"NotANumber", "world W\npreset A\nstage S\ndifficulty easy\n",
                              "w.txt:4: `easy` is not a whole number"},
                    BadSyntax{"SettingBeforeStage", "world W\npreset A\ndifficulty 3\n",
                              "w.txt:3: a stage setting before the first `stage` line"},
                    BadSyntax{"ShapeRowWithoutBar",
                              "# a comment\nworld W\npreset A\nstage S\ndifficulty 2\n|##\n  # #\n",
                              "w.txt:7: this reads as a shape row"},
                    BadSyntax{"StageWithoutShape", "world W\npreset A\nstage Empty\ndifficulty 3\n",
                              "w.txt:3: stage \"Empty\" has no shape rows"}),
    [](const testing::TestParamInfo<BadSyntax>& info) { return info.param.name; });

}  // namespace
}  // namespace mapgen_test
