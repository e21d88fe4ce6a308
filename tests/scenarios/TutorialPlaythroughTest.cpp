/*
 * Plays a new city's tutorial from start to end through simulated taps, then checks the state the
 * city is left in. TutorialPlayer drives the game and hands the current goal's name and slot to an
 * observer, which records the citizen spawn mode. The recorded modes, the captured log and the
 * live singletons are checked after the play is over, so the order is boot, enter the city, play,
 * inspect.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "progression/Goal.h"
#include "progression/GoalData.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "services/CloudTime.h"
#include "support/PlayerTaps.h"
#include "support/Scenario.h"
#include "support/TutorialPlayer.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

TEST(TutorialPlaythroughTest, ANewCityPlaysItsWholeTutorialByTapsAndEndsAtLevelOneWithThreeTasks) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    GoalManager& goals = *GoalManager::Instance;
    ASSERT_TRUE(goals.IsTutorial());

    // The citizen arrivals' mode as each goal got under way.
    std::map<std::string, SpawnerCitizenVehicles::SpawnMode> arrivals;
    TutorialPlayer player(scenario);
    // The observer can be called repeatedly for one goal. emplace keeps the first entry, so a
    // change of spawn mode later in the same goal does not replace the recorded one. Looks before
    // InProgress are skipped.
    ASSERT_NO_FATAL_FAILURE(player.PlayToEnd([&arrivals](const std::string& goal, const GoalSlot& slot) {
        if (slot.m_state == GoalState::InProgress) {
            arrivals.emplace(goal, SpawnerCitizenVehicles::Instance->m_spawnMode);
        }
    }));
    using Mode = SpawnerCitizenVehicles::SpawnMode;
    EXPECT_EQ(arrivals["Tutorial 1 - first house"], Mode::Tutorial1stCar);
    EXPECT_EQ(arrivals["Tutorial 9 - park"], Mode::Tutorial1stCar);
    EXPECT_EQ(arrivals["Tutorial 10 - citizens arrive"], Mode::TutorialMoreCars);
    EXPECT_EQ(arrivals["Tutorial 11 - collect food"], Mode::Tutorial1stCar);
    // The last goal ends as its description is read.
    EXPECT_TRUE(
        scenario.Log().Contains("StartGoal: slot 0, level 0, bucket 0, index 15 [Tutorial 16 - the tasks]"));
    EXPECT_TRUE(scenario.Log().Contains("GoalManager: tutorial complete"));
    scenario.RunFrames(2);

    EXPECT_EQ(Scenario::TheGame().GameLvl(), 1);
    // An active level 1 goal in each slot shows that none was left empty or still on tutorial
    // level 0.
    for (int slot = 0; slot < GoalManager::NumSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(goals.GetGoalSlot(slot).IsGoalActive());
        EXPECT_EQ(goals.GetGoalSlot(slot).m_activeGoalId.Level, 1);
    }
    EXPECT_EQ(SpawnerCitizenVehicles::Instance->m_spawnMode, Mode::Normal);
    EXPECT_TRUE(SpawnerAutoDeliveries::Instance->SpawningEnabled);
    EXPECT_EQ(scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
}

} // namespace
