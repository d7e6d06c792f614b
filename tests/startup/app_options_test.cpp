/*
 * Pins down the command line: ParseOptions turns a list of arguments into a ParsedOptions that
 * holds either usable options or an error text. The tests cover the defaults, a line with nearly
 * every option at once, language names, a table of refused lines and the help text. Several
 * accepted values have a refused neighbour in the table, so the two together mark where a limit
 * lies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/AppOptions.h"

namespace velmora {
namespace {

using Args = std::vector<std::string>;

// The seed and the quit time are optionals, so "not given" stays distinct from a given 0.
TEST(AppOptionsTest, EmptyCommandLineGivesTheDefaults) {
    ParsedOptions parsed = ParseOptions({});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const AppOptions& o = parsed.options;
    EXPECT_EQ(o.windowWidth, 450);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.today.empty()) << "the clock's day";
    EXPECT_FALSE(o.daily);
    EXPECT_FALSE(o.quitAfter.has_value());
    EXPECT_TRUE(o.data.empty());
    EXPECT_TRUE(o.storage.empty());
    EXPECT_TRUE(o.screenshots.empty());
    EXPECT_EQ(o.runs, 1);
}

// Values come both as the next argument (--seed N) and after an equals sign (--runs=3), and both
// forms must work in one line. The seed is 2^64 - 1, the largest that 64 unsigned bits hold; one
// more is refused in the table below. 2028 is a leap year, so its 29 February is a real day, while
// that of 2027 is refused. --runs is accepted here because --check-stages is present.
TEST(AppOptionsTest, EveryOptionIsStored) {
    ParsedOptions parsed = ParseOptions({"--data",
                                         "https://example.com/maps",
                                         "--storage",
                                         "/tmp/s",
                                         "--window",
                                         "720x1280",
                                         "--fullscreen",
                                         "--seed",
                                         "18446744073709551615",
                                         "--today",
                                         "2028-02-29",
                                         "--daily",
                                         "--lang",
                                         "Chinese_Simplified",
                                         "--script",
                                         "demo.txt",
                                         "--autoplay",
                                         "--trace",
                                         "t.jsonl",
                                         "--screenshot",
                                         "1.5:a.png",
                                         "--screenshot=0:b:c.png",
                                         "--quit-after",
                                         "2.25",
                                         "--list-stages",
                                         "--check-stages",
                                         "--runs=3",
                                         "--help"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const AppOptions& o = parsed.options;
    EXPECT_EQ(o.data, "https://example.com/maps");
    EXPECT_EQ(o.storage, "/tmp/s");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.headless);
    // Comparing an optional with a plain value also fails when the optional is empty, so this
    // checks both that the seed was set and what it is.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.today, "2028-02-29");
    EXPECT_TRUE(o.daily);
    EXPECT_EQ(o.language, "Chinese_Simplified");
    EXPECT_EQ(o.script, "demo.txt");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.trace, "t.jsonl");
    // The count is asserted, not just expected, because the lines below index both entries. They
    // also show that a repeated --screenshot adds to the list in the order given, without
    // replacing the earlier one.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].seconds, 1.5);
    EXPECT_EQ(o.screenshots[0].path, "a.png");
    // Only the first colon separates the time, so a file name may hold colons.
    EXPECT_DOUBLE_EQ(o.screenshots[1].seconds, 0);
    EXPECT_EQ(o.screenshots[1].path, "b:c.png");
    EXPECT_EQ(o.quitAfter, 2.25);
    EXPECT_TRUE(o.listStages);
    EXPECT_TRUE(o.checkStages);
    EXPECT_EQ(o.runs, 3);
    EXPECT_TRUE(o.help);
    // Headless draws nothing, so it goes without --screenshot.
    EXPECT_TRUE(ParseOptions({"--headless", "--autoplay"}).options.headless);
}

// The name is stored exactly as typed, including letters outside ASCII; the parser does not turn
// it into a code or another spelling.
TEST(AppOptionsTest, ALanguageMayBeNamedInItsOwnScript) {
    for (const char* name : {"de", "pt-BR", "Español", "Français", "Русский"}) {
        ParsedOptions parsed = ParseOptions({"--lang", name});
        EXPECT_TRUE(parsed.ok()) << name << ": " << parsed.error;
        EXPECT_EQ(parsed.options.language, name);
    }
}

// One refused command line. `mentions` is searched for as a substring of the error; where it
// carries single quotes, the whole faulty value has to be quoted back, so '450x800x2' cannot be
// reported as just its bad tail.
struct BadCase {
    Args args;
    std::string mentions;  // the error names what is wrong
};

class AppOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

// The error must also hold no line break, so that it prints as a single line.
TEST_P(AppOptionsBadTest, IsRefusedWithOneLineNamingTheProblem) {
    ParsedOptions parsed = ParseOptions(GetParam().args);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
}

// Some rows differ in how the next argument is read: after --data, "--headless" counts as an
// option and the value is missing, but after --seed, "-1" is taken as the value and refused as a
// number. An empty value is treated like a missing one, both for "--data=" and for an empty
// argument after --lang. Other rows refuse options that are fine alone but not in their company:
// --runs without --check-stages, and --screenshot together with --headless.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AppOptionsBadTest,
    ::testing::Values(
        BadCase{{"--bogus"}, "'--bogus'"}, BadCase{{"-x"}, "'-x'"}, BadCase{{"stray"}, "'stray'"},
        BadCase{{"--seed"}, "--seed needs a value"},
        BadCase{{"--data", "--headless"}, "--data needs a value"},
        BadCase{{"--data="}, "--data needs a value"},
        BadCase{{"--fullscreen=yes"}, "takes no value"}, BadCase{{"--window", "0x5"}, "'0x5'"},
        BadCase{{"--window", "450"}, "'450'"}, BadCase{{"--window", "450x"}, "'450x'"},
        BadCase{{"--window", "450x800x2"}, "'450x800x2'"},
        BadCase{{"--window", "99999x800"}, "'99999x800'"},
        BadCase{{"--window", "-450x800"}, "'-450x800'"}, BadCase{{"--seed", "-1"}, "'-1'"},
        BadCase{{"--seed", "12ab"}, "'12ab'"},
        BadCase{{"--seed", "18446744073709551616"}, "'18446744073709551616'"},
        BadCase{{"--check-stages", "--runs", "-1"}, "'-1'"},
        BadCase{{"--check-stages", "--runs", "0"}, "'0'"},
        BadCase{{"--runs", "2"}, "--check-stages"},
        BadCase{{"--headless", "--screenshot", "1:a.png"}, "needs a window"},
        BadCase{{"--quit-after", "-1"}, "'-1'"}, BadCase{{"--quit-after", "nan"}, "'nan'"},
        BadCase{{"--quit-after", "soon"}, "'soon'"},
        BadCase{{"--screenshot", "shot.png"}, "'shot.png'"},
        BadCase{{"--screenshot", "1:"}, "'1:'"}, BadCase{{"--screenshot", "x:a.png"}, "'x:a.png'"},
        BadCase{{"--lang", ""}, "needs a value"}, BadCase{{"--lang", "de\tx"}, "'de\tx'"},
        BadCase{{"--data", "ftp://host/maps"}, "'ftp://host/maps'"},
        BadCase{{"--data", "https://"}, "'https://'"},
        BadCase{{"--today", "2027-02-29"}, "'2027-02-29'"},
        BadCase{{"--today", "02/01/2027"}, "'02/01/2027'"}, BadCase{{"--today"}, "needs a value"},
        BadCase{{"--daily=yes"}, "takes no value"}));

// The option names are written out by hand, so a new option is checked only once it is added here.
TEST(AppOptionsTest, HelpListsEveryOptionOnItsOwnLine) {
    std::string help = HelpText();
    for (const char* option :
         {"--data", "--storage", "--window", "--fullscreen", "--headless", "--seed", "--today",
          "--daily", "--lang", "--script", "--autoplay", "--trace", "--screenshot", "--quit-after",
          "--list-stages", "--check-stages", "--runs", "--help"}) {
        // The line break and two spaces tie the match to the start of an indented line, so a
        // mention inside another option's description does not count. The space behind the name
        // keeps a longer option with the same beginning from matching.
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace velmora
