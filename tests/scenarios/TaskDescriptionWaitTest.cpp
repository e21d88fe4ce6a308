#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogGoalDescription.h"
#include "support/PlaceHouse.h"
#include "support/Scenario.h"
#include "support/TaskDialogTaps.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Beside the starting road.
constexpr Vector2i kHouseTile{64, 81};

// A player who opens the shop at once and takes the house out before the first task's description has
// shown keeps the house in hand: the description waits until the placement is over, then opens.
TEST(TaskDescriptionWaitTest, TheFirstTasksDescriptionWaitsUntilTheHouseInHandIsPutDown) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    ASSERT_FALSE(scenario::IsTaskDialogOnTop());
    scenario.RunFrameCalling([] { ASSERT_NE(scenario::TakeHouseFromShop(100), nullptr); });

    // Far longer than the description takes to show in a new city.
    scenario.RunFrames(900);
    EXPECT_FALSE(scenario::IsTaskDialogOnTop());
    EXPECT_TRUE(BuildingPlacement::Instance->IsEditMode());

    scenario.RunFrameCalling([] {
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        ASSERT_NE(house, nullptr);
        house->Move(kHouseTile);
        BuildingPlacement::Instance->ConfirmPlacement();
    });
    EXPECT_TRUE(scenario.RunUntil([] { return scenario::IsTaskDialogOnTop(); }, 600));
    EXPECT_EQ(UIController::Instance->TopDialog(), DialogGoalDescription::Instance);
}

} // namespace
