/*
 * Checks the relaxed switch and the daily results that PlayModes keeps in modes.json, from
 * recording through saving to loading. Results go in through RecordDaily, which keeps the best
 * play of a day, and StreakOn counts back over them. The fixture gives the tests a storage folder,
 * and files are put there by hand to see what LoadFromDisk makes of missing, damaged or partly
 * wrong content. A damaged file costs the player as little as possible: good records stay, and the
 * old text is copied aside with one warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "platform/core/Files.h"
#include "progress/PlayModes.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Parse gives an empty optional for a day that does not exist, and value() then throws, so a
// mistyped date in a test fails at once.
CalendarDay Day(const char* text) {
    return CalendarDay::Parse(text).value();
}

class PlayModesTest : public EngineFixture {
  protected:
    std::string ModesFile() const { return storage->File("modes.json"); }
    std::string KeptFile() const { return storage->File("modes.json.damaged"); }
    std::string StoredText() const { return Files::ReadText(ModesFile()).value_or("<no file>"); }
};

TEST_F(PlayModesTest, StoresTheSwitchAndTheDailyResultsAsOneLine) {
    PlayModes modes;
    EXPECT_FALSE(modes.relaxed) << "the classic game is the default";
    modes.relaxed = true;
    // The later day is recorded first on purpose: the stored list below runs in order of day, not
    // of recording.
    modes.RecordDaily(Day("2027-01-03"), 61.25, 0);
    modes.RecordDaily(Day("2027-01-02"), 83.5, 2);

    modes.SaveToDisk();

    EXPECT_EQ(StoredText(), R"({"daily":[{"day":"2027-01-02","hints":2,"time":83.5},)"
                            R"({"day":"2027-01-03","hints":0,"time":61.25}],"relaxed":true})"
                            "\n");
    const PlayModes loaded = PlayModes::LoadFromDisk();
    EXPECT_TRUE(loaded.relaxed);
    EXPECT_EQ(loaded.daily, modes.daily);
}

TEST_F(PlayModesTest, AFailedSaveThrowsAndIsRememberedUntilOneSucceeds) {
    // A folder with the file's name makes the write fail. It stays empty, so the plain remove
    // below can take it away again.
    std::filesystem::create_directories(ModesFile());
    PlayModes modes;
    EXPECT_THROW(modes.SaveToDisk(), std::runtime_error);
    EXPECT_TRUE(modes.LastSaveFailed());
    std::filesystem::remove(ModesFile());
    modes.SaveToDisk();
    EXPECT_FALSE(modes.LastSaveFailed());
}

TEST_F(PlayModesTest, AMissingFileGivesFreshModesAndNoFile) {
    const PlayModes modes = PlayModes::LoadFromDisk();
    EXPECT_FALSE(modes.relaxed);
    EXPECT_TRUE(modes.daily.empty());
    EXPECT_FALSE(std::filesystem::exists(ModesFile()));
}

TEST_F(PlayModesTest, TheGameLoadsThemWithThePlayerRecord) {
    storage->Write("modes.json", R"({"relaxed":true,"daily":[]})");
    // There are no current modes until the manager has started, so a caller before that point gets
    // null.
    EXPECT_EQ(MainManager::CurrentModes(), nullptr);

    ASSERT_TRUE(StartMainManager(DataFolder(), 120)->IsReady());

    ASSERT_NE(MainManager::CurrentModes(), nullptr);
    EXPECT_TRUE(MainManager::CurrentModes()->relaxed);
}

TEST_F(PlayModesTest, KeepsTheDaysBestPlay) {
    PlayModes modes;
    const CalendarDay day = Day("2027-01-02");
    EXPECT_EQ(modes.DailyOn(day), nullptr);
    EXPECT_TRUE(modes.RecordDaily(day, 90, 3));
    // Time decides first and hints only break a tie. 95 seconds without hints loses to 90 with
    // three, 90 with one hint beats 90 with three, and 70 with four hints beats both. An equal
    // play is not an improvement and returns false.
    EXPECT_FALSE(modes.RecordDaily(day, 95, 0)) << "slower";
    EXPECT_TRUE(modes.RecordDaily(day, 90, 1)) << "as fast with fewer hints";
    EXPECT_FALSE(modes.RecordDaily(day, 90, 1));
    EXPECT_TRUE(modes.RecordDaily(day, 70, 4));
    ASSERT_NE(modes.DailyOn(day), nullptr);
    EXPECT_EQ(*modes.DailyOn(day), (DailyRecord{day, 70, 4}));
    EXPECT_EQ(modes.daily.size(), 1u);
    EXPECT_EQ(modes.DailyOn(day.Next()), nullptr);
}

TEST(PlayModesStreakTest, CountsTheDaysClearedOneAfterAnotherUpToToday) {
    struct Case {
        const char* name;
        std::vector<const char*> cleared;
        const char* today;
        int streak;
    };
    // The count starts at today, or at yesterday when today is not cleared yet, and goes back
    // until a day is missing. In AGapStartsAgain the 1st and the 31st count, the 30th is missing,
    // and so the two days before it add nothing to the 2.
    const Case cases[] = {
        {"NothingCleared", {}, "2027-01-02", 0},
        {"OnlyToday", {"2027-01-02"}, "2027-01-02", 1},
        {"YesterdayStillRuns", {"2027-01-01"}, "2027-01-02", 1},
        {"ThreeInARow", {"2026-12-31", "2027-01-01", "2027-01-02"}, "2027-01-02", 3},
        {"ThreeUpToYesterday", {"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-02", 3},
        {"AMissedDayEndsIt", {"2026-12-29", "2026-12-30"}, "2027-01-01", 0},
        {"AGapStartsAgain",
         {"2026-12-28", "2026-12-29", "2026-12-31", "2027-01-01"},
         "2027-01-01",
         2},
        {"OverAMonthsEnd", {"2027-02-27", "2027-02-28", "2027-03-01"}, "2027-03-01", 3},
        {"OverALeapDay", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3},
        // A clock set back leaves later records out of the count without ending the streak.
        {"DaysAfterToday", {"2027-01-01", "2027-01-02", "2027-01-09"}, "2027-01-02", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayModes modes;
        for (const char* day : c.cleared) {
            modes.RecordDaily(Day(day), 60, 0);
        }
        EXPECT_EQ(modes.StreakOn(Day(c.today)), c.streak);
    }
}

// A player who clears the board on two days running, restarting the game between them, then
// misses a day.
TEST_F(PlayModesTest, TheStreakSurvivesARestartGoesOnAndStartsAgainAfterAMissedDay) {
    PlayModes first;
    first.RecordDaily(Day("2027-01-02"), 80, 1);
    first.SaveToDisk();

    PlayModes second = PlayModes::LoadFromDisk();
    EXPECT_EQ(second.StreakOn(Day("2027-01-03")), 1) << "not yet played the next day";
    second.RecordDaily(Day("2027-01-03"), 75, 0);
    second.SaveToDisk();

    PlayModes third = PlayModes::LoadFromDisk();
    EXPECT_EQ(third.StreakOn(Day("2027-01-03")), 2);
    // The count may start no earlier than yesterday, the 4th, which has no record, so the two days
    // cleared before it are lost to the streak.
    EXPECT_EQ(third.StreakOn(Day("2027-01-05")), 0) << "the 4th was missed";
    third.RecordDaily(Day("2027-01-05"), 70, 0);
    EXPECT_EQ(third.StreakOn(Day("2027-01-05")), 1);
}

// One text that cannot be read as modes, with the name that the test gets in the output.
struct DamagedCase {
    const char* name;
    std::string text;
};

class DamagedModesFileTest : public PlayModesTest,
                             public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedModesFileTest, IsCopiedAsideWithAWarningAndReplacedByAFreshOne) {
    storage->Write("modes.json", GetParam().text);
    // The capture has to be in place before the load, because that is when the warning is written.
    LogCapture log;

    PlayModes modes = PlayModes::LoadFromDisk();

    EXPECT_FALSE(modes.relaxed);
    EXPECT_TRUE(modes.daily.empty());
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_EQ(Files::ReadText(KeptFile()).value_or("<no file>"), GetParam().text);
    // Loading copies the old text aside, and this save then puts a readable file in the place of
    // the damaged one.
    modes.SaveToDisk();
    EXPECT_TRUE(PlayModes::FromJson(StoredText()).has_value());
}

// The binary text is built with its length, since a plain C string would end at the first NUL and
// leave an empty file. The deep nesting checks that a long run of brackets is turned down like
// other wrong content.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedModesFileTest,
    ::testing::Values(DamagedCase{"BrokenJson", R"({"relaxed":tr)"}, DamagedCase{"Null", "null"},
                      DamagedCase{"Array", "[1,2]"},
                      DamagedCase{"TextForBool", R"({"relaxed":"yes"})"},
                      DamagedCase{"DailyNotAList", R"({"daily":{"day":"2027-01-02"}})"},
                      DamagedCase{"Binary", std::string("\0\1\2", 3)},
                      DamagedCase{"NestedDeep", R"({"daily":)" + std::string(1000, '[') +
                                                    std::string(1000, ']') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayModesTest, RecordsNoPlayCouldGiveAreLeftOutAndTheFileKeptAside) {
    struct Case {
        const char* name;
        std::string records;
        // What is read, as the file's daily list; mended when a copy is kept.
        std::string read;
        bool mended;
    };
    const std::string good = R"({"day":"2027-01-02","hints":2,"time":83.5})";
    // A bad record is dropped by itself and the good one beside it stays. For the same day given
    // twice the better play wins wherever it stands: 83.5 seconds with two hints beats 99.0 with
    // none, the same rule as for RecordDaily.
    const Case cases[] = {
        {"AllGood", good, good, false},
        {"NoSuchDay", R"({"day":"2027-02-30","hints":0,"time":5.0},)" + good, good, true},
        {"NegativeTime", R"({"day":"2027-01-03","hints":0,"time":-1.0},)" + good, good, true},
        {"NegativeHints", R"({"day":"2027-01-03","hints":-2,"time":1.0},)" + good, good, true},
        {"FractionalHints", R"({"day":"2027-01-03","hints":1.5,"time":1.0},)" + good, good, true},
        {"TextForTime", R"({"day":"2027-01-03","time":"fast"},)" + good, good, true},
        {"ANumber", "7," + good, good, true},
        {"TheSameDayTwice", R"({"day":"2027-01-02","hints":0,"time":99.0},)" + good, good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one storage folder, so a copy left by the case before would make the
        // check for a kept file pass or fail wrongly.
        std::filesystem::remove(KeptFile());
        storage->Write("modes.json", R"({"relaxed":true,"daily":[)" + c.records + "]}");
        LogCapture log;

        const PlayModes modes = PlayModes::LoadFromDisk();

        EXPECT_TRUE(modes.relaxed) << "the rest of the file is kept";
        EXPECT_EQ(modes.ToJson(), R"({"daily":[)" + c.read + R"(],"relaxed":true})");
        EXPECT_EQ(std::filesystem::exists(KeptFile()), c.mended);
        EXPECT_EQ(log.Lines(LogType::Warning).size(), c.mended ? 1u : 0u);
    }
}

}  // namespace
}  // namespace velmora::testing
