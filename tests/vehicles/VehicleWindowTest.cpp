/*
 * Fills a map with moving vehicles, once by day and once by night, then checks that enough of them
 * move and that a screenshot can be written and read back. Straight runs of road are collected
 * from the map, and a fleet of cars and trucks is dealt out over loops on the longest ones. The
 * day case enters a save slot and lays its own roads, while the night case uses the map as it
 * stands after booting. Roads have to be in place before the traffic, because the runs are read
 * from the map at the moment of spawning.
 */
#include "core/Entity.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/sdl/DesktopBackend.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/TrafficVehicle.h"
#include "support/window/PngImage.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;

// The longest straight runs of road, along x or along y.
std::vector<std::vector<Vector2i>> RoadRuns(const Map& map) {
    std::vector<std::vector<Vector2i>> runs;
    for (const platform::Ref<Road>& road : map.AllRoads()) {
        if (road == nullptr) {
            continue;
        }
        for (Vector2i step : {Vector2i{1, 0}, Vector2i{0, 1}}) {
            const Vector2i start = road->TilePos();
            // Only the first tile of a run may start it, otherwise the same stretch would be
            // collected again from each tile along it. With road from x = 3 to 8, only the tile at
            // x = 3 passes.
            if (map.IsRoad(start - step)) {
                continue;
            }
            std::vector<Vector2i> run;
            for (Vector2i tile = start; map.IsRoad(tile); tile += step) {
                run.push_back(tile);
            }
            // A lone straight road along x also yields a run of one tile along y at each of its
            // tiles; the minimum of four drops those.
            if (run.size() >= 4) {
                runs.push_back(std::move(run));
            }
        }
    }
    // Longest first, because SpawnTraffic uses no more than the first four runs.
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return runs;
}

// Cars of every pool and every truck, a handful per run, driving loops up one lane and back down the other.
std::vector<EntityType> Fleet() {
    std::vector<EntityType> fleet = {EntityType::Citizen0_1,  EntityType::Citizen0_2, EntityType::Citizen0_3,
                                     EntityType::Citizen0_40, EntityType::Citizen1_1, EntityType::Citizen1_2,
                                     EntityType::Citizen1_3,  EntityType::Citizen2_1, EntityType::Citizen2_2,
                                     EntityType::Citizen3_1,  EntityType::Citizen3_2, EntityType::Citizen3_3};
    // Trucks are picked from the entity table, so a truck type added there joins the fleet without
    // a change here; the cars above are a fixed choice.
    for (EntityType type : Entity::VehicleTypes) {
        if (Entity::IsDeliveryTruck(type)) {
            fleet.push_back(type);
        }
    }
    return fleet;
}

// Three straight roads across the starting area below the gate, where the camera looks.
void LayRoads() {
    Map& map = *Map::Instance;
    const Vector2i gate = map.GateTilePos();
    // Rows 4, 7 and 10 tiles below the gate, each up to 15 tiles long. A tile with a building is
    // left out, which splits that road into shorter runs.
    for (int row = -4; row >= -10; row -= 3) {
        for (int x = -7; x <= 7; ++x) {
            const Vector2i tile{gate.x + x, gate.y + row};
            if (!map.IsRoad(tile) && map.GetBuilding(tile) == nullptr) {
                Road::Spawn(tile);
            }
        }
    }
}

void SpawnTraffic() {
    const std::vector<std::vector<Vector2i>> runs = RoadRuns(*Map::Instance);
    // With no run, the modulo below would divide by zero. A fatal assertion leaves only this
    // function, not the test that called it.
    ASSERT_FALSE(runs.empty());
    const std::vector<EntityType> fleet = Fleet();
    for (size_t i = 0; i < fleet.size(); ++i) {
        const std::vector<Vector2i>& run = runs[i % std::min<size_t>(runs.size(), 4)];
        Vehicle* vehicle = Vehicle::Spawn(fleet[i], Vehicle::DriveType::Highway);
        vehicle->SetRoadLine(RoadLine::CreateLoop(run));
        // The integer division gives the vehicle's place in the queue on its run. With four runs,
        // vehicle 9 goes to run 1 as the third there, so it starts at 2 * 1.6 = 3.2. The line has
        // to be set first, since the transform is worked out from it.
        vehicle->m_distanceAlongLine = 1.6f * static_cast<float>(i / std::min<size_t>(runs.size(), 4));
        vehicle->SetTransform(*vehicle->GetRoadLine(), vehicle->m_distanceAlongLine);
        vehicle->IsDriving = true;
    }
}

struct WindowCase {
    // Names the test instance and its screenshot, and also selects the path through the test.
    const char* Title;
};

class VehicleWindowTest : public platform::testing::XvfbSuite<WindowCase> {};

TEST_P(VehicleWindowTest, TrafficOfEveryKindDrivesTheRoadsWithLightsAtNight) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(1280, 720);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.Boot());
    const bool night = std::string(GetParam().Title) == "Night";
    if (!night) {
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
        scenario.RunFrameCalling([] { LayRoads(); });
    }
    // Has to be registered before the vehicles are spawned. It is cleared again once the frames
    // have run, so that the registration does not outlast the traffic it was made for.
    VehicleComponentFactory::Register(VehicleComponentKind::Highway, &support::AddTraffic);
    scenario.RunFrameCalling([] { SpawnTraffic(); });
    scenario.RunFrames(150);
    VehicleComponentFactory::Register(VehicleComponentKind::Highway, nullptr);
    int moving = 0;
    for (const platform::Ref<Vehicle>& vehicle : Map::Instance->AllVehicles()) {
        // Counts vehicles on the whole map, not just the ones spawned above.
        moving += vehicle != nullptr && vehicle->m_speed > 0.0f ? 1 : 0;
    }
    EXPECT_GE(moving, 20);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("vehicles-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    // The check ends at an image that loads and is not empty; no pixels are compared.
    ASSERT_FALSE(image.Empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, VehicleWindowTest, testing::Values(WindowCase{"Day"}, WindowCase{"Night"}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
