/*
 * Works the debug console through injected touches, key events and log calls, and checks its
 * panel, layers, log text and board settings. The panel's height tells its state: at leadHeight it
 * is out of sight, at 0 the strip of tabs shows, and below 0 a layer is open under it. Opening
 * waits about a second before the slide, so the tests step time in amounts that land before,
 * during or after each movement. Logged messages reach the log's buffer when a frame runs, which
 * is why a Frames call stands between writing and reading.
 */
#include "console/DebugConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "console/DebugConsoleBoardSetting.h"
#include "console/DebugConsoleBuilder.h"
#include "console/DebugConsoleLogLayer.h"
#include "play/GameManagerFixture.h"

namespace velmora::testing {
namespace {

// The console as the game builds it, over a game screen playing world 1 stage 1.
class DebugConsoleTest : public GameManagerFixture {
  protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // These tests write warnings and errors on purpose, so stderr is kept quiet; TearDown has
        // to turn it on again because the setting outlives the fixture.
        SetLogToStderr(false);
        StartDefault();
        console = BuildDebugConsole(*engine->root().CreateChild("ConsolePanel"), manager);
        Frames(1);
        // Nodes are looked up by path, so these names have to match the ones BuildDebugConsole
        // gives its tabs and layers.
        logTab = console->node()->Find("safeArea/root/tabs/Log");
        boardTab = console->node()->Find("safeArea/root/tabs/Board");
        log =
            console->node()->Find("safeArea/root/layers/Log")->GetComponent<DebugConsoleLogLayer>();
        boardSetting = console->node()
                           ->Find("safeArea/root/layers/Board")
                           ->GetComponent<DebugConsoleBoardSetting>();
    }
    void TearDown() override {
        SetLogToStderr(true);
        GameManagerFixture::TearDown();
    }

    float PanelY() const { return console->root->anchoredPosition.y; }
    bool LayerShown(const char* name) const {
        return console->node()->Find(std::string("safeArea/root/layers/") + name)->activeSelf();
    }
    // Puts fingers 0 to 2 down at x = 100, 200 and 300 and leaves them there, so the caller has to
    // lift them.
    void HoldThreeFingers(double seconds) {
        for (int finger = 0; finger < 3; ++finger) {
            platform->Press({100.0f + 100 * finger, 600}, finger);
        }
        Seconds(seconds);
    }
    // Lifts finger 2 where it was pressed, while the other two stay down. The two frames let the
    // console see the gap before a test presses again.
    void LiftOne() {
        platform->Release({300, 600}, 2);
        Frames(2);
    }
    Color TabColour() const { return logTab->GetComponent<Image>()->color; }

