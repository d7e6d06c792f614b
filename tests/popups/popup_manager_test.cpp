/*
 * Runs the popup layer over time and checks which popup is in front, where the shared dim lies and
 * when the game pauses and resumes. Showing a popup adds it to the opened list, moves the dim
 * right under it and pauses; hiding it fades it for 0.3 s before it leaves the list. The dim then
 * moves under the next popup, or fades for 0.5 s and resumes play if none is left. Many checks sit
 * just before and just after these limits, so a changed duration breaks them. The back key goes to
 * the front popup, and the play state is asked when no popup is open.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PopupTestKit.h"

namespace velmora::testing {
namespace {

using PopupManagerTest = PopupFixture;

TEST_F(PopupManagerTest, TheLayerStartsWithEveryPopupHiddenAndFindsItsPopupsByName) {
    EXPECT_NE(manager->quitPopup, nullptr);
    EXPECT_NE(manager->stageClear, nullptr);
    EXPECT_NE(manager->emailPopup, nullptr);
    EXPECT_EQ(PopupManager::instance(), manager);
    // An initializer list needs one element type, so the pointers to derived popups are cast to
    // BasePopup.
    for (BasePopup* popup :
         {static_cast<BasePopup*>(manager->quitPopup), static_cast<BasePopup*>(manager->stageClear),
          manager->emailPopup, static_cast<BasePopup*>(navigator)}) {
        EXPECT_FALSE(IsOpen(popup)) << popup->node()->name();
    }
    EXPECT_FALSE(Dim()->activeSelf());
    EXPECT_EQ(manager->CurrentPopup(), nullptr);

    // A null pointer stands for a scene without this popup. Showing it must not pause either,
    // because no closing would follow to resume the game.
    manager->emailPopup = nullptr;
    manager->ShowEmailPopup();
    EXPECT_EQ(manager->CurrentPopup(), nullptr) << "a popup the scene lacks opens nothing";
    EXPECT_EQ(pauses, 0);
}

TEST_F(PopupManagerTest, APopupThatOutlivesTheManagerNoLongerCallsIntoIt) {
    ASSERT_EQ(navigator->onShow.size(), 1u);
    // Only the manager goes; the popup and its node remain usable. Its handlers must leave the
    // popup's events, or the Show below would call into a destroyed object.
    manager->Destroy();
    Frames(1);
    EXPECT_EQ(navigator->onShow.size(), 0u);
    EXPECT_EQ(navigator->onHide.size(), 0u);

    navigator->Show();
    Frames(1);
    EXPECT_TRUE(IsOpen(navigator));
}

TEST_F(PopupManagerTest, TwoPopupsShareTheDimWhichFollowsTheOneInFront) {
    manager->ShowNavigation();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(Dim()->activeSelf());
    // A later sibling is drawn over an earlier one, so directly under means that the dim's index
    // is exactly one less than the popup's.
    EXPECT_TRUE(DirectlyUnder(Dim(), navigator));
    EXPECT_EQ(manager->CurrentPopup(), navigator);
    Seconds(0.6);
    EXPECT_NEAR(DimImage()->color.a, 0.5f, 1e-4);

    manager->ShowOptionLayer();
    EXPECT_EQ(pauses, 2) << "every show pauses, also over another popup";
    EXPECT_TRUE(DirectlyUnder(Dim(), options));
    // The popup that was in front now lies below the dim and is darkened with the rest.
    EXPECT_LT(navigator->node()->GetSiblingIndex(), Dim()->GetSiblingIndex());

    options->OnClickBack();
    Seconds(0.35);
    EXPECT_FALSE(IsOpen(options));
    EXPECT_EQ(manager->CurrentPopup(), navigator);
    EXPECT_TRUE(DirectlyUnder(Dim(), navigator));
    EXPECT_NEAR(DimImage()->color.a, 0.5f, 1e-4) << "the dim does not fade between popups";
    EXPECT_EQ(resumes, 0);

    navigator->OnClickBack();
    // Closing and fading take 0.3 + 0.5 = 0.8 s. At 0.75 s the game must still be paused, and at
    // 0.85 s it has resumed.
    Seconds(0.75);
    EXPECT_EQ(resumes, 0) << "0.3 s of closing, then 0.5 s of the dim's fade";
    EXPECT_TRUE(Dim()->activeSelf());
    Seconds(0.1);
    // Two pauses are answered by one resume, so a listener cannot balance them by counting.
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(Dim()->activeSelf());
    EXPECT_NEAR(DimImage()->color.a, 0.0f, 1e-4);
}

TEST_F(PopupManagerTest, TheOpeningGrowsAndFadesTheContentAndTheClosingFadesIt) {
    Node* root = navigator->root.get();
    auto* group = root->GetComponent<GroupOpacity>();
    manager->ShowNavigation();
    // Checked before any frame has run: Show itself sets scale and opacity to zero, so the popup
    // cannot flash at full size first.
    EXPECT_EQ(root->localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(group->alpha, 0.0f);
    // The fade ends before the growth: at 0.3 s the content is fully opaque but still smaller than
    // its final size, which it reaches by 0.55 s.
    Seconds(0.3);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
    EXPECT_LT(root->localScale.x, 1.0f);
    Seconds(0.25);
    EXPECT_NEAR(root->localScale.x, 1.0f, 1e-4);

    navigator->Hide();
    Seconds(0.25);
    EXPECT_TRUE(IsOpen(navigator));
    EXPECT_EQ(manager->CurrentPopup(), navigator) << "a closing popup stays in front";
    Seconds(0.1);
    EXPECT_FALSE(IsOpen(navigator));
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
}

TEST_F(PopupManagerTest, HidePopupTakesStageClearOffAtOnceAndFadesTheDimRightAway) {
    manager->HidePopup<StageClear>();
    EXPECT_EQ(resumes, 0) << "no stage clear popup open: nothing happens";
    EXPECT_FALSE(Dim()->activeSelf());

    // Unlike Hide, HidePopup takes the popup off the list at once, so the dim's 0.5 s start right
    // away. The game resumes between 0.45 s and 0.55 s, not after 0.8 s.
    manager->ShowStageClear(1, 1, 42);
    Seconds(0.6);
    manager->HidePopup<StageClear>();
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
    EXPECT_EQ(manager->FindPopup<StageClear>(), nullptr);
    Seconds(0.45);
    EXPECT_EQ(resumes, 0);
    Seconds(0.1);
    EXPECT_EQ(resumes, 1) << "the dim fades from the moment of HidePopup";
    EXPECT_FALSE(IsOpen(manager->stageClear));
    Seconds(1);
    EXPECT_EQ(resumes, 1) << "the popup's own fade-out ends without further effect";
}

TEST_F(PopupManagerTest, HidePopupUnderAnotherPopupKeepsTheDimUnderTheOneInFront) {
    manager->ShowStageClear(1, 1, 42);
    manager->ShowNavigation();
    EXPECT_EQ(manager->FindPopup<StageClear>(), manager->stageClear);
    // Each popup is a BasePopup, so this search matches the first one it meets and shows that it
    // starts from the front.
    EXPECT_EQ(manager->FindPopup<BasePopup>(), navigator) << "the nearest to the front";

    manager->HidePopup<StageClear>();
    EXPECT_EQ(manager->CurrentPopup(), navigator);
    EXPECT_EQ(manager->openedPopupList.size(), 1u);
    EXPECT_TRUE(DirectlyUnder(Dim(), navigator));
    Seconds(1);
    // A popup is still open, so taking away the lower one must neither fade the dim nor resume the
    // game.
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(IsOpen(navigator));
}

TEST_F(PopupManagerTest, TheBackKeyGoesToThePopupInFrontButAsksToQuitOverStageClear) {
    manager->ShowNavigation();
    platform->Back();
    Frames(1);
    EXPECT_EQ(navigator->backs, 1);
    Seconds(1);
    EXPECT_EQ(manager->CurrentPopup(), nullptr);

    // Stage clear does not take the back key itself; the quit popup opens above it instead.
    manager->ShowStageClear(1, 1, 42);
    platform->Back();
    Frames(1);
    EXPECT_EQ(manager->CurrentPopup(), manager->quitPopup);
    EXPECT_TRUE(IsOpen(manager->stageClear)) << "the stage clear popup stays open under it";
    EXPECT_TRUE(DirectlyUnder(Dim(), manager->quitPopup));

    // With the quit popup in front, back means no: it closes the question and does not quit.
    platform->Back();
    Seconds(0.4);
    EXPECT_FALSE(IsOpen(manager->quitPopup));
    EXPECT_EQ(manager->CurrentPopup(), manager->stageClear);
    EXPECT_FALSE(platform->QuitRequested());
}

TEST_F(PopupManagerTest, TheBackKeyWithNoPopupOpenAsksThePlayState) {
    // The quit popup opens only if touch is available and the board is playing or paused; each of
    // the other rows breaks one of these conditions or both.
    struct Case {
        bool availableTouch;
        BoardStatus status;
        bool opensQuit;
    };
    // Cleared: the last pair is taken and the stage clear popup is on its way. Paused with no
    // popup: the dim of the one just closed still fades out.
    const Case cases[] = {
        {true, BoardStatus::Playing, true},   {true, BoardStatus::Paused, true},
        {true, BoardStatus::Cleared, false},  {true, BoardStatus::WaitingToStart, false},
        {false, BoardStatus::Playing, false}, {false, BoardStatus::WaitingToStart, false},
    };
    FakePlayState state;
    for (const Case& c : cases) {
        state.availableTouch = c.availableTouch;
        state.status = c.status;
        manager->playState = &state;
        platform->Back();
        Frames(1);
        EXPECT_EQ(manager->CurrentPopup() == manager->quitPopup, c.opensQuit)
            << "touch " << c.availableTouch << ", status " << static_cast<int>(c.status);
        // Closes the question and waits until the dim is gone. A popup left open would take the
        // next case's back key in place of the play state.
        if (manager->CurrentPopup()) {
            manager->quitPopup->OnClickNo();
            Seconds(1);
        }
    }
    // The manager holds a bare pointer to a local object, so it is cleared before that object goes
    // away; here this is also the case of no stage in play.
    manager->playState = nullptr;
    platform->Back();
    Frames(1);
    EXPECT_EQ(manager->CurrentPopup(), nullptr) << "no stage in play: nothing";
}

// The cells turn up for about half a second after a popup closes, and a shuffle takes a while:
// a back key pressed then is acted on once the board is free, unless something else came first.
TEST_F(PopupManagerTest, TheBackKeyWhileTheBoardIsBusyIsKeptUntilItIsFree) {
    FakePlayState state;
    manager->playState = &state;
    state.availableTouch = false;
    platform->Back();
    Seconds(0.5);
    EXPECT_EQ(manager->CurrentPopup(), nullptr) << "not over a board still turning";
    state.availableTouch = true;
    // No second back is sent: the first one was kept, and it opens the popup one frame after the
    // board is free.
    Frames(1);
    EXPECT_EQ(manager->CurrentPopup(), manager->quitPopup);
    manager->quitPopup->OnClickNo();
    Seconds(1);

    struct Meanwhile {
        const char* what;
        std::function<void()> happen;
    };
    // Three things that make a kept back key out of date. Each must drop it, so that the question
    // does not appear later in a situation the player did not press it in.
    const Meanwhile meanwhile[] = {
        {"the stage is cleared", [&] { state.status = BoardStatus::Cleared; }},
        {"a new stage is set up", [&] { state.status = BoardStatus::WaitingToStart; }},
        {"a popup opened and closed",
         [&] {
             manager->ShowNavigation();
             Frames(2);
             navigator->OnClickBack();
             Seconds(1);
         }},
    };
    for (const Meanwhile& m : meanwhile) {
        state.status = BoardStatus::Playing;
        state.availableTouch = false;
        platform->Back();
        Frames(1);
        m.happen();
        // One frame lets the manager see the changed state before the next lines put it back.
        Frames(1);
        // Playing with touch free is just what would open the quit popup, so a press that was
        // still kept would show up here.
        state.status = BoardStatus::Playing;
        state.availableTouch = true;
        Frames(2);
        EXPECT_EQ(manager->CurrentPopup(), nullptr) << m.what;
    }
    manager->playState = nullptr;
}

// A lesson's card is closed by the back key as by its OK button, and nothing else happens.
TEST_F(PopupManagerTest, TheStageInPlayTakesTheBackKeyFirst) {
    FakePlayState state;
    state.takesBack = true;
    manager->playState = &state;
    platform->Back();
    Frames(2);
    EXPECT_EQ(state.backsTaken, 1);
    EXPECT_EQ(manager->CurrentPopup(), nullptr);

    // takesBack is still true, so the unchanged count shows that the play state was not even
    // asked.
    manager->ShowNavigation();
    Frames(1);
    platform->Back();
    Frames(1);
    EXPECT_EQ(state.backsTaken, 1) << "a popup in front comes first";
    EXPECT_EQ(navigator->backs, 1);
    manager->playState = nullptr;
}

TEST_F(PopupManagerTest, APressOnTheDimWhileThePopupOpensLeavesItOpen) {
    manager->ShowNavigation();
    // A few frames in, the popup is in front but still opening, and a press on the dim is not
    // passed on to it.
    Frames(3);
    Tap({20, 20});
    EXPECT_EQ(navigator->backs, 0) << "a double tap's second press";
    Seconds(0.6);
    Tap({20, 20});
    EXPECT_EQ(navigator->backs, 1) << "once open, the dim sends back again";
}

TEST_F(PopupManagerTest, PressingTheDimSendsBackToTheFrontPopupAlsoWhileItCloses) {
    manager->ShowNavigation();
    Seconds(0.6);
    Tap({20, 20});
    EXPECT_EQ(navigator->backs, 1);
    // The second press calls Hide again on a popup that is already closing. The single resume
    // checked below shows that this does not end the closing twice.
    Tap({20, 20});
    EXPECT_EQ(navigator->backs, 2) << "still in front during its 0.3 s of closing";
    Seconds(0.4);
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
    Tap({20, 20});
    EXPECT_EQ(navigator->backs, 2) << "a press during the dim's fade-out does nothing";
    Seconds(1);
    EXPECT_EQ(resumes, 1);

    manager->ShowStageClear(1, 1, 42);
    Seconds(0.6);
    Tap({20, 20});
    Seconds(0.5);
    EXPECT_EQ(manager->CurrentPopup(), manager->stageClear) << "stage clear ignores the dim";
    EXPECT_EQ(manager->openedPopupList.size(), 1u);
}

TEST_F(PopupManagerTest, APopupOpenedDuringTheDimsFadeOutTurnsItBack) {
    manager->ShowNavigation();
    Seconds(0.6);
    navigator->Hide();
    // 0.3 s of closing and 0.25 s of the 0.5 s fade leave the dim about half way between 0.5 and
    // 0.
    Seconds(0.55);
    const float halfway = DimImage()->color.a;
    ASSERT_GT(halfway, 0.0f);
    ASSERT_LT(halfway, 0.5f);

    manager->ShowOptionLayer();
    Seconds(0.1);
    // The dim rises from the value it had reached, and the wait after this outlasts the old fade,
    // which must no longer switch the dim off or resume the game.
    EXPECT_GT(DimImage()->color.a, halfway);
    Seconds(2);
    EXPECT_NEAR(DimImage()->color.a, 0.5f, 1e-4);
    EXPECT_TRUE(Dim()->activeSelf());
    EXPECT_EQ(resumes, 0);
}

TEST_F(PopupManagerTest, ShowingAnOpenPopupPushesItTwiceAndOneCloseTakesBoth) {
    manager->ShowNavigation();
    manager->ShowNavigation();
    // The list allows the same popup twice. Closing removes both entries; if one stayed, the game
    // would remain paused behind a popup nobody can see.
    EXPECT_EQ(manager->openedPopupList.size(), 2u);
    EXPECT_EQ(pauses, 2);
    navigator->Hide();
    Seconds(0.35);
    EXPECT_TRUE(manager->openedPopupList.empty());
    Seconds(0.5);
    EXPECT_EQ(resumes, 1);
}

TEST_F(PopupManagerTest, APopupReopenedWhileClosingStaysOpen) {
    manager->ShowNavigation();
    Seconds(0.6);
    navigator->Hide();
    // The popup is shown again 0.1 s into its closing. The rest of that closing has to be
    // cancelled, or it would switch the popup off 0.2 s later.
    Seconds(0.1);
    manager->ShowNavigation();
    Seconds(1);
    EXPECT_TRUE(IsOpen(navigator));
    EXPECT_EQ(manager->CurrentPopup(), navigator);
    EXPECT_NEAR(navigator->root->GetComponent<GroupOpacity>()->alpha, 1.0f, 1e-4);
    EXPECT_EQ(resumes, 0);
}

TEST_F(PopupManagerTest, QuitPopupButtons) {
    manager->ShowQuitPopup();
    // The buttons are tapped at their place on the screen, so the popup must have finished
    // growing.
    Seconds(0.6);
    TapButton(manager->quitPopup, "Root/No");
    Seconds(0.4);
    EXPECT_FALSE(IsOpen(manager->quitPopup));
    EXPECT_FALSE(platform->QuitRequested());
    EXPECT_TRUE(platform->audio().plays.empty()) << "the quit popup makes no sound";

    manager->ShowQuitPopup();
    Seconds(0.6);
    TapButton(manager->quitPopup, "Root/Yes");
    EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(PopupManagerTest, PopupTextsAreTranslatedAndFollowTheLanguage) {
    Text* title = manager->quitPopup->node()->Find("Root/Title/Text")->GetComponent<Text>();
    EXPECT_EQ(title->text, "Quit the game?");
    // Takes the language's own name, not its code, and the title changes with no frame in between.
    // The next test loads the language data again in its set-up, so nothing is put back here.
    Localization::instance().SetCurrentLanguage("Deutsch");
    EXPECT_EQ(title->text, "Spiel beenden?");
}

}  // namespace
}  // namespace velmora::testing
