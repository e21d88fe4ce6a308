/*
 * Raises the city's population by registering commuting vehicles, triggers level checks with
 * VehicleEnteredCity, and asserts the resulting level, card states, dialogs and firework events.
 * SetUp boots a scenario, enters a slot and overwrites the level thresholds, so the tests work
 * with known numbers. RunFireworks listens to the manager's three events, starts a show inside a
 * frame and returns the moments at which they fired. Event handlers capture locals by reference,
 * which is why they are unsubscribed at the end of the function that owns those locals.
 */
#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogPopulation.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "progression/CardManager.h"
#include "progression/GoalManager.h"
#include "support/Scenario.h"
#include "vehicles/Vehicle.h"

#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// A new city whose first three levels need 0, 10 and 25 citizens; the rest are out of reach.
class CityLevelsTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_levels
        // without a null check.
        ASSERT_TRUE(m_scenario.Boot());
        ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        m_levels = GameLevelManager::Instance;
        ASSERT_NE(m_levels, nullptr);
        ASSERT_EQ(m_levels->LevelCount(), 7);
        // The index is the level, so level 1 needs 10 citizens and level 2 needs 25. The count
        // asserted above keeps the loop inside the level list.
        const int thresholds[] = {0, 10, 25, 1000, 2000, 3000, 4000};
        for (int i = 0; i < 7; ++i)
            m_levels->GetLevel(i)->m_numCars = thresholds[i];
        m_homeData.m_WRPType = WRPType::Rest;
    }

    // Only ever adds vehicles, so a target below the current population changes nothing and a test
    // must ask for growing numbers. Going from 9 to 10 registers a single vehicle.
    void SetPopulation(int population) {
        while (Map::Instance->GetCityPopulation() < population) {
            auto* vehicle = platform::GameObject::Create("Citizen")->AddComponent<Vehicle>();
            vehicle->m_driveType = Vehicle::DriveType::Commute;
            Map::Instance->RegisterVehicle(vehicle);
        }
    }

    void AddHomes(int count) {
        for (int i = 0; i < count; ++i) {
            platform::GameObject* object = platform::GameObject::Create("Home");
            // Homes stand four units apart, at x = 0, 4, 8 and so on, so a firework's x tells
            // which home it was launched from.
            object->GetTransform()->SetPosition(platform::Vector3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
            auto* building = object->AddComponent<Building>();
            // All homes point at the fixture's one data object, whose type SetUp has already set.
            building->m_buildingData = &m_homeData;
            Map::Instance->RegisterBuilding(building);
        }
    }

    // Moments are absolute scaled game seconds; tests subtract Start to get the time since the
    // show began.
    struct Timeline {
        double Start = 0.0;
        std::vector<std::pair<double, platform::Vector3>> Fireworks;
        std::vector<double> Cheers;
        std::vector<double> Ended;
    };

    Timeline RunFireworks(bool cheering) {
        Timeline timeline;
        const auto now = [] {
            return platform::Time::ScaledTimeAsDouble();
        };
        const auto a = m_levels->FireworkLaunched.Subscribe(
            [&](platform::Vector3 position) { timeline.Fireworks.emplace_back(now(), position); });
        const auto b = m_levels->Cheered.Subscribe([&] { timeline.Cheers.push_back(now()); });
        const auto c = m_levels->FireworksEnded.Subscribe([&] { timeline.Ended.push_back(now()); });
        // Start is read in the same callback as the launch, so no frame passes between the two and
        // the measured delays belong to the show alone.
        m_scenario.RunFrameCalling([&] {
            timeline.Start = now();
            if (cheering)
                m_levels->PlayCityLevelUpFireworks();
            else
                m_levels->PlayExpansionFireworks();
        });
        // Eight seconds at 60 frames a second, enough to outlast the end expected about six
        // seconds in.
        m_scenario.RunFrames(8 * 60);
        // The handlers write into the local timeline, so they must be gone before it is handed
        // back. A test that runs two shows would otherwise still have the first set of handlers
        // firing in the second.
        m_levels->FireworkLaunched.Unsubscribe(a);
        m_levels->Cheered.Unsubscribe(b);
        m_levels->FireworksEnded.Unsubscribe(c);
        return timeline;
    }

    Scenario m_scenario;
    GameLevelManager* m_levels = nullptr;
    BuildingData m_homeData;
};

