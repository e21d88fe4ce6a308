/*
 * Puts a city on a known ladder of seven levels, so that a test decides by head count when a level
 * is reached. SetUp enters the city before it touches the levels, because the helpers reach
 * levels, map and menus through global instances. Tests then raise the population, let frames pass
 * through the shared scenario and close what opened.
 */
#pragma once

#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/GameLevel.h"
#include "support/MenuScenario.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// A city past its tutorial at level 1, whose levels 1 to 3 need 10, 20 and 40 citizens.
class ProgressDialogsFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_EQ(Levels().LevelCount(), 7);
        // The index is the level number, so entry 2, Town, needs 20 citizens.
        const int thresholds[] = {0, 10, 20, 40, 1000, 2000, 3000};
        const char* names[] = {"Hamlet", "Village", "Town", "Large Town", "City", "Large City", "Metropolis"};
        for (int i = 0; i < 7; ++i) {
            Level(i).m_numCars = thresholds[i];
            Level(i).m_name = names[i];
            // Emptied so that a level deals no cards but those a test gives it.
            Level(i).m_levelCards.clear();
        }
        m_scenario.RunFrames(5);
    }

    static GameLevelManager& Levels() { return *GameLevelManager::Instance; }
    static GameLevel& Level(int number) { return *Levels().GetLevel(number); }

    // Commute vehicles registered with the map: the population counts them. It only grows.
    void SetPopulation(int population) {
        // A population already at or above the target is left as it is.
        while (Map::Instance->GetCityPopulation() < population) {
            auto* vehicle = platform::GameObject::Create("Citizen")->AddComponent<Vehicle>();
            vehicle->m_driveType = Vehicle::DriveType::Commute;
            Map::Instance->RegisterVehicle(vehicle);
        }
    }

    // The bar's share of its full width.
    static float BarOf(const platform::Image& fill, float fullWidth) {
        // A fill 150 wide in a full width of 300 gives 0.5.
        return fill.GetComponent<platform::RectTransform>()->SizeDelta().x / fullWidth;
    }

    void CloseTop() {
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(30);
    }

    menutest::MenuScenario m_scenario;
};
