#include "dialogs/DialogGoalComplete.h"
#include "hud/UIController.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Selectable.h"
#include "progression/Goal.h"
#include "progression/GoalManager.h"
#include "support/MenuScenario.h"
#include "support/Scenario.h"
#include "support/TaskDialogTaps.h"
#include "support/TutorialPlayer.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

constexpr const char* kSuperchargeGoal = "Tutorial 6 - supercharge";

bool SuperchargeCompleteOnTop() {
    const UIMenu* top = UIController::Instance->TopDialog();
    return top != nullptr && top == DialogGoalComplete::Instance &&
           GoalNameOf(GoalManager::Instance->GetGoalSlot(0)) == kSuperchargeGoal;
}

// Once seen as a first Collect that did nothing: the player's one tap on the supercharge task's Collect,
// wherever the advisor stands, closes the dialog and moves the tutorial on.
TEST(FirstCollectTapTest, OneTapOnCollectOfTheSuperchargeTasksDialogCollects) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    TutorialPlayer player(scenario);
    GoalManager& goals = *GoalManager::Instance;
    for (int frames = 0; !SuperchargeCompleteOnTop(); frames += 10) {
        ASSERT_LT(frames, 60 * 60 * 20) << "never reached the supercharge task's complete dialog";
        const GoalSlot& slot = goals.GetGoalSlot(0);
        ASSERT_TRUE(player.Act(GoalNameOf(slot), slot.m_state == GoalState::InProgress));
        scenario.RunFrames(10);
    }
    ASSERT_TRUE(scenario.RunUntil([] { return UIController::Instance->TopDialog()->IsInUse(); }, 120));
    // The advisor may have a tip of its own to show as the dialog opens; the player waits a moment.
    scenario.RunFrames(30);

    const platform::Transform* collect = DialogGoalComplete::Instance->GetTransform()->Find("Panel/Ok");
    ASSERT_NE(collect, nullptr);
    const auto* button = collect->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    scenario.Script().Tap(menutest::MenuScenario::ScreenCentre(*button));
    EXPECT_TRUE(scenario.RunUntil([] { return !SuperchargeCompleteOnTop(); }, 60));
    EXPECT_TRUE(scenario.RunUntil([&] { return GoalNameOf(goals.GetGoalSlot(0)) != kSuperchargeGoal; }, 600));
}

} // namespace