    DebugConsole* console = nullptr;
    Node* logTab = nullptr;
    Node* boardTab = nullptr;
    DebugConsoleLogLayer* log = nullptr;
    DebugConsoleBoardSetting* boardSetting = nullptr;
};

TEST_F(DebugConsoleTest, OnlyThreeFingersHeldOverTenSecondsWithoutABreakOpenIt) {
    EXPECT_FLOAT_EQ(PanelY(), console->leadHeight);
    HoldThreeFingers(9);
    LiftOne();
    platform->Press({300, 600}, 2);
    // Two holds of nine seconds make eighteen in all, yet the panel stays shut: the lift started
    // the count again. A t of 0 or more means a hold is being counted.
    Seconds(9);
    EXPECT_GE(console->t, 0);
    LiftOne();
    Seconds(2);
    EXPECT_FLOAT_EQ(PanelY(), console->leadHeight);

    platform->Press({300, 600}, 2);
    Seconds(10.1);
    // The hold has run its ten seconds and t is back at -1, its value when nothing is counted.
    EXPECT_EQ(console->t, -1);
    // At 10.9 s the second's wait before the slide is still running; at 11.9 s the panel has
    // arrived.
    Seconds(0.8);
    EXPECT_FLOAT_EQ(PanelY(), console->leadHeight);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_EQ(console->selectedTab.get(), nullptr);

    // Held on, the hold that opened it does nothing more; held anew, it counts again.
    Seconds(10.5);
    EXPECT_EQ(console->t, -1);
    // The gesture also folds an open console, so counting the same hold twice would have closed it
    // here.
    EXPECT_TRUE(console->IsOpen());
    LiftOne();
    platform->Press({300, 600}, 2);
    Seconds(0.5);
    EXPECT_GT(console->t, 0);
}

// Open, the strip covers the best time, the clock and the pairs: the key, the gesture and the
// strip's own button fold it away, with its layer, until it is asked for again.
TEST_F(DebugConsoleTest, TheKeyTheGestureAndTheFoldButtonSlideItAwayAndBack) {
    auto key = [this] { platform->InjectEvent({InputEvent::Type::ConsoleKey, {}, 0}); };
    Node* foldButton = console->node()->Find("safeArea/root/tabs/Fold");
    struct Way {
        const char* what;
        std::function<void()> fold;
    };
    const Way ways[] = {
        {"the key", key},
        {"three fingers", [this] { HoldThreeFingers(10.2); }},
        {"the fold button",
         [this, foldButton] {
             // The button moves with the panel, so its place on screen is measured when it is
             // tapped and not when the table is built.
             const Rect fold = UIScreenRect(foldButton);
             Tap({fold.x + fold.w / 2, fold.y + fold.h / 2});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        key();
        // Covers the second of waiting and the slide after it.
        Seconds(1.8);
        ASSERT_FLOAT_EQ(PanelY(), 0);
        console->OnClickTab(logTab);
        Seconds(0.8);
        ASSERT_TRUE(LayerShown("Log"));

        way.fold();
        // Folding has no wait before it, so 0.8 s is enough for the slide, and the open layer goes
        // along with the strip.
        Seconds(0.8);
        EXPECT_FALSE(console->IsOpen());
        EXPECT_FLOAT_EQ(PanelY(), console->leadHeight) << "out of sight";
        EXPECT_FALSE(LayerShown("Log"));
        EXPECT_EQ(console->selectedTab.get(), nullptr);
        EXPECT_FLOAT_EQ(logTab->GetComponent<Image>()->color.a, DebugConsole::kIdleTabAlpha);
        // The three-finger way leaves its fingers down; they are lifted here so that the next way
        // starts without a hold.
        for (int finger = 0; finger < 3; ++finger) {
            platform->Release({100.0f + 100 * finger, 600}, finger);
        }
        Frames(2);
    }
    // Folded during the second before it slides in, it stays away.
    key();
    // Half a second falls inside the wait before the slide, so the second key press cancels an
    // opening that has not shown yet.
    Seconds(0.5);
    key();
    Seconds(2);
    EXPECT_FLOAT_EQ(PanelY(), console->leadHeight);
}

// A warning of the start-up, logged before the console was made, is in its log.
TEST_F(DebugConsoleTest, TheLogHoldsWhatWasLoggedBeforeTheConsoleWasMade) {
    LogWarning("settings.json names no language of the game");
    Node* later = engine->root().CreateChild("LaterConsolePanel");
    // This console is built after the warning was written, so it can only have the text from
    // messages kept before it existed.
    DebugConsole* second = BuildDebugConsole(*later, manager);
    Frames(2);
    auto* secondLog =
        second->node()->Find("safeArea/root/layers/Log")->GetComponent<DebugConsoleLogLayer>();
    EXPECT_NE(secondLog->logString.find("settings.json names no language of the game"),
              std::string::npos);
    // A message taken over from before raises the warning flag just as a new one does.
    EXPECT_TRUE(secondLog->warning);
}

TEST_F(DebugConsoleTest, TheConsoleKeyOpensItASecondLater) {
    platform->InjectEvent({InputEvent::Type::ConsoleKey, {}, 0});
    Frames(1);
    // The key goes round the hold counter, which stays at -1.
    EXPECT_EQ(console->t, -1);
    Seconds(1.8);
    EXPECT_FLOAT_EQ(PanelY(), 0);
}

TEST_F(DebugConsoleTest, TabsOpenTheirLayerFoldItAwayAndSwitchBetweenLayers) {
    // The panel travels by the layer's height less the strip's, so opening a layer ends at minus
    // this value.
    const float logHeight =
        log->node()->GetComponent<RectTransform>()->sizeDelta.y - DebugConsole::kStripHeight;
    const float boardHeight = boardSetting->node()->GetComponent<RectTransform>()->sizeDelta.y -
                              DebugConsole::kStripHeight;
    platform->InjectEvent({InputEvent::Type::ConsoleKey, {}, 0});
    Seconds(1.8);
    // Through the screen, as a player presses it.
    Rect tab = UIScreenRect(logTab);
    Tap({tab.x + tab.w / 2, tab.y + tab.h / 2});
    EXPECT_TRUE(LayerShown("Log"));
    EXPECT_EQ(console->selectedTab.get(), logTab);
    // At 0.3 s the slide is still on its way; by 0.8 s it has arrived.
    Seconds(0.3);
    EXPECT_GT(PanelY(), -logHeight);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(PanelY(), -logHeight);
    EXPECT_FLOAT_EQ(logTab->GetComponent<Image>()->color.a, 1);

    console->OnClickTab(boardTab);
    // Switching goes in two steps: the old layer slides away first and is still shown at 0.5 s,
    // and by 0.8 s the new one has taken its place and needs its own 0.8 s to open.
    Seconds(0.5);
    EXPECT_TRUE(LayerShown("Log"));
    Seconds(0.3);
    EXPECT_FALSE(LayerShown("Log"));
    EXPECT_TRUE(LayerShown("Board"));
    Seconds(0.8);
    EXPECT_FLOAT_EQ(PanelY(), -boardHeight);
    EXPECT_FLOAT_EQ(logTab->GetComponent<Image>()->color.a, DebugConsole::kIdleTabAlpha);

    // Pressing the selected tab again closes its layer but leaves the strip at 0, unlike a fold,
    // which takes the strip away too.
    console->OnClickTab(boardTab);
    Seconds(0.8);
    EXPECT_FALSE(LayerShown("Board"));
    EXPECT_EQ(console->selectedTab.get(), nullptr);
    EXPECT_FLOAT_EQ(PanelY(), 0);
}

TEST_F(DebugConsoleTest, EntriesCarryTheirTypeLabelAndWarningsAndErrorsTintTheTab) {
    struct Case {
        void (*write)(std::string_view);
        const char* entry;
        bool tints;
    };
    const Case cases[] = {
        {Log, "[<b>-</b>] note\n\n\n", false},
        {LogWarning, "[<b><color=orange>Warning</color></b>] note\n\n\n", true},
        {LogError, "[<b><color=red>Error</color></b>] note\n\n\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        log->OnClickClear();
        Seconds(1.1);
        c.write("note");
        Frames(1);
        EXPECT_EQ(log->logString, c.entry);
        EXPECT_EQ(log->warning, c.tints);
        // Text and flag are right after one frame, but the tab's colour is given over a second to
        // follow the flag.
        Seconds(1.1);
        const Color tint = TabColour();
        // An untinted tab is mid grey; a tinted one has full red and no green.
        EXPECT_FLOAT_EQ(tint.r, c.tints ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(tint.g, c.tints ? 0.0f : 0.5f);
    }
    // Clearing works at once on the buffer, the shown text and the flag, with no frame in between.
    log->OnClickClear();
    EXPECT_EQ(log->logString, "");
    EXPECT_EQ(log->content->text, "");
    EXPECT_FALSE(log->warning);
}

TEST_F(DebugConsoleTest, ABufferOverTheLimitKeepsExactlyItsLastCharacters) {
    // The entry is 37 + 14 = 51 characters long, so the totals come to 10001 and 10000 and the two
    // cases differ by a single character.
    for (std::size_t before : {std::size_t{9950}, std::size_t{9949}}) {
        SCOPED_TRACE(before);
        log->OnClickClear();
        // The buffer is filled directly, so its length before the message is exactly known.
        log->logString = std::string(before, 'x');
        const std::string message(37, 'm');  // the entry adds 14 characters to it
        Log(message);
        Frames(1);
        const std::string whole =
            std::string(before, 'x') + DebugConsoleLogLayer::Entry(message, "", LogType::Log);
        // A buffer exactly at the limit stays whole. One character more cuts it to its last
        // KeptLength characters, dropping the oldest text and not just the excess.
        if (whole.size() > DebugConsoleLogLayer::StringLength) {
            EXPECT_EQ(log->logString,
                      whole.substr(whole.size() - DebugConsoleLogLayer::KeptLength));
        } else {
            EXPECT_EQ(log->logString, whole);
        }
    }
}

TEST_F(DebugConsoleTest, BracesAreUnescapedInPairsAndALoneBraceIsKeptAsWritten) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // Doubled braces shrink to one, so "a {{b}}" becomes "a {b}". In "{0} and }" none is doubled,
    // so the text stays as it is and no value is put in for {0}.
    for (const Case c : {Case{"value {x", "value {x"}, Case{"a {{b}}", "a {b}"},
                         Case{"{0} and }", "{0} and }"}, Case{"plain", "plain"}}) {
        log->OnClickClear();
        Log(c.message);
        Frames(1);
        EXPECT_EQ(log->logString, std::string("[<b>-</b>] ") + c.shown + "\n\n\n") << c.message;
    }
}

TEST_F(DebugConsoleTest, MessagesFromOtherThreadsArriveOnTheMainThread) {
    log->OnClickClear();
    std::thread writer([] {
        for (int i = 0; i < 50; ++i) {
            LogWarning("from a worker " + std::to_string(i));
        }
    });
    // Joining first means all fifty messages are written before the check, so the empty buffer
    // shows that they wait for a frame on the main thread.
    writer.join();
    EXPECT_EQ(log->logString, "");
    Frames(1);
    EXPECT_NE(log->logString.find("from a worker 0\n"), std::string::npos);
    EXPECT_NE(log->logString.find("from a worker 49\n"), std::string::npos);
    EXPECT_TRUE(log->warning);
    // The shown text carries the plain label [Warning], while the buffer holds it with its colour
    // and bold tags.
    EXPECT_NE(log->content->text.find("[Warning] from a worker 49"), std::string::npos);
}

TEST_F(DebugConsoleTest, BoardSizesStayWithinThreeToElevenAndRebuildTheBoard) {
    struct Case {
        int start;
        int step;
        int result;
    };
    // A step past a bound is cut to the bound and not refused: 4 - 7 = -3 gives 3. The label
    // follows the stored value in the same call.
    for (const Case c : {Case{3, -1, 3}, Case{11, 1, 11}, Case{5, 1, 6}, Case{4, -7, 3}}) {
        boardSetting->boardX = c.start;
        boardSetting->ResizeBoardX(c.step);
        EXPECT_EQ(boardSetting->boardX, c.result) << c.start << " " << c.step;
        EXPECT_EQ(boardSetting->labelX->text, std::to_string(c.result));
    }
    UntilPlaying();
    Seconds(2);
    // The clock has to be past zero first, or the check after the reset would prove nothing.
    ASSERT_GT(timer()->GetTime(), 0);
    boardSetting->boardX = 7;
    boardSetting->boardY = 4;
    boardSetting->ResetBoard();
    // The clock is back at zero as soon as ResetBoard returns; the new board is given a few frames
    // before its size is read.
    EXPECT_EQ(timer()->GetTime(), 0);
    Frames(5);
    // The board's own size is two more than the setting in each direction, so 7 by 4 becomes 9 by
    // 6.
    EXPECT_EQ(board()->SIZE_X, 7 + 2);
    EXPECT_EQ(board()->SIZE_Y, 4 + 2);
}

}  // namespace
}  // namespace velmora::testing
