// Every text of every screen and popup, in every language, drawn by the real font into the box
// the screen gives it: a translation that does not fit even at its smallest size fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "catalogue/Stage.h"
#include "catalogue/StageTitles.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/Localization.h"
#include "platform/ui/UI.h"
#include "play/GameManager.h"
#include "play/HudMessage.h"
#include "play/StageInfoLabel.h"
#include "play/Teaching.h"
#include "popups/GameEnding.h"
#include "popups/OptionPopup.h"
#include "popups/PopupManager.h"
#include "popups/StageClear.h"
#include "popups/StageNavigator.h"
#include "screens/GameScene.h"
#include "support/EngineFixture.h"
#include "uikit/LocalizedText.h"

namespace velmora {
namespace {

using testing::TempFolder;

std::string FontPath(const char* name) {
    return std::string(VELMORA_TEST_DATA_DIR) + "/fonts/" + name;
}

// The path of a node from the scene's root, to say which text overflows.
std::string PathOf(const Node* node) {
    std::string path = node->name();
    for (const Node* up = node->parent(); up && up->parent(); up = up->parent()) {
        path = up->name() + "/" + path;
    }
    return path;
}

std::string Describe(const Text& text, const TextFit& fit) {
    return PathOf(text.node()) + ": \"" + text.text + "\" needs " + std::to_string(fit.size.x) +
           " x " + std::to_string(fit.size.y) + " px at " + std::to_string(fit.pixelSize) +
           " px, its box is " + std::to_string(fit.box.x) + " x " + std::to_string(fit.box.y);
}

// A text shrunk further than this beside texts of its own size reads as a different kind of
// label, and the player sees uneven text: its box needs room, or its words a shorter translation.
constexpr float kSmallestShare = 0.8f;

// What is wrong with a text as it would be drawn now, or nothing: it overflows its box, or it is
// drawn below kSmallestShare of its size.
std::optional<std::string> FitProblem(const Text& text, const TextFit& fit) {
    if (fit.Overflows()) {
        return Describe(text, fit);
    }
    // A hundredth of a pixel of rounding is not a shrink.
    if (fit.pixelSize < fit.askedPixelSize * kSmallestShare - 0.01f) {
        return PathOf(text.node()) + ": \"" + text.text + "\" is drawn at " +
               std::to_string(std::lround(100 * fit.DrawnShare())) + " % of its size (" +
               std::to_string(fit.pixelSize) + " px) to fit its box of " +
               std::to_string(fit.box.x) + " x " + std::to_string(fit.box.y);
    }
    return std::nullopt;
}

// The shown texts under root that overflow their box or shrink too far now, one line each.
// Hidden ones are left out: a navigator item keeps a text for each of its states, and one
// problem is one line.
std::vector<std::string> Overflows(const Node& root) {
    std::vector<std::string> found;
    for (const Text* text : root.GetComponentsInChildren<Text>()) {
        if (!text->node()->activeInHierarchy()) {
            continue;
        }
        if (std::optional<TextFit> fit = text->Fit()) {
            if (std::optional<std::string> problem = FitProblem(*text, *fit)) {
                found.push_back(*problem);
            }
        }
    }
    return found;
}

class TextFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetLogToStderr(false);
        // The software renderer without a window: the real fonts, no display needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform_ = std::make_unique<SdlPlatform>(SdlWindowOptions{
            720, 1280, false, FontPath("DejaVuSans.ttf"), FontPath("DejaVuSans-Bold.ttf")});
        engine_ = std::make_unique<Engine>(*platform_);
        engine_->files().SetDataFolder(VELMORA_TEST_DATA_DIR);
        engine_->files().SetResourceFolder(VELMORA_TEST_DATA_DIR);
        engine_->files().SetStorageFolder(storage_.path());
    }
    void TearDown() override {
        engine_.reset();
        platform_.reset();
    }

    // The whole game scene with every panel and popup shown, so that every box has its place.
    Node& BuildEverythingShown() {
        BuildGameScene(*engine_);
        engine_->StepFrames(2);
        Node& root = engine_->root();
        ShowAll(root);
        engine_->StepFrames(2);
        return root;
    }

    static void ShowAll(Node& node) {
        node.SetActive(true);
        for (const auto& child : node.children()) {
            ShowAll(*child);
        }
    }

    TempFolder storage_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(TextFitTest, EveryTranslatedTextFitsItsBoxInEveryLanguage) {
    Node& root = BuildEverythingShown();
    Localization& localization = Localization::instance();
    ASSERT_GE(localization.languages().size(), 2u);
    for (const Language& language : localization.languages()) {
        SCOPED_TRACE(language.code);
        ASSERT_TRUE(localization.SelectLanguage(language.code));
        for (const std::string& overflow : Overflows(root)) {
            ADD_FAILURE() << overflow;
        }
    }
}

