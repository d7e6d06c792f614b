/*
 * Checks that the calendar day alone fixes the daily board: which layout it takes, the seed of its
 * deal and the text shared after a clear. The plain tests call the date arithmetic directly with
 * made-up layout counts. The played ones write a layout file, start the whole game on it, deal a
 * day's board and read cells, labels, popup and stored results back. The layout file has to be in
 * place before the stages load, and a test that fixes today's date has it released again at the
 * end.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "play/DailyBoard.h"
#include "play/Teaching.h"
#include "progress/PlayModes.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

// Takes only text that Parse accepts, since the result is unwrapped without a check.
CalendarDay Day(const char* text) {
    return CalendarDay::Parse(text).value();
}

TEST(DailyBoardTest, TheShareLineIsOneExactLine) {
    struct Case {
        const char* day;
        double seconds;
        int hints;
        int streak;
        const char* line;
    };
    // Seconds are cut, not rounded: 83.9 still gives 01:23. Minutes run on past the hour, so 3725
    // s is 62:05, and only a count of one takes the singular "hint".
    const Case cases[] = {
        {"2027-01-02", 83, 2, 4,
         "Velmora daily 2027-01-02 \u00B7 01:23 \u00B7 2 hints \u00B7 streak 4"},
        {"2027-01-02", 83.9, 1, 1,
         "Velmora daily 2027-01-02 \u00B7 01:23 \u00B7 1 hint \u00B7 streak 1"},
        {"2030-12-31", 5, 0, 0,
         "Velmora daily 2030-12-31 \u00B7 00:05 \u00B7 0 hints \u00B7 streak 0"},
        {"2027-07-04", 3725, 9, 400,
         "Velmora daily 2027-07-04 \u00B7 62:05 \u00B7 9 hints \u00B7 streak 400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = DailyBoard::ShareLine(Day(c.day), c.seconds, c.hints, c.streak);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// Each layout comes once in as many days as there are layouts, and two days running never get
// the same one; before 1970 too.
TEST(DailyBoardTest, TheDaysStepThroughEveryLayout) {
    // The counts mix primes and composites because a fixed step that shares a factor with the
    // count would miss layouts: a step of 7 would reach only 7 of 49.
    for (std::size_t layouts : {2u, 7u, 30u, 34u, 35u, 49u}) {
        for (const char* first : {"2027-01-01", "1969-12-20"}) {
            SCOPED_TRACE(std::to_string(layouts) + " layouts from " + first);
            std::set<std::size_t> seen;
            CalendarDay day = Day(first);
            std::size_t previous = DailyBoard::LayoutOf(day, layouts);
            // Day and index advance together, so the loop covers exactly as many days in a row as
            // there are layouts.
            for (std::size_t i = 0; i < layouts; ++i, day = day.Next()) {
                const std::size_t layout = DailyBoard::LayoutOf(day, layouts);
                ASSERT_LT(layout, layouts);
                seen.insert(layout);
                // On the first pass previous holds this same day's layout, so there is nothing to
                // compare yet.
                if (i > 0) {
                    EXPECT_NE(layout, previous) << day.ToString();
                }
                previous = layout;
            }
            // As many different layouts as days, each below the count, means that none was left
            // out and none came twice.
            EXPECT_EQ(seen.size(), layouts);
        }
    }
    // A single layout has to repeat daily, so it can't go through the loop above, which wants
    // neighbours to differ.
    EXPECT_EQ(DailyBoard::LayoutOf(Day("2027-01-02"), 1), 0u);
}

TEST(DailyBoardTest, EveryDayOfAYearHasASeedOfItsOwn) {
    std::set<std::uint64_t> seeds;
    CalendarDay day = Day("2027-01-01");
    // 2027 has 365 days, so the last of the 366 is 2028-01-01; a seed made from month and day
    // alone would collide with the first.
    for (int i = 0; i < 366; ++i, day = day.Next()) {
        seeds.insert(DailyBoard::SeedOf(day));
    }
    EXPECT_EQ(seeds.size(), 366u);
    EXPECT_EQ(DailyBoard::SeedOf(Day("2027-01-02")), DailyBoard::SeedOf(Day("2027-01-02")));
}

// The game with the shipped daily layouts or a hand-made set.
class DailyPlayTest : public GameManagerFixture {
  protected:
    // The day set for a test is static and would carry over into the next one.
    void TearDown() override {
        CalendarDay::SetToday(std::nullopt);
        GameManagerFixture::TearDown();
    }

    // The file is written first because the catalogue is read while LoadStages starts the main
    // manager.
    void StartWithLayouts(const std::string& layouts) {
        maps.Write(StageCatalogue::DAILY_FILE_NAME, layouts);
        LoadStages(Worlds(1));
        StartScreen();
    }
    void StartWithShippedLayouts() {
        // The shipped file is copied into the test's own map folder, next to one world of tiny
        // classic stages.
        StartWithLayouts(
            Files::ReadText(DataFolder() + "/" + StageCatalogue::DAILY_FILE_NAME).value());
        ASSERT_GE(main->catalogue().dailyLayouts().size(), 30u);
    }

    // Sets up the day's board and waits for its deal.
    void Deal(CalendarDay day) {
        // A failed assertion here ends only this helper; the calling test runs on.
        ASSERT_TRUE(manager->PlayDaily(day));
        Frames(8);
        ASSERT_TRUE(board()->isAvailableTouch) << day.ToString();
    }

    // Flattens the board column by column, with -1 for an empty place, so two results are equal
    // only when the same pictures lie in the same places.
    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> values;
        for (const auto& column : board()->blocks) {
            for (const Ref<Block>& cell : column) {
                values.push_back(cell ? cell->shapeNum : -1);
            }
        }
        return values;
    }

    PlayModes& modes() const { return *main->Modes; }
};

TEST_F(DailyPlayTest, EveryDailyBoardOfAYearClearsWithoutANewDeal) {
    StartWithShippedLayouts();
    // Set up before the first deal, so the check after the loop covers the warnings of all 366
    // days.
    LogCapture log;
    CalendarDay day = Day("2027-01-01");
    for (int i = 0; i < 366; ++i, day = day.Next()) {
        Deal(day);
        // Layouts count from 0 and stage numbers from 1, so layout 0 is played as stage 1.
        const std::size_t layout =
            DailyBoard::LayoutOf(day, main->catalogue().dailyLayouts().size());
        EXPECT_EQ(board()->stage.No, static_cast<std::int32_t>(layout) + 1) << day.ToString();
        EXPECT_TRUE(board()->ClearsWithoutRedeal()) << day.ToString() << ", layout " << layout + 1;
    }
    EXPECT_TRUE(log.Lines(LogType::Warning).empty()) << "a day kept a deal that sticks";
}

TEST_F(DailyPlayTest, TheDayAloneDecidesTheDeal) {
    StartWithShippedLayouts();
    const CalendarDay day = Day("2027-03-14");
    Deal(day);
    const std::vector<std::int32_t> first = Values();
    EXPECT_TRUE(board()->dealUntilClearable);
    const StageInfoLabel& info = *manager->stageInfo;
    Node* goldPlate = info.goldTime->node()->parent();
    EXPECT_EQ(info.place->term(), "daily_place");
    EXPECT_EQ(info.title->arguments(), (std::vector<std::string>{"2027-03-14"}));
    EXPECT_FALSE(goldPlate->activeSelf()) << "no medal to win";

    manager->OnSelectStage(1, 2);
    Frames(8);
    EXPECT_FALSE(manager->dailyDay());
    EXPECT_FALSE(board()->dealUntilClearable) << "the classic game deals as it always has";
    EXPECT_EQ(info.place->term(), "stage_place");
    EXPECT_TRUE(goldPlate->activeSelf());
    // Moves the global random sequence to another state, so an equal second deal can't come from
    // drawing on it.
    Random::SetGlobalSeed(777);
    Deal(day);
    EXPECT_EQ(Values(), first) << "another stage and another seed before it change nothing";

    Deal(day.Next());
    EXPECT_NE(Values(), first);
}

TEST_F(DailyPlayTest, AClearKeepsTheDaysResultShowsItAndSharesItAsOneLine) {
    // With a single layout every day gets the same tiny stage; only the date matters here.
    StartWithLayouts(nlohmann::json::array({TinyStage()}).dump());
    CalendarDay::SetToday(Day("2027-01-02"));
    // Yesterday's result makes today's clear the second day in a row, hence the streak of 2 in the
    // shared line.
    modes().RecordDaily(Day("2027-01-01"), 40, 0);

    Deal(CalendarDay::Today());
    ASSERT_TRUE(manager->teaching->CardOpen()) << "the daily board's card, the first time";
    EXPECT_EQ(manager->teaching->cardTitle->term(), "card_daily_title");
    manager->teaching->CloseCard();
    UntilPlaying();
    // Two and a half seconds of play are kept as 2.0 and shared as 00:02.
    Seconds(2.5);
    manager->hintUsedFree = 2;
    manager->OnStageClear();
    Seconds(1.1);
    ASSERT_TRUE(ClearPopupOpen());

    // Read back from disk rather than from the running game, which shows that the clear itself
    // wrote the result.
    const PlayModes stored = PlayModes::LoadFromDisk();
    ASSERT_NE(stored.DailyOn(Day("2027-01-02")), nullptr);
    EXPECT_EQ(*stored.DailyOn(Day("2027-01-02")), (DailyRecord{Day("2027-01-02"), 2.0, 2}));
    EXPECT_TRUE(player().ClearHistory.empty()) << "the save file knows nothing of it";

    StageClear* popup = popups->stageClear;
    EXPECT_TRUE(popup->daily->activeSelf());
    EXPECT_FALSE(popup->stageNum->node()->activeSelf());
    EXPECT_FALSE(popup->node()->Find("Root/Stages")->activeSelf());
    EXPECT_EQ(popup->dailyDate->text, "2027-01-02");
    EXPECT_EQ(popup->dailyResult->arguments(), (std::vector<std::string>{"2", "2"}));
    popup->Share();
    ASSERT_EQ(platform->sharedTexts.size(), 1u);
    EXPECT_EQ(platform->sharedTexts[0],
              "Velmora daily 2027-01-02 \u00B7 00:02 \u00B7 2 hints \u00B7 streak 2");
    EXPECT_TRUE(popup->sharedNote->activeSelf());

    // Next goes back to the classic game, whose clear popup has none of it.
    Seconds(1);
    popup->NextStage();
    EXPECT_FALSE(manager->dailyDay());
    UntilPlaying();
    // The same popup object opens again, so the daily parts it showed before have to be hidden and
    // the stage number brought back.
    manager->OnStageClear();
    Seconds(1.1);
    ASSERT_TRUE(ClearPopupOpen());
    EXPECT_FALSE(popup->daily->activeSelf());
    EXPECT_TRUE(popup->stageNum->node()->activeSelf());
}

TEST_F(DailyPlayTest, WithoutDailyLayoutsTheClassicGamePlaysOn) {
    // No daily file is written here, so PlayDaily refuses and has to leave the classic stage being
    // set up untouched.
    LoadStages(Worlds(1));
    StartScreen();
    EXPECT_FALSE(manager->PlayDaily(Day("2027-01-02")));
    EXPECT_FALSE(manager->dailyDay());
    UntilPlaying();
    EXPECT_EQ(board()->stage.WorldNo, 1);
}

}  // namespace
}  // namespace velmora::testing
