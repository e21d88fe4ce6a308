/*
 * Opens the task list, a task description and the task-complete dialog one after another in a real
 * window and has CheckDialog judge each against the window's size. One restored record supplies
 * the three kinds of slot, and the dialogs are opened by calling their handlers, so no tap
 * position depends on the layout. The order matters: the description is opened from the list, and
 * the completion comes last because it uses up the task in slot 1.
 */
#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogGoalStatus.h"
#include "hud/UIButtonGoal.h"
#include "hud/UIController.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Text.h"
#include "progression/GoalManager.h"
#include "services/GameTime.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/window/DialogChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Adds nothing of its own; the type gives the suite its name, while the window, the scenario and
// the checks come from the base.
class GoalDialogsWindowTest : public DialogWindowSuite {};

// A waiting slot, a task paid in coins and a task paid with a truck, in the list, a description and the
// task-complete dialog.
TEST_P(GoalDialogsWindowTest, TheTaskDialogsFitTheWindow) {
    // Must stand before the window is opened, which needs a display.
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    scenario.RunFrameCalling([] {
        const double now = GameTime::Instance->CityLifeTime();
        GoalManager::Snapshot record;
        record.Selector.m_currentLevel = 1;
        GoalManager::Snapshot::SlotData slot;
        // Leaves 3200 of the 43200 seconds to wait, so slot 0 shows a countdown of about 53
        // minutes.
        slot.StartTimes = {now - 40000.0, now};
        // Makes three copies of the waiting slot; the lines below turn the second and third into
        // running tasks.
        record.Slots.emplace(3, slot);
        (*record.Slots)[1].ActiveGoalId = GoalId{1, 0, 0};
        (*record.Slots)[1].ProgressCount = 1;
        (*record.Slots)[1].IsNew = true;
        (*record.Slots)[2].ActiveGoalId = GoalId{1, 0, 2};
        GoalManager::Instance->Restore(&record);
    });
    scenario.RunFrames(5);

    scenario.RunFrameCalling([] { UIButtonGoal::Instance->OnClicked(); });
    scenario.RunFrames(30);
    const DialogGoalStatus& status = *DialogGoalStatus::Instance;
    ASSERT_TRUE(UIController::Instance->IsTopDialog(&status));
    // The texts come from all three slots, since each is in a different state and fills different
    // parts.
    CheckDialog("goal-status", status,
                {status.m_slots[0].ChargingTitle.Get(), status.m_slots[1].GoalType.Get(),
                 status.m_slots[1].GoalTitle.Get(), status.m_slots[1].GraphText.Get(),
                 status.m_slots[2].GoalTitle.Get(), status.m_slots[2].Reward.CoinText.Get()});

    scenario.RunFrameCalling([] { DialogGoalStatus::Instance->OnButtonGoalSlot(1); });
    scenario.RunFrames(30);
    const DialogGoalDescription& description = *DialogGoalDescription::Instance;
    ASSERT_TRUE(UIController::Instance->IsTopDialog(&description));
    CheckDialog("goal-description", description,
                {description.m_body.Get(), description.m_reward.CoinText.Get()});
    // Clears the list and the description away first, because the wait below asks only whether the
    // complete dialog is in use, not whether it is on top.
    scenario.RunFrameCalling([] { UIController::Instance->Reset(); });

    scenario.RunFrameCalling([] { GoalManager::Instance->ForceGoalComplete(1); });
    const DialogGoalComplete& complete = *DialogGoalComplete::Instance;
    ASSERT_TRUE(scenario.RunUntil([&complete] { return complete.IsInUse(); }));
    scenario.RunFrames(30);
    CheckDialog("goal-complete", complete, {complete.m_goalTitle.Get(), complete.m_reward.CoinText.Get()});
}

INSTANTIATE_TEST_SUITE_P(Windows, GoalDialogsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