// The popups opened the way the player opens them, on a record part-way through the game, so that
// the navigator's items show every state with the widest numbers they take.
class PopupTextFitTest : public TextFitTest {
  protected:
    void SetUp() override {
        TextFitTest::SetUp();
        BuildGameScene(*engine_);
        for (int frame = 0; frame < 600 && !MainManager::CurrentPlayer(); ++frame) {
            engine_->StepFrames(1);
        }
        ASSERT_NE(MainManager::CurrentPlayer(), nullptr);
        ASSERT_NE(PopupManager::instance(), nullptr);
        popups_ = PopupManager::instance();
    }

    // Worlds before `world` cleared, and in it every stage before `stage`: every other one at the
    // longest time an item shows, the rest in gold time.
    void SetProgress(std::int32_t world, std::int32_t stage) {
        Player& player = *MainManager::CurrentPlayer();
        player.activeWorld = world;
        player.stage = stage;
        player.ClearHistory.clear();
        for (std::int32_t w = 1; w <= world; ++w) {
            for (std::int32_t s = 1; s <= STAGES_PER_WORLD && (w < world || s < stage); ++s) {
                player.ClearHistory.push_back({w, s, s % 2 == 0 ? 5999.0 : 1.0});
            }
        }
        GameManager::CurrentWorld = world;
        GameManager::CurrentStage = stage;
    }

    // Long enough for a popup to grow to its size or the navigator to change page.
    void Settle() { engine_->StepFrames(45); }

    // Every text under the popup, in every language; `select` switches the language.
    template <typename Select>
    void ExpectFitsInEveryLanguage(const Node& popup, Select select) {
        for (const Language& language : Localization::instance().languages()) {
            SCOPED_TRACE(language.code);
            select(language);
            engine_->StepFrames(1);
            for (const std::string& overflow : Overflows(popup)) {
                ADD_FAILURE() << overflow;
            }
        }
    }
    void ExpectFitsInEveryLanguage(const Node& popup) {
        ExpectFitsInEveryLanguage(popup, [](const Language& language) {
            ASSERT_TRUE(Localization::instance().SelectLanguage(language.code));
        });
    }