TEST_F(CityLevelsTest, TheTargetIsTheHighestLevelWhoseThresholdThePopulationReaches) {
    // The pairs ascend because SetPopulation cannot lower the count. 9 and 10 straddle the first
    // threshold, 24 and 25 the second.
    for (const auto& [population, target] : {std::pair{0, 0}, std::pair{9, 0}, std::pair{10, 1},
                                             std::pair{24, 1}, std::pair{25, 2}, std::pair{30, 2}}) {
        SetPopulation(population);
        EXPECT_EQ(m_levels->GetTargetLevel(), target) << population;
    }
}

TEST_F(CityLevelsTest, AJumpOverTwoLevelsUnlocksTheCardsOfBoth) {
    // One card per level, so if the jump skipped level 1, Recreation5 would still be locked.
    m_levels->GetLevel(1)->m_levelCards = {EntityType::Recreation5};
    m_levels->GetLevel(2)->m_levelCards = {EntityType::Attraction6};
    for (EntityType type : {EntityType::Recreation5, EntityType::Attraction6})
        CardManager::Instance->GetCard(type).m_state = EntityState::Locked;
    Scenario::TheGame().SetGameLvl(0);
    // 30 citizens pass both 10 and 25 before the single check that follows.
    SetPopulation(30);
    m_levels->VehicleEnteredCity();
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 2);
    EXPECT_EQ(CardManager::Instance->GetCard(EntityType::Recreation5).m_state, EntityState::Undiscovered);
    EXPECT_EQ(CardManager::Instance->GetCard(EntityType::Attraction6).m_state, EntityState::Undiscovered);
    // A card's population is the threshold of the level that carries it, here level 2.
    EXPECT_EQ(m_levels->PopulationForCard(EntityType::Attraction6), 25);
    EXPECT_EQ(m_levels->CitizensUntilNextLvl(), 1000 - 30);
}

TEST_F(CityLevelsTest, WithThreeBuildingsNoFireworksPlayAndTheCheerAndCallbackKeepTheirTimes) {
    AddHomes(3);
    const Timeline cheered = RunFireworks(true);
    EXPECT_TRUE(cheered.Fireworks.empty()) << "0.9 fireworks round down to none";
    ASSERT_EQ(cheered.Cheers.size(), 1u);
    // The tolerance is one and a half frames, because an event can only fire on a frame boundary.
    EXPECT_NEAR(cheered.Cheers[0] - cheered.Start, 2.0, 1.5 / 60.0);
    ASSERT_EQ(cheered.Ended.size(), 1u);
    EXPECT_NEAR(cheered.Ended[0] - cheered.Start, 6.0, 1.5 / 60.0);

    // The expansion show has no cheer, yet its end comes after the same six seconds.
    const Timeline quiet = RunFireworks(false);
    EXPECT_TRUE(quiet.Cheers.empty());
    ASSERT_EQ(quiet.Ended.size(), 1u);
    EXPECT_NEAR(quiet.Ended[0] - quiet.Start, 6.0, 1.5 / 60.0);
}

TEST_F(CityLevelsTest, WithTenBuildingsThreeFireworksPlayOnThreeDifferentBuildings) {
    AddHomes(10);
    const Timeline timeline = RunFireworks(true);
    ASSERT_EQ(timeline.Fireworks.size(), 3u);
    std::set<float> xs;
    // Starting from Start means the delay before the first firework is held to the same limits as
    // the gaps between them.
    double previous = timeline.Start;
    for (const auto& [time, position] : timeline.Fireworks) {
        xs.insert(position.x);
        EXPECT_GE(time - previous, 0.1 - 1.5 / 60.0);
        EXPECT_LE(time - previous, 0.4 + 1.5 / 60.0);
        previous = time;
    }
    // The set drops repeated x values, so three entries mean three different homes.
    EXPECT_EQ(xs.size(), 3u);
    ASSERT_EQ(timeline.Cheers.size(), 1u);
    ASSERT_EQ(timeline.Ended.size(), 1u);
    // Only a lower limit here, whereas the show without fireworks has its end pinned to six
    // seconds.
    EXPECT_GE(timeline.Ended[0] - timeline.Start, 6.0);
}

