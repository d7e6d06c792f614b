/*
 * Checks when the game explains something to the player and how it remembers that it did. One part
 * works on data: stages built from rows go to Teaching::NewLessonOf together with a set of seen
 * lessons, and readable and damaged lesson files are loaded. The other part runs the game manager
 * frame by frame and follows the message, the pointing hand, the card and the stage label. The
 * lessons file on disk links the two, since a match or a closed card marks a lesson there and the
 * tests load the file afresh to see it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/StageTitles.h"
#include "play/GameManagerFixture.h"
#include "play/HudMessage.h"
#include "play/StageInfoLabel.h"
#include "play/Teaching.h"
#include "progress/SeenLessons.h"
#include "support/EngineFixture.h"
#include "support/StageRows.h"
#include "uikit/LocalizedText.h"

namespace velmora::testing {
namespace {

// The same rows read column by column.
std::vector<std::vector<int>> Turned(const std::vector<std::vector<int>>& rows) {
    // Sized from the first row, so there must be at least one row and no row may be longer than
    // the first. The corridor of 5 rows by 3 columns comes out as 3 rows by 5.
    std::vector<std::vector<int>> turned(rows.front().size(), std::vector<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            turned[c][r] = rows[r][c];
        }
    }
    return turned;
}

TEST(TeachingLessons, EachNewKindOfTileOrBoardBringsItsCardUntilSeen) {
    // Takes the stage by value and returns the changed copy, so a walled stage can be written
    // straight into the table below.
    auto walled = [](Stage stage) {
        stage.WallLeft = true;
        return stage;
    };
    // The parentheses matter: they give kBigBoardCells cells of value 1, where braces would give a
    // list of two numbers. A board of exactly that many cells must already bring the card.
    std::vector<int> big(Teaching::kBigBoardCells, 1);
    // Three boards that differ in one respect each. Here three empty cells in a column have 1001
    // on both sides; shortCorridor keeps that for only two rows, and halfLined has 1001 on the
    // left side alone. Only the first may count as a hidden corridor, upright or turned.
    const std::vector<std::vector<int>> corridor = {
        {1, 1, 1}, {1001, 0, 1001}, {1001, 0, 1001}, {1001, 0, 1001}, {1, 1, 1}};
    const std::vector<std::vector<int>> shortCorridor = {
        {1, 1, 1}, {1001, 0, 1001}, {1001, 0, 1001}, {1, 0, 1}, {1, 1, 1}};
    const std::vector<std::vector<int>> halfLined = {
        {1, 1, 1}, {1001, 0, 1}, {1001, 0, 1}, {1001, 0, 1}, {1, 1, 1}};
    struct Case {
        const char* what;
        Stage stage;
        std::vector<std::string> seen;
        const char* lesson;  // none: ""
        bool relaxed = false;
    };
    // One call names one lesson, so a stage that could bring several needs the others listed as
    // seen. A 9001 beside a 5301 would first bring stones or numbers; with both seen,
    // guarded_numbers comes out. Near misses stand next to the hits: a gap of one cell between
    // stone and number, or a count to 5306 instead of 5307, brings nothing.
    const Case cases[] = {
        {"plain", StageFromRows({{1, 1}, {2, 2}}), {}, ""},
        {"a closed side", walled(StageFromRows({{1, 1}})), {}, "walls"},
        {"a stone", StageFromRows({{1, 9001, 1}}), {}, "stones"},
        {"numbers", StageFromRows({{5301, 5301}}), {}, "numbers"},
        {"a number beside a stone",
         StageFromRows({{9001, 5301}, {0, 5301}}),
         {"stones", "numbers"},
         "guarded_numbers"},
        {"a number a cell away from a stone",
         StageFromRows({{9001, 0, 5301, 5301}}),
         {"stones", "numbers"},
         ""},
        {"a stone below a number",
         StageFromRows({{5301, 5301}, {9001, 1}}),
         {"stones", "numbers"},
         "guarded_numbers"},
        {"a hidden corridor down", StageFromRows(corridor), {"questions"}, "hidden_corridors"},
        {"a hidden corridor along",
         StageFromRows(Turned(corridor)),
         {"questions"},
         "hidden_corridors"},
        {"a corridor too short", StageFromRows(shortCorridor), {"questions"}, ""},
        {"a corridor lined on one side", StageFromRows(halfLined), {"questions"}, ""},
        {"a count to seven",
         StageFromRows({{5301, 5302, 5303, 5304, 5305, 5306, 5307},
                        {5301, 5302, 5303, 5304, 5305, 5306, 5307}}),
         {"numbers"},
         "long_count"},
        {"a count to six",
         StageFromRows(
             {{5301, 5302, 5303, 5304, 5305, 5306}, {5301, 5302, 5303, 5304, 5305, 5306}}),
         {"numbers"},
         ""},
        {"a question", StageFromRows({{1003, 1003}}), {}, "questions"},
        {"a big board", StageFromRows({big}), {}, "big_board"},
        {"walls seen, stones not", walled(StageFromRows({{1, 9001, 1}})), {"walls"}, "stones"},
        {"all seen", walled(StageFromRows({{1, 9001, 1}})), {"walls", "stones"}, ""},
        {"relaxed play before the stage's own",
         walled(StageFromRows({{1, 1}})),
         {},
         "relaxed",
         true},
        {"relaxed play seen", walled(StageFromRows({{1, 1}})), {"relaxed"}, "walls", true},
        {"relaxed seen, plain", StageFromRows({{1, 1}}), {"relaxed"}, "", true},
    };
    for (const Case& c : cases) {
        // The seen set goes through the same JSON reader as the file, so a case with nothing seen
        // is read from the text []. A refused text would make value() throw and fail the test.
        SeenLessons seen = SeenLessons::FromJson(nlohmann::json(c.seen).dump()).value();
        const std::optional<Teaching::Lesson> lesson =
            Teaching::NewLessonOf(c.stage, seen, c.relaxed);
        EXPECT_EQ(lesson ? lesson->name : "", c.lesson) << c.what;
    }
}

// The top level has to be a list. An open brace does not parse at all, while an object and null
// are valid JSON and are refused all the same.
TEST(SeenLessonsTest, ADamagedFileMeansNothingWasSeen) {
    for (const char* text : {"", "{", "{\"rule\":true}", "null"}) {
        EXPECT_FALSE(SeenLessons::FromJson(text).has_value()) << text;
    }
    // Inside a list, entries that are not strings are passed over: [1, 2] is a readable file with
    // nothing seen, and the 7 below does not cost the names on either side of it.
    EXPECT_FALSE(SeenLessons::FromJson("[1, 2]").value().Has("rule"));
    const SeenLessons read = SeenLessons::FromJson(R"(["rule", 7, "walls"])").value();
    EXPECT_TRUE(read.Has("rule"));
    EXPECT_TRUE(read.Has("walls"));
    EXPECT_FALSE(read.Has("stones"));
}

// A suite of its own, since googletest does not let TEST and TEST_F share a suite name and
// SeenLessonsTest already belongs to TEST.
class SeenLessonsFileTest : public EngineFixture {};

// A lessons file that cannot be read is kept aside with one warning before the next lesson
// replaces it, whether it holds no list or cannot be opened at all.
TEST_F(SeenLessonsFileTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
    const std::string path = storage->File(SeenLessons::FILE_NAME);
    const std::string kept = path + ".damaged";
    for (const char* what : {"broken text", "a folder", "too large"}) {
        SCOPED_TRACE(what);
        // Each round needs an empty place for both the file and its kept copy. The folder round
        // leaves a folder with content behind, which remove would refuse and remove_all takes
        // away.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(kept);
        // The loop variable is a plain char pointer, so it is compared through std::string; == on
        // two pointers would compare addresses.
        if (what == std::string("a folder")) {
            std::filesystem::create_directories(path + "/inside");
        } else {
            // The broken text lacks its closing bracket. The large one is a well-formed list of
            // MAX_FILE_BYTES + 4 characters, so nothing but its size can be the reason to refuse
            // it.
            storage->Write(SeenLessons::FILE_NAME,
                           what == std::string("broken text")
                               ? std::string("[\"walls\"")
                               : "[\"" + std::string(SeenLessons::MAX_FILE_BYTES, 'x') + "\"]");
        }
        LogCapture log;
        SeenLessons lessons = SeenLessons::LoadFromDisk();
        EXPECT_FALSE(lessons.Has("walls"));
        EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
        // The bad file is already moved aside by loading, before anything is marked, so the write
        // in Mark finds the place free.
        ASSERT_TRUE(std::filesystem::exists(kept));

        // Mark writes to disk by itself; the next line reads a fresh copy and would miss the
        // lesson if a separate save were needed.
        lessons.Mark("stones");
        EXPECT_TRUE(SeenLessons::LoadFromDisk().Has("stones"));
        // What was kept is the original itself: a folder is still a folder under its new name.
        EXPECT_EQ(std::filesystem::is_directory(kept), what == std::string("a folder"));
    }
}

class TeachingTest : public GameManagerFixture {
  protected:
    Teaching* teaching() const { return manager->teaching.get(); }
    HudMessage* message() const { return manager->message.get(); }
    bool MessageShows(const char* term) const {
        // The message's own state, its term and the active node must all agree, so a message that
        // counts as showing while its node is switched off does not pass.
        return message()->IsShowing() && message()->term() == term &&
               message()->node()->activeSelf();
    }
    // Removes one removable pair with two taps, as a player would.
    void MatchAPair() {
        // A fatal assertion leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_FALSE(board()->removablePairBlocks.empty());
        // The pair is copied and both positions are read before the first tap, so nothing has to
        // be looked up on a board that the taps are changing.
        const PairBlock pair = board()->removablePairBlocks.front();
        const Vec3 a = pair.aBlock->screenPosition;
        const Vec3 b = pair.bBlock->screenPosition;
        Tap({a.x, a.y});
        Frames(2);
        Tap({b.x, b.y});
        Frames(2);
    }
    void TapNode(Node* node) {
        const Rect r = UIScreenRect(node);
        Tap({r.x + r.w / 2, r.y + r.h / 2});
        Frames(2);
    }
};

TEST_F(TeachingTest, TheFirstStageTeachesTheRuleUntilTheFirstMatchAndOnlyOnce) {
    StartDefault(1, 1);
    UntilPlaying();
    EXPECT_TRUE(MessageShows("teach_rule"));
    Frames(1);
    Node* pointer = teaching()->pointer.get();
    ASSERT_TRUE(pointer->activeSelf());
    // The hand is expected on the first block of the first removable pair, compared in world
    // coordinates with a tolerance of 0.01.
    const PairBlock pair = board()->removablePairBlocks.front();
    const Vec3 glow = pointer->Find("GlowA")->WorldPosition();
    const Vec3 cell = pair.aBlock->node()->WorldPosition();
    EXPECT_NEAR(glow.x, cell.x, 0.01f);
    EXPECT_NEAR(glow.y, cell.y, 0.01f);

    MatchAPair();
    EXPECT_FALSE(message()->IsShowing());
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_TRUE(SeenLessons::LoadFromDisk().Has(Teaching::kRuleLesson)) << "kept on disk";

    // The same stage begins again in the same run. With the rule now marked, neither the message
    // nor the hand may return.
    manager->StartGameScene();
    UntilPlaying();
    Frames(2);
    EXPECT_FALSE(message()->IsShowing());
    EXPECT_FALSE(pointer->activeSelf());
}

// A popup turns the cells face down; they stay so while its dim fades out and until they have
// turned up again, and the hand must not point at hidden pictures in that time.
TEST_F(TeachingTest, TheHandWaitsForTheCellsToTurnUpAfterAPopup) {
    StartDefault(1, 1);
    UntilPlaying();
    Frames(1);
    Node* pointer = teaching()->pointer.get();
    ASSERT_TRUE(pointer->activeSelf());
    const PairBlock pair = board()->removablePairBlocks.front();

    navigator->Show();
    Seconds(1);
    navigator->Hide();
    // Counts the frames in which a cell was face down. Without the check after the loop, the test
    // would pass unnoticed if the cells never turned and the inner assertion never ran.
    int hiddenFrames = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        if (!pair.aBlock->IsFront() || !pair.bBlock->IsFront()) {
            ++hiddenFrames;
            ASSERT_FALSE(pointer->activeSelf()) << "over face-down cells at frame " << frame;
        }
    }
    ASSERT_GT(hiddenFrames, 0);
    EXPECT_TRUE(pointer->activeSelf()) << "back once the cells show";
}

TEST_F(TeachingTest, TheRuleIsNotTaughtOnOtherStages) {
    StartDefault(1, 2);
    UntilPlaying();
    Frames(2);
    EXPECT_FALSE(message()->IsShowing());
    EXPECT_FALSE(teaching()->pointer->activeSelf());
}

TEST_F(TeachingTest, AStageWithANewKindWaitsForItsCardOnce) {
    nlohmann::json stages = Worlds(2);
    // The list counts from 0 and StartScreen from 1, so index 1 is stage 2 of world 1 and index 2
    // is the stage NextStage leads to. One has a wall at the top and the other at the bottom, yet
    // both belong to the single lesson walls.
    stages[1]["WallTop"] = true;
    stages[2]["WallBottom"] = true;
    LoadStages(stages);
    StartScreen(1, 2);
    Seconds(4);
    ASSERT_TRUE(teaching()->CardOpen());
    EXPECT_EQ(Status(), BoardStatus::WaitingToStart) << "the clock waits for the reader";
    EXPECT_EQ(CurrentTimeText(), "00:00");
    EXPECT_EQ(teaching()->cardTitle->term(), "card_walls_title");
    // The lesson is marked on closing, so a card that is merely open does not yet count as read.
    EXPECT_FALSE(SeenLessons::LoadFromDisk().Has("walls")) << "seen once it is closed";

    TapNode(teaching()->card->Find("Panel/Ok"));
    EXPECT_FALSE(teaching()->CardOpen());
    UntilPlaying();
    EXPECT_TRUE(SeenLessons::LoadFromDisk().Has("walls"));

    manager->NextStage();
    Frames(2);
    EXPECT_FALSE(teaching()->CardOpen()) << "walls again, but already explained";
    UntilPlaying();
}

// On a phone the back gesture dismisses a card: the back key closes it as OK does, and asks
// nothing else.
TEST_F(TeachingTest, TheBackKeyClosesACardAsOkDoes) {
    nlohmann::json stages = Worlds(2);
    stages[1]["WallTop"] = true;
    LoadStages(stages);
    StartScreen(1, 2);
    Seconds(2);
    ASSERT_TRUE(teaching()->CardOpen());
    platform->Back();
    Frames(2);
    EXPECT_FALSE(teaching()->CardOpen());
    EXPECT_EQ(popups->CurrentPopup(), nullptr) << "no quit popup";
    EXPECT_TRUE(SeenLessons::LoadFromDisk().Has("walls"));
    // The second back must wait for play: a board still waiting to start does not bring up the
    // quit popup.
    UntilPlaying();
    platform->Back();
    Frames(2);
    EXPECT_EQ(popups->CurrentPopup(), popups->quitPopup) << "in play, back asks to quit again";
}

TEST_F(TeachingTest, ANewDealIsAnnouncedForAWhile) {
    StartDefault(1, 2);
    UntilPlaying();
    // Raises the board's event by hand, so the announcement is tested without playing the board
    // into a dead end.
    board()->events.Stuck(*board());
    Frames(1);
    EXPECT_TRUE(MessageShows("new_deal"));
    EXPECT_EQ(message()->text->node()->GetComponent<Text>()->text,
              Localization::instance().Translate("new_deal"));
    // The message stays for its set time and then fades, so both spans have to pass; the extra 0.1
    // s steps over the end of the fade.
    Seconds(GameManager::kNewDealMessageSeconds + HudMessage::kFadeSeconds + 0.1);
    EXPECT_FALSE(message()->IsShowing());
    EXPECT_FALSE(message()->node()->activeSelf());
}

TEST_F(TeachingTest, TheScreenShowsWorldStageTitleAndGoldInTheLanguage) {
    StartDefault(2, 4);
    Frames(2);
    StageInfoLabel* info = manager->stageInfo.get();
    auto shown = [](const Ref<LocalizedText>& label) {
        return label->node()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(shown(info->place), "World 2 · 4/15");
    EXPECT_EQ(info->goldTime->text, "00:30") << "beside the medal that names it";
    const std::string term = StageTitles::Of(engine->files()).StageTerm(2, 4);
    ASSERT_FALSE(term.empty()) << "the data build writes the recipes' titles";
    EXPECT_EQ(shown(info->title), Localization::instance().Translate(term));
    // The comparison before this one would also hold if Translate handed the term back unchanged;
    // this one rules that out.
    EXPECT_NE(shown(info->title), term) << "translated, not the bare term";

    // No frame runs between the switch and the check, so the label has to follow the language at
    // once.
    ASSERT_TRUE(Localization::instance().SelectLanguage("ru"));
    EXPECT_EQ(shown(info->place), "Мир 2 · 4/15");

    manager->NextStage();
    Frames(1);
    EXPECT_EQ(shown(info->place), "Мир 2 · 5/15");
    // Localization is a shared instance, so the language is put back for the tests that run later.
    Localization::instance().SelectLanguage("en");
}

}  // namespace
}  // namespace velmora::testing
