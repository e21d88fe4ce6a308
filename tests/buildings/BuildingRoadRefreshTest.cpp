/*
 * Checks what a road refresh does to a landed house when the road tile at its driveway is taken
 * away and put back. The fixture builds a connected house, enters the city and counts refresh
 * events. The tests then change that tile and call RefreshAllRoads by hand, reading the house's
 * flags, the queued warnings, the event count and the pending save.
 */
#include "BuildingFixture.h"
#include "LoadingController.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "map/AssistantPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::LoadingController;

using building_test::BuildingFixture;

class CountingAssistant : public AssistantPort {
public:
    // The one live object makes itself the global Instance and clears it when destroyed. Copying
    // is disabled because a copy's destructor would clear Instance while the original is still in
    // use.
    CountingAssistant() { Instance = this; }
    ~CountingAssistant() { Instance = nullptr; }
    CountingAssistant(const CountingAssistant&) = delete;
    CountingAssistant& operator=(const CountingAssistant&) = delete;

    void QueueWarning(std::string_view message, float time) override {
        (void)time;
        Warnings.emplace_back(message);
    }
    void CheckForUnoccupiedBuilding() override {}
    void CollectedResource(ResourceType resourceType) override { (void)resourceType; }
    void OnAddRoad() override {}

    std::vector<std::string> Warnings;
};

// A house beside the starting road, connected, whose driveway road the tests cut.
class BuildingRoadRefreshTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        LayEntranceAndHighway();
        Road::Spawn(Map::kStartingRoadTile);
        map->RefreshAllRoads();
        house = Lifted(EntityType::House1, {64, 79});
        house->SetLanded(Landing::Landed, Motion::Instant);
        ASSERT_TRUE(house->IsConnectedToCity);
        ASSERT_TRUE(house->IsValidCommuteTarget);
        // Subscribed after the refresh above, so the tests start counting at 0.
        map->OnRoadsRefreshed.Subscribe([this] { ++refreshed; });
        EnterCity();
    }

    void CutDriveway() { map->GetRoad(kDriveway)->Despawn(); }
    void MendDriveway() { Road::Spawn(kDriveway); }

    // The unturned house is three tiles deep, so from y 79 it covers 79 to 81, and its front road
    // lies at 82.
    static constexpr Vector2i kDriveway{64, 82};

    Building* house = nullptr;
    CountingAssistant assistant;
    LoadingController controller;
    int refreshed = 0;
};

TEST_F(BuildingRoadRefreshTest, ACutLinkDisconnectsTheHouseAndWarnsAtMostEverySevenSeconds) {
    CutDriveway();
    map->RefreshAllRoads();
    EXPECT_FALSE(house->IsConnectedToRoad);
    EXPECT_FALSE(house->IsConnectedToCity);
    EXPECT_FALSE(house->IsValidCommuteTarget);
    EXPECT_EQ(assistant.Warnings.size(), 1u);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(Session::Current().IsSavePending());

    MendDriveway();
    map->RefreshAllRoads();
    EXPECT_TRUE(house->IsValidCommuteTarget);
    CutDriveway();
    map->RefreshAllRoads();
    EXPECT_EQ(assistant.Warnings.size(), 1u) << "within 7 s of the last warning";

    MendDriveway();
    map->RefreshAllRoads();
    // 421 frames at 60 a second are just over the 7 seconds that must pass between warnings.
    engine.RunFrames(7 * 60 + 1);
    CutDriveway();
    map->RefreshAllRoads();
    EXPECT_EQ(assistant.Warnings.size(), 2u);
    // Three cuts and two mends, each followed by one refresh. The event fires every time, even
    // when the warning is held back.
    EXPECT_EQ(refreshed, 5);
}

TEST_F(BuildingRoadRefreshTest, DuringALoadOnlyTheConnectionIsRefreshed) {
    // Set before the refresh, because the flag decides how much of the refresh work is done.
    controller.Loading = true;
    CutDriveway();
    map->RefreshAllRoads();
    EXPECT_FALSE(house->IsConnectedToCity);
    EXPECT_TRUE(house->IsValidCommuteTarget) << "commute targets wait for the load to end";
    EXPECT_TRUE(assistant.Warnings.empty());
    EXPECT_EQ(refreshed, 0);
    EXPECT_FALSE(Session::Current().IsSavePending());
}

} // namespace