TEST_F(CityLevelsTest, BuildingsDemolishedDuringTheShowAreSkipped) {
    AddHomes(10);
    const auto a =
        m_levels->FireworkLaunched.Subscribe([](platform::Vector3) { ADD_FAILURE() << "launched"; });
    int ended = 0;
    const auto b = m_levels->FireworksEnded.Subscribe([&] { ++ended; });
    m_levels->PlayExpansionFireworks();
    // The homes exist when the show starts but are destroyed before another frame runs, so
    // launches that come later find their buildings gone.
    for (const platform::Ref<Building>& home : Map::Instance->CommuteBuildings())
        platform::DestroyImmediate(home->GetGameObject());
    m_scenario.RunFrames(8 * 60);
    // Skipping the launches must not swallow the end event, nor raise it twice.
    EXPECT_EQ(ended, 1);
    m_levels->FireworkLaunched.Unsubscribe(a);
    m_levels->FireworksEnded.Unsubscribe(b);
}

TEST_F(CityLevelsTest, ALevelUpOpensItsDialogAndTheLastLevelFinishesTheGame) {
    Scenario::TheGame().SetGameLvl(0);
    SetPopulation(10);
    m_levels->VehicleEnteredCity();
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 1);
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("Engine Analytics Message sent: level_up"));
    m_scenario.RunFrames(2);
    // The dialog may already be open or still wait behind another one; both prove it was
    // requested.
    EXPECT_TRUE(DialogLevelUp::Instance->IsInUse() ||
                UIController::Instance->IsQueued(DialogLevelUp::Instance));

    // From level 5, 4000 citizens reach index 6, the last of the seven levels.
    Scenario::TheGame().SetGameLvl(5);
    SetPopulation(4000);
    m_levels->VehicleEnteredCity();
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 6);
    m_scenario.RunFrames(2);
    EXPECT_TRUE(DialogGameFinished::Instance->IsInUse() ||
                UIController::Instance->IsQueued(DialogGameFinished::Instance));
}

TEST_F(CityLevelsTest, ACitizenWithoutALevelUpShowsThePopulationDialogOnlyAfterTheTutorial) {
    const auto populationDialogShown = [] {
        return DialogPopulation::Instance->IsInUse() ||
               UIController::Instance->IsQueued(DialogPopulation::Instance);
    };
    ASSERT_TRUE(GoalManager::Instance->IsTutorial()) << "a new city starts in the tutorial";
    Scenario::TheGame().SetGameLvl(0);
    // Three citizens stay below the threshold of 10, so no level-up dialog can be involved.
    SetPopulation(3);
    m_levels->VehicleEnteredCity();
    m_scenario.RunFrames(2);
    EXPECT_FALSE(populationDialogShown());

    // Only the tutorial flag is edited in the snapshot, so the restored goals otherwise match the
    // ones just taken.
    GoalManager::Snapshot afterTutorial = GoalManager::Instance->TakeSnapshot();
    afterTutorial.IsTutorial = false;
    GoalManager::Instance->Restore(&afterTutorial);
    ASSERT_FALSE(GoalManager::Instance->IsTutorial());
    // The population is still three, so the tutorial flag is what differs from the first call.
    m_levels->VehicleEnteredCity();
    m_scenario.RunFrames(2);
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
    EXPECT_TRUE(populationDialogShown());
}

TEST_F(CityLevelsTest, FireworksStopWhenTheSessionIsLeft) {
    AddHomes(10);
    int ended = 0;
    const auto token = m_levels->FireworksEnded.Subscribe([&] { ++ended; });
    m_levels->PlayCityLevelUpFireworks();
    ASSERT_TRUE(m_levels->IsPlayingFireworks());
    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    EXPECT_FALSE(m_levels->IsPlayingFireworks());
    m_scenario.RunFrames(8 * 60);
    // An abandoned show must not report an end, even after the time at which it would have
    // finished.
    EXPECT_EQ(ended, 0);
    m_levels->FireworksEnded.Unsubscribe(token);
}

} // namespace
