/*
 * Runs whole goal scripts frame by frame and checks when each step starts, waits and ends.
 * Starting a goal plays its steps within the call until one has to wait; after that, events and
 * timers are noticed when frames run. The fakes record what the steps ask of the advisor, the HUD
 * and the screens, and the tests set the screen state that some waits depend on. A second fixture
 * adds a camera rig for the zoom wait.
 */
#include "GoalTestScene.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/render/Camera.h"
#include "progression/HudPort.h"
#include "render/CameraController.h"

#include <gtest/gtest.h>

namespace {

using goal_test::FakeAdvisor;
using goal_test::FakeGoalHud;
using goal_test::FakeScreens;
using goal_test::GoalScene;
using T = GoalActionType;

GoalAction Step(T type, int x = 0, int y = 0, EntityType z = EntityType::None) {
    return GoalAction{type, x, y, z};
}

// Members are built in this order and destroyed in reverse, so the scene outlives the three fakes.
class GoalScriptTest : public testing::Test {
protected:
    GoalScene m_scene;
    FakeAdvisor m_advisor;
    FakeGoalHud m_hud;
    FakeScreens m_screens;
};

TEST_F(GoalScriptTest, AnAdvisorTipShowsAtTheStartAndIsClearedWhenTheTimerRunsOutAsTheGoalCompletes) {
    m_scene.SetScripts({{Step(T::AdvisorMessage, 4), Step(T::WaitForSeconds, 2), Step(T::CloseAdvisor)}});
    // Time that passes before the start must not count toward the timer: with these 3 frames
    // included, the 119 below would already exceed the 120 that two seconds take.
    m_scene.Frames(3);
    Goal& goal = m_scene.Start();
    EXPECT_EQ(m_advisor.Tips, std::vector<int>{4}) << "shown within the call that starts the goal";
    EXPECT_EQ(goal.CurrentAction()->type, T::WaitForSeconds);

    // One frame short of two seconds, so the next single frame has to both end the timer and run
    // CloseAdvisor.
    m_scene.Frames(119);
    EXPECT_EQ(m_advisor.Clears, 0);
    EXPECT_FALSE(goal.IsComplete());
    m_scene.Frames(1);
    EXPECT_EQ(m_advisor.Clears, 1) << "two seconds of 1/60 s frames";
    EXPECT_TRUE(goal.IsComplete()) << "in the frame the advisor is cleared";
    EXPECT_FALSE(goal.CurrentAction().has_value());
}

// A count is kept for the goal and not for each step: after 10 of 10 the second step opens at 10
// of 15 and needs only 5 more.
TEST_F(GoalScriptTest, CountedStepsSetTheirTargetAndCarryTheCountOn) {
    m_scene.SetScripts({
        {Step(T::WaitForTaxCollect_Any, 0)},
        {Step(T::WaitForTaxCollect_Any, 10), Step(T::WaitForResourceCollect_Power, 15)},
        {Step(T::SuperchargeXPowerAndYFoodWorkplaces, 2, 3)},
    });
    Goal& zero = m_scene.Start(0, 0);
    EXPECT_EQ(zero.TargetCount(), 1) << "a target below 1 becomes 1";
    Goal& two = m_scene.Start(1, 1);
    Goal& twoKind = m_scene.Start(2, 2);
    EXPECT_EQ(twoKind.TargetCount(), 5) << "x + y for a two-kind supercharge";

    two.OnCollectTax(WRPType::Work, 10);
    EXPECT_EQ(two.ActionStep(), 0) << "seen at the script's next check";
    m_scene.Frames(1);
    ASSERT_EQ(two.ActionStep(), 1);
    EXPECT_EQ(two.TargetCount(), 15);
    EXPECT_EQ(two.ProgressCount(), 10) << "the second step begins with the first one's count";
    two.OnCollectResources(ResourceType::Power, 5);
    m_scene.Frames(1);
    EXPECT_TRUE(two.IsComplete());
}

// A save keeps only the counts: the script plays again from its first step, actions included, and a counted
// step that had reached its target finishes as soon as the script gets there.
TEST_F(GoalScriptTest, ARestoredGoalReplaysItsScriptAndPassesItsReachedCountedStepAtOnce) {
    m_scene.SetScripts({{Step(T::AdvisorMessage, 1), Step(T::WaitForTaxCollect_Any, 10),
                         Step(T::WaitForGoalDialogDismiss)}});
    // The restored count of 10 meets the tax step's target, so Start alone runs through steps 0
    // and 1 and stops at step 2 without a frame.
    Goal& goal = m_scene.Start(0, 0, 10);
    EXPECT_EQ(m_advisor.Tips, std::vector<int>{1});
    EXPECT_EQ(goal.ActionStep(), 2);
    EXPECT_EQ(goal.CurrentAction()->type, T::WaitForGoalDialogDismiss);
    EXPECT_EQ(goal.ProgressCount(), 10);
}

TEST_F(GoalScriptTest, AnEventWaitCountsOnlyEventsAfterItBegan) {
    m_scene.SetScripts({{Step(T::WaitForCardDragOut), Step(T::WaitForCardDragOut)}});
    Goal& goal = m_scene.Start();
    goal.OnCardDragOut();
    m_scene.Frames(1);
    EXPECT_EQ(goal.ActionStep(), 1) << "the first wait took the event";
    // Extra frames with no new event: if the first event were still pending, the second wait would
    // end here.
    m_scene.Frames(5);
    EXPECT_EQ(goal.ActionStep(), 1) << "the event before the second wait began does not count";
    goal.OnCardDragOut();
    m_scene.Frames(1);
    EXPECT_TRUE(goal.IsComplete());
}

TEST_F(GoalScriptTest, EndlessAndNeverRaisedStepsHoldWhileStepsWithoutARuleArePassedOver) {
    // All five steps of the first script are passed within Start, even ExtinguishXFires with its
    // target of 3 and a value cast from a bare number. The other two scripts hold, and
    // IsImplemented tells them apart: false for WaitForever, true for WaitForKickStartCar.
    m_scene.SetScripts({
        {Step(T::None), Step(T::BlockBuildItem), Step(T::ExtinguishXFires, 3), Step(static_cast<T>(555)),
         Step(T::TapCitizen)},
        {Step(T::WaitForever)},
        {Step(T::WaitForKickStartCar)},
    });
    EXPECT_TRUE(m_scene.Start(0, 0).IsComplete());
    Goal& endless = m_scene.Start(1, 1);
    Goal& kickStart = m_scene.Start(2, 2);
    m_scene.Frames(600);
    EXPECT_FALSE(endless.IsComplete());
    EXPECT_FALSE(endless.IsImplemented());
    EXPECT_FALSE(kickStart.IsComplete());
    EXPECT_TRUE(kickStart.IsImplemented());
}

TEST_F(GoalScriptTest, AnEmptyMainScriptIsCompleteAtOnceAndThePostCompleteScriptRunsToItsFirstWaitInTheCall) {
    // The second list holds the scripts to play after completion, matched to the main scripts by
    // position.
    m_scene.SetScripts({{}},
                       {{Step(T::AdvisorMessage, 7), Step(T::WaitForSeconds, 1), Step(T::CloseAdvisor)}});
    Goal& goal = m_scene.Start();
    EXPECT_TRUE(goal.IsComplete());
    EXPECT_FALSE(goal.PostCompleteActionsDone());
    EXPECT_FALSE(goal.CurrentAction().has_value()) << "an empty script leaves the running step alone";

    goal.RunPostCompleteActions();
    // Stopping right after the call shows that the tip was raised inside RunPostCompleteActions
    // and did not need a frame.
    m_scene.Manager().StopGoal(0);
    EXPECT_EQ(m_advisor.Tips, std::vector<int>{7}) << "even when the goal is stopped in the same frame";
    // Twice the length of the one-second wait, so CloseAdvisor would have run by now if the script
    // were still going.
    m_scene.Frames(120);
    EXPECT_EQ(m_advisor.Clears, 0) << "a stopped goal's script goes no further";
}

// The main script would never end by itself. Starting the other one abandons it without marking
// the goal complete, so completion and the end of the post-complete actions are separate facts.
TEST_F(GoalScriptTest, PostCompleteActionsStopTheMainScriptAndFinishOnTheirOwn) {
    m_scene.SetScripts({{Step(T::WaitForever)}}, {{Step(T::WaitForSeconds, 1)}});
    Goal& goal = m_scene.Start();
    goal.RunPostCompleteActions();
    EXPECT_FALSE(goal.IsComplete()) << "stopped where it stood";
    m_scene.Frames(60);
    EXPECT_TRUE(goal.PostCompleteActionsDone());
}

TEST_F(GoalScriptTest, TheCameraMovementWaitShowsItsHintOnceTheDescriptionIsGoneAndHidesItWhenDone) {
    m_scene.SetScripts({{Step(T::WaitForCameraMovement)}});
    m_screens.DescriptionOnScreen = true;
    Goal& goal = m_scene.Start();
    m_scene.Frames(3);
    EXPECT_EQ(m_hud.HintShows, 0);
    m_screens.DescriptionOnScreen = false;
    // Several frames with the description gone still give a single show: the hint is raised once,
    // not in every frame of the wait.
    m_scene.Frames(3);
    EXPECT_EQ(m_hud.HintShows, 1);
    goal.OnMoveCamera();
    m_scene.Frames(1);
    EXPECT_EQ(m_hud.HintHides, 1);
    EXPECT_TRUE(goal.IsComplete());
}

TEST_F(GoalScriptTest, TheVariantDialogWaitTakesAnOpenStatusDialogAtOnceAndLaterNeedsTheChoiceOfLooks) {
    m_scene.SetScripts({{Step(T::WaitForVariantDialogOpen)}, {Step(T::WaitForVariantDialogOpen)}});
    // A status dialog that is open when the wait begins is enough. If it opens later, as in the
    // second half, the variant choice has to be showing too.
    m_screens.StatusOnScreen = true;
    EXPECT_TRUE(m_scene.Start(0, 0).IsComplete());

    m_screens.StatusOnScreen = false;
    Goal& later = m_scene.Start(1, 1);
    m_screens.StatusOnScreen = true;
    m_scene.Frames(2);
    EXPECT_FALSE(later.IsComplete()) << "the choice of looks is not showing";
    m_screens.VariantShowing = true;
    m_scene.Frames(1);
    EXPECT_TRUE(later.IsComplete());
}

TEST_F(GoalScriptTest, TheHudModeAndHelpingHandActionsReachTheHud) {
    // Installs itself as the HudPort instance and removes itself when destroyed, so no pointer to
    // this local object outlives the test.
    struct RecordingHud : HudPort {
        RecordingHud() { Instance = this; }
        ~RecordingHud() { Instance = nullptr; }
        // An instant change is stored as a negative number, so the plain 3 and 5 expected below
        // also prove that neither change was instant.
        void SetHUDMode(int mode, bool instant) override { Modes.push_back(instant ? -mode : mode); }
        std::vector<int> Modes;
    } hud;
    m_scene.SetScripts({{Step(T::HUDMode, 3), Step(T::HelpingHand, 2), Step(T::HUDMode, 5)}});
    m_scene.Start();
    EXPECT_EQ(hud.Modes, (std::vector<int>{3, 5})) << "animated";
    EXPECT_EQ(m_hud.HandModes, std::vector<int>{2});
}

// The player must zoom the asked way, then leave the distance alone for half a second.
class GoalZoomTest : public GoalScriptTest {
protected:
    // Game::State is shared by the whole program, so the destructor puts the title screen back for
    // the tests that follow. The camera is a child of the rig and is tagged before Init runs. The
    // starting distance of 20 is the reference for the tests: 25 is zoomed out, 15 and 18 are
    // zoomed in.
    GoalZoomTest() {
        Game::State = GameState::City(GameSlot::User1, false);
        platform::GameObject* rig = platform::GameObject::Create("CameraRig");
        m_rig = rig->AddComponent<CameraController>();
        platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera", rig->GetTransform());
        cameraObject->SetTag(platform::Camera::kMainCameraTag);
        cameraObject->AddComponent<platform::Camera>();
        m_rig->Init(false);
        m_rig->SetLookDist(20.0f);
    }
    ~GoalZoomTest() override { Game::State = GameState::TitleScreen(); }

    CameraController* m_rig = nullptr;
};

TEST_F(GoalZoomTest, ZoomingInThenOutRestartsTheHalfSecondOfStillness) {
    m_scene.SetScripts({{Step(T::WaitForCameraZoomIn)}});
    Goal& goal = m_scene.Start();
    m_scene.Frames(2);
    m_rig->SetLookDist(25.0f);
    // Longer than the 30 frames that half a second takes, so it is the direction that keeps the
    // goal open and not the time.
    m_scene.Frames(40);
    EXPECT_FALSE(goal.IsComplete()) << "zooming out does not count";

    m_rig->SetLookDist(15.0f);
    m_scene.Frames(10);
    // Still nearer than the starting 20, so the zoom counts, but the distance has changed. The 10
    // frames at 15 plus 30 at 18 would have been enough without a restart; the goal completes in
    // the 31st frame after the change.
    m_rig->SetLookDist(18.0f);
    m_scene.Frames(30);
    EXPECT_FALSE(goal.IsComplete()) << "the change restarted the half second";
    m_scene.Frames(1);
    EXPECT_TRUE(goal.IsComplete());
}

} // namespace