    static std::vector<std::string> ShownStates(const RectTransform& list) {
        std::vector<std::string> shown;
        for (const auto& item : list.node()->children()) {
            for (const char* state : {"cleared", "current", "locked", "unavailable"}) {
                const Node* child = item->Find(state);
                if (item->activeSelf() && child && child->activeSelf() &&
                    std::find(shown.begin(), shown.end(), state) == shown.end()) {
                    shown.push_back(state);
                }
            }
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    PopupManager* popups_ = nullptr;
};

TEST_F(PopupTextFitTest, NavigatorPagesFitWithItemsInEveryState) {
    const std::int32_t worlds = MainManager::instance()->MaxWorld();
    ASSERT_GE(worlds, 4) << "a world cleared, one current, one locked and one unavailable";
    SetProgress(worlds - 3, STAGES_PER_WORLD - 1);
    StageNavigator* navigator = popups_->ShowNavigation();
    ASSERT_NE(navigator, nullptr);
    Settle();

    ASSERT_NE(navigator->selectedWorld.get(), nullptr) << "opens on the stage page";
    EXPECT_EQ(ShownStates(*navigator->stages),
              (std::vector<std::string>{"cleared", "current", "locked"}));
    ExpectFitsInEveryLanguage(*navigator->node());

    navigator->GoBack();
    Settle();
    ASSERT_EQ(navigator->selectedWorld.get(), nullptr) << "back on the world page";
    EXPECT_EQ(ShownStates(*navigator->worlds),
              (std::vector<std::string>{"cleared", "current", "locked", "unavailable"}));
    ExpectFitsInEveryLanguage(*navigator->node());
}

// The language row names the language in itself: stepped through with the popup's own arrows.
TEST_F(PopupTextFitTest, OptionPopupFitsAsItsArrowsStepThroughEveryLanguage) {
    const Localization& localization = Localization::instance();
    ASSERT_TRUE(Localization::instance().SelectLanguage(localization.languages().front().code));
    popups_->ShowOptionLayer();
    auto* options = dynamic_cast<OptionPopup*>(popups_->option);
    ASSERT_NE(options, nullptr);
    Settle();
    bool first = true;
    ExpectFitsInEveryLanguage(*options->node(), [&](const Language& language) {
        if (!first) {
            options->LanguageRight();
        }
        first = false;
        ASSERT_EQ(localization.CurrentLanguage(), language.name);
        ASSERT_FALSE(options->language->text.empty());
    });
}

TEST_F(PopupTextFitTest, SupportPopupFitsInEveryLanguage) {
    popups_->ShowEmailPopup();
    ASSERT_NE(popups_->emailPopup, nullptr);
    Settle();
    ExpectFitsInEveryLanguage(*popups_->emailPopup->node());
}

// A text the game changes as it goes, shown with every value it takes.
struct Changing {
    const char* what;
    LocalizedText* label;
    std::vector<std::string> terms;
    std::vector<std::string> arguments;
};

LocalizedText* DailyCardInfo() {
    const BasePopup* navigator = PopupManager::instance()->stageNavigator;
    Node* info = navigator ? navigator->node()->Find("root/worlds/daily/info") : nullptr;
    return info ? info->GetComponent<LocalizedText>() : nullptr;
}

std::vector<Changing> ChangingTexts(const Files& files) {
    const StageTitles& stageTitles = StageTitles::Of(files);
    std::vector<std::string> titles;
    for (std::int32_t world = 1; !stageTitles.WorldTerm(world).empty(); ++world) {
        for (std::int32_t stage = 1; stage <= STAGES_PER_WORLD; ++stage) {
            titles.push_back(stageTitles.StageTerm(world, stage));
        }
    }
    GameManager* manager = GameManager::instance();
    Teaching* teaching = manager->teaching.get();
    const StageClear* popup = PopupManager::instance()->stageClear;
    const GameEnding* ending = PopupManager::instance()->gameEnding;
    const std::vector<std::string> kinds = {"walls",     "stones", "numbers", "guarded",
                                            "questions", "big",    "daily",   "relaxed"};
    std::vector<std::string> cardTitles;
    std::vector<std::string> cardTexts;
    for (const std::string& kind : kinds) {
        cardTitles.push_back("card_" + kind + "_title");
        cardTexts.push_back("card_" + kind);
    }
    return {
        {"stage title", manager->stageInfo->title.get(), titles, {}},
        {"world and stage", manager->stageInfo->place.get(), {"stage_place"}, {"10", "15", "15"}},
        {"message", manager->message->text.get(), {"teach_rule", "new_deal"}, {}},
        {"card title", teaching->cardTitle.get(), cardTitles, {}},
        {"card text", teaching->cardText.get(), cardTexts, {}},
        {"popup gold time", popup->goldTime.get(), {"gold_time"}, {"59:59"}},
        {"ending stages", ending->clearedCount.get(), {"ending_stages"}, {"150", "150"}},
        {"ending golds", ending->goldCount.get(), {"ending_golds"}, {"150", "150"}},
        {"ending golds left", ending->goldsLeft.get(), {"ending_gold_left", "all_gold"}, {"150"}},
        {"daily board's place", manager->stageInfo->place.get(), {"daily_place"}, {}},
        {"daily board's date", manager->stageInfo->title.get(), {"daily_date"}, {"2027-12-31"}},
        {"daily result", popup->dailyResult.get(), {"daily_result"}, {"365", "9"}},
        {"daily card's best", DailyCardInfo(), {"daily_card_best"}, {"99:59", "365"}},
        {"daily card still to play", DailyCardInfo(), {"daily_card_new"}, {"365"}},
    };
}

TEST_F(TextFitTest, TextsTheGameChangesFitWithEveryValueInEveryLanguage) {
    BuildEverythingShown();
    Localization& localization = Localization::instance();
    const std::vector<Changing> changing = ChangingTexts(engine_->files());
    ASSERT_GT(changing.front().terms.size(), 100u) << "every stage's title";
    for (const Language& language : localization.languages()) {
        SCOPED_TRACE(language.code);
        ASSERT_TRUE(localization.SelectLanguage(language.code));
        for (const Changing& c : changing) {
            ASSERT_TRUE(c.label) << c.what;
            const Text* text = c.label->node()->GetComponent<Text>();
            for (const std::string& term : c.terms) {
                c.label->SetTerm(term, c.arguments);
                std::optional<TextFit> fit = text->Fit();
                ASSERT_TRUE(fit) << c.what << ": " << term;
                const std::optional<std::string> problem = FitProblem(*text, *fit);
                EXPECT_FALSE(problem) << c.what << ": " << problem.value_or("");
            }
        }
    }
}

// Labels that stand together in a row: in no language may one of them be drawn smaller than
// the others, as "Подсказка" once was beside "Уровни", nor any of them not fit.
void ExpectRowsAtOneSize(const Node& root, const std::vector<std::vector<std::string>>& rows) {
    for (const Language& language : Localization::instance().languages()) {
        SCOPED_TRACE(language.code);
        ASSERT_TRUE(Localization::instance().SelectLanguage(language.code));
        for (const std::vector<std::string>& row : rows) {
            std::vector<float> sizes;
            for (const std::string& path : row) {
                const Node* node = root.Find(path);
                ASSERT_NE(node, nullptr) << path;
                const Text* text = node->GetComponent<Text>();
                ASSERT_NE(text, nullptr) << path;
                std::optional<TextFit> fit = text->Fit();
                ASSERT_TRUE(fit) << path;
                EXPECT_FALSE(FitProblem(*text, *fit)) << FitProblem(*text, *fit).value_or("");
                sizes.push_back(fit->pixelSize);
            }
            const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
            EXPECT_FLOAT_EQ(*smallest, *largest) << row.front() << " and its row";
        }
    }
}

// The bottom bar's row of four in relaxed play and of three in the classic game, the top bar,
// and the popups' rows of buttons.
TEST_F(TextFitTest, LabelsStandingTogetherAreDrawnAtOneSizeInEveryLanguage) {
    Node& root = BuildEverythingShown();
    ExpectRowsAtOneSize(root,
                        {
                            {"MainManager/GamePanel/GameScreen/Hud/BottomBar/Hint/Caption/Text",
                             "MainManager/GamePanel/GameScreen/Hud/BottomBar/Shuffle/Caption/Text",
                             "MainManager/GamePanel/GameScreen/Hud/BottomBar/Undo/Caption/Text",
                             "MainManager/GamePanel/GameScreen/Hud/BottomBar/Stages/Caption/Text"},
                            {"MainManager/GamePanel/GameScreen/Hud/TopBar/Best/Caption",
                             "MainManager/GamePanel/GameScreen/Hud/TopBar/Current/Caption",
                             "MainManager/GamePanel/GameScreen/Hud/TopBar/Pairs/Caption"},
                            {"MainManager/LayerPanel/PopupLayer/Option/Root/Market/Caption",
                             "MainManager/LayerPanel/PopupLayer/Option/Root/Contact/Caption"},
                            {"MainManager/LayerPanel/PopupLayer/StageClear/Root/Replay/Caption",
                             "MainManager/LayerPanel/PopupLayer/StageClear/Root/Stages/Caption",
                             "MainManager/LayerPanel/PopupLayer/StageClear/Root/NextStage/Caption"},
                        });
    // The classic game's row of three, without relaxed play's undo.
    root.Find("MainManager/GamePanel/GameScreen/Hud/BottomBar/Undo")->SetActive(false);
    engine_->StepFrames(1);
    ExpectRowsAtOneSize(root,
                        {{"MainManager/GamePanel/GameScreen/Hud/BottomBar/Hint/Caption/Text",
                          "MainManager/GamePanel/GameScreen/Hud/BottomBar/Shuffle/Caption/Text",
                          "MainManager/GamePanel/GameScreen/Hud/BottomBar/Stages/Caption/Text"}});
}

// The check itself: a text that fits only well below its size is reported, though it fits.
TEST_F(TextFitTest, ATextShrunkBelowMostOfItsSizeIsReported) {
    Node& root = BuildEverythingShown();
    const Canvas* canvas = root.GetComponentsInChildren<Canvas>().front();
    Node* box = canvas->node()->CreateChild("Box");
    auto* rect = box->AddComponent<RectTransform>();
    auto* text = box->AddComponent<Text>();
    text->fontSize = 28;
    text->minFontSize = 14;
    text->wrap = false;
    text->text = "Перемешать";
    rect->sizeDelta = {400, 40};
    engine_->StepFrames(1);
    const float roomy = text->Fit()->size.x / canvas->ScaleFactor();
    EXPECT_FALSE(FitProblem(*text, *text->Fit())) << "at its full size";

    rect->sizeDelta = {roomy * 0.9f, 40};
    std::optional<TextFit> fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_LT(fit->DrawnShare(), 1.0f);
    EXPECT_FALSE(FitProblem(*text, *fit)) << "a little smaller is fine";

    rect->sizeDelta = {roomy * 0.65f, 40};
    fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->Overflows());
    const std::optional<std::string> problem = FitProblem(*text, *fit);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("Box: \"Перемешать\" is drawn at"), std::string::npos) << *problem;
}

