/*
 * Starts three shipped goals by hand in a new city and checks how they react as two houses are put
 * down with the placement tool. Each house drives the goals' progress, the alert queue and the
 * slot states, and a snapshot at the end shows what a save would hold. The order matters: the
 * first house must leave the neighbour goal at zero, so that the second can raise it.
 */
#include "map/Map.h"
#include "platform/scene/Ref.h"
#include "progression/Goal.h"
#include "progression/GoalManager.h"
#include "support/PlaceHouse.h"
#include "support/Scenario.h"
#include "vehicles/SpawnerAutoDeliveries.h"

#include <gtest/gtest.h>

namespace {

using scenario::PlaceHouse;
using scenario::Scenario;

// Beside the starting road, side by side.
constexpr Vector2i kFirstHouse{64, 81};
constexpr Vector2i kSecondHouse{65, 81};
// The shipped goals "Place 2 houses" and "Houses side by side".
constexpr GoalId kPlaceTwoHouses{1, 0, 0};
constexpr GoalId kHousesSideBySide{1, 1, 0};
// The first tutorial goal, waiting for the first house to land and connect.
constexpr GoalId kFirstTutorialHouse{0, 0, 0};

TEST(GoalScenarioTest, GoalScriptsFollowHousesPlacedThroughTheRealPlacementTool) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    GoalManager& goals = *GoalManager::Instance;
    ASSERT_TRUE(goals.IsTutorial()) << "a new city";
    scenario.RunFrameCalling([&] {
        // Switched on first, so that finding it off afterwards proves that starting the tutorial
        // goal did it.
        SpawnerAutoDeliveries::Instance->SpawningEnabled = true;
        ASSERT_TRUE(goals.StartGoal(0, kFirstTutorialHouse, 0, 0, 0));
        ASSERT_TRUE(goals.StartGoal(1, kPlaceTwoHouses, 0, 0, 0));
        ASSERT_TRUE(goals.StartGoal(2, kHousesSideBySide, 0, 0, 0));
    });
    // Held weakly: a completed tutorial goal leaves its slot once its task-complete dialog is closed.
    const platform::Ref<Goal> tutorial = goals.GetGoal(0);
    // A failed ASSERT inside the lambda above leaves just the lambda, so the goals are checked for
    // null again here before they are used.
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(SpawnerAutoDeliveries::Instance->SpawningEnabled) << "the tutorial's starting state";
    EXPECT_EQ(tutorial->CurrentAction()->type, GoalActionType::WaitForTutorialBuilding_House);
    Goal* placeTwo = goals.GetGoal(1);
    Goal* sideBySide = goals.GetGoal(2);
    ASSERT_NE(placeTwo, nullptr);
    ASSERT_NE(sideBySide, nullptr);
    EXPECT_TRUE(scenario.Log().Contains("StartGoal: slot 1, level 1, bucket 0, index 0 [Place 2 houses]"));
    EXPECT_EQ(placeTwo->GetGameObject()->GetName(), "Slot1: Place 2 houses [level 1, bucket 0, index 0]");
    EXPECT_EQ(placeTwo->TargetCount(), 2);

    ASSERT_NE(PlaceHouse(scenario, kFirstHouse), nullptr);
    // The goal may already have left its slot and been destroyed. A null reference therefore
    // counts as completed here.
    EXPECT_TRUE(!tutorial || tutorial->IsComplete()) << "the house landed and is connected";
    EXPECT_TRUE(
        scenario.Log().Contains("StartGoal: slot 0, level 0, bucket 0, index 0 [Tutorial 1 - first house]"));
    // Slot 0 may have moved on to another goal or hold this one as complete. Just the pair of this
    // goal and a running state is wrong.
    EXPECT_FALSE(goals.GetGoalSlot(0).m_state == GoalState::InProgress &&
                 goals.GetGoalSlot(0).m_activeGoalId == kFirstTutorialHouse)
        << "no longer waiting for the house";
    EXPECT_EQ(placeTwo->ProgressCount(), 1);
    EXPECT_FALSE(placeTwo->IsComplete());
    EXPECT_EQ(sideBySide->ProgressCount(), 0) << "no house beside it yet";
    // Slot 1 stands at 1 of 2 and is the sole entry. Slot 2 still counts 0, so it has no progress
    // to announce.
    EXPECT_EQ(goals.AlertQueue(), std::vector<int>{1}) << "a count below its target raises an alert";

    ASSERT_NE(PlaceHouse(scenario, kSecondHouse), nullptr);
    EXPECT_TRUE(placeTwo->IsComplete());
    EXPECT_EQ(placeTwo->ProgressCount(), 2);
    // Goes from 0 straight to 2, because the new pair makes both houses count as having a
    // neighbour.
    EXPECT_EQ(sideBySide->ProgressCount(), 2) << "dropped next to a house";
    EXPECT_FALSE(sideBySide->IsComplete());

    const GoalManager::Snapshot saved = goals.TakeSnapshot();
    EXPECT_EQ(saved.Slots->at(1).ActiveGoalId, kPlaceTwoHouses) << "complete but not yet paid";
    // A completed goal stays in its slot with its reward marked as pending, so a save made now
    // does not lose the payout.
    EXPECT_EQ(saved.Slots->at(1).PendingReward, std::optional<bool>(true));
    EXPECT_EQ(saved.Slots->at(2).ActiveGoalId, kHousesSideBySide);
    EXPECT_EQ(saved.Slots->at(2).ProgressCount, 2);
}

} // namespace
