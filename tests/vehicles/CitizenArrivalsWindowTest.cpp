/*
 * Sends three citizen cars and a reward truck into a running game and takes a picture at one of
 * two moments, on the road or after arriving. Everything up to the picture runs with the window
 * taken out of the engine, and DrawFrames puts it back for the last 20 frames. The case's frame
 * count decides both how far the vehicles have come and whether their state is checked.
 */
#include "buildings/Building.h"
#include "hud/UIInfo.h"
#include "map/Map.h"
#include "platform/sdl/DesktopBackend.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/DeliveryComponent.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;

// Separate from platform::testing::WindowCase: the window size is fixed in this test, and a case
// varies the time instead.
struct WindowCase {
    const char* Title;
    // Frames after the spawns: on the highway, then standing at the gate and in the bays.
    int Frames;
};

class CitizenArrivalsWindowTest : public platform::testing::XvfbSuite<WindowCase> {};

// The cast gives null both for a missing widget and for one of another kind, so either counts as
// not showing the icon.
bool ShowsCollect(const Vehicle& vehicle) {
    const auto* info = dynamic_cast<const UIInfo*>(vehicle.InfoWidget());
    return info != nullptr && info->GetRequested().group == UIInfo::Group::Collect;
}

TEST_P(CitizenArrivalsWindowTest, CarsQueueAtTheGateWithTheirIconAndATruckParksInItsBay) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(1280, 720);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Past the tutorial, whose first task holds the front car's icon until it is read.
    scenario.RunFrameCalling([] { scenario::LeaveTutorial(); });
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    Vehicle* truck = nullptr;
    scenario.RunFrameCalling([&] {
        SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
        // The tutorial's first citizen is already on its way; the gate holds this test's three cars only.
        spawner.ClearAll();
        for (EntityType type : {EntityType::Citizen0_4, EntityType::Citizen1_2, EntityType::Citizen3_1}) {
            ASSERT_GE(spawner.Spawn(type, false), 0);
        }
        truck = Vehicle::Spawn(EntityType::DeliveryTruckReward2, Vehicle::DriveType::RewardDelivery);
        truck->SendMessage(VehicleMessage::SetParkingBay, 0);
    });
    scenario.RunFrames(GetParam().Frames);
    // Only the 1500-frame case gets in here; after 330 frames the vehicles are still on the road,
    // so parking and icons are not yet due.
    if (GetParam().Frames > 600) {
        EXPECT_NE(truck->ParkedAtBuilding(), nullptr);
        EXPECT_TRUE(ShowsCollect(*truck));
        EXPECT_TRUE(ShowsCollect(*SpawnerCitizenVehicles::Instance->FrontOfQueue()));
    }
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 20));
    const std::string path = ShotPath(std::string("arrivals-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    // The picture itself is only required to decode; what the vehicles do is checked above through
    // their state.
    ASSERT_FALSE(image.Empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, CitizenArrivalsWindowTest,
                         testing::Values(WindowCase{"DrivingIn", 330}, WindowCase{"AtTheGate", 60 * 25}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