// The check itself: a box too small for its text is reported, and shrinking does not hide it.
TEST_F(TextFitTest, ATextLargerThanItsBoxAtItsSmallestSizeIsReported) {
    Node& root = BuildEverythingShown();
    // The window may open fitted to a smaller display: sizes are compared in canvas units.
    const Canvas* canvas = root.GetComponentsInChildren<Canvas>().front();
    const float scale = canvas->ScaleFactor();
    Node* box = canvas->node()->CreateChild("Box");
    auto* rect = box->AddComponent<RectTransform>();
    rect->sizeDelta = {60, 30};
    auto* text = box->AddComponent<Text>();
    text->fontSize = 28;
    text->minFontSize = 20;
    text->wrap = false;
    text->text = "Перемешать";
    engine_->StepFrames(1);
    std::optional<TextFit> fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->Overflows());
    EXPECT_FLOAT_EQ(fit->pixelSize / scale, 20);

    // Roomy enough once shrunk: drawn smaller than asked, and no longer an overflow.
    rect->sizeDelta = {140, 30};
    fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->Overflows()) << Describe(*text, *fit);
    EXPECT_LT(fit->pixelSize / scale, 28);
    EXPECT_GE(fit->pixelSize / scale, 20);
}

// A wrapping text takes a second line where the box is tall enough, before it shrinks.
TEST_F(TextFitTest, AWrappingTextUsesTheLinesItsBoxAllows) {
    Node& root = BuildEverythingShown();
    // The window may open fitted to a smaller display: sizes are compared in canvas units.
    const Canvas* canvas = root.GetComponentsInChildren<Canvas>().front();
    const float scale = canvas->ScaleFactor();
    Node* box = canvas->node()->CreateChild("Box");
    auto* rect = box->AddComponent<RectTransform>();
    rect->sizeDelta = {300, 80};
    auto* text = box->AddComponent<Text>();
    text->fontSize = 28;
    text->minFontSize = 16;
    text->text = "Нет ходов, новая раздача";
    engine_->StepFrames(1);
    std::optional<TextFit> fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->Overflows()) << Describe(*text, *fit);
    EXPECT_FLOAT_EQ(fit->pixelSize / scale, 28);
    EXPECT_GT(fit->size.y / scale, 40) << "two lines";

    rect->sizeDelta = {300, 40};
    fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->Overflows()) << Describe(*text, *fit);
    EXPECT_LT(fit->pixelSize / scale, 28);
}

// A word wider than its line shrinks instead of being broken in two: "Assistance" split as
// "Assistanc / e" fits a tall box on paper but does not read.
TEST_F(TextFitTest, AWordWiderThanItsLineShrinksRatherThanBreaks) {
    Node& root = BuildEverythingShown();
    const Canvas* canvas = root.GetComponentsInChildren<Canvas>().front();
    const float scale = canvas->ScaleFactor();
    Node* box = canvas->node()->CreateChild("Box");
    auto* rect = box->AddComponent<RectTransform>();
    rect->sizeDelta = {120, 90};
    auto* text = box->AddComponent<Text>();
    text->fontSize = 30;
    text->minFontSize = 16;
    text->text = "Assistance";
    engine_->StepFrames(1);
    std::optional<TextFit> fit = text->Fit();
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->Overflows()) << Describe(*text, *fit);
    EXPECT_LT(fit->pixelSize / scale, 30);
    EXPECT_LT(fit->size.y / scale, 45) << "one line";
}

}  // namespace
}  // namespace velmora
