/*
 * Takes one screenshot each of the shielded saucer, the attacking saucer and the airport's plane
 * in a real window on a virtual display. The case title picks the path: the saucer cases start an
 * attack on a filled power stock, the plane case sets up a house to collect and an airport. The
 * camera then moves close, two frames are drawn and the picture is saved. Game state is asserted
 * on the way, but of the picture only that it loads and is not empty.
 */
#include "buildings/AirportFunction.h"
#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "game/Game.h"
#include "map/Map.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopBackend.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/SpawnLanded.h"
#include "support/window/PngImage.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Ufo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;

// Landed through the restore path on the first free spot below the gate, where the camera looks.
Building* SpawnNearGate(EntityType type) {
    const Vector2i gate = Map::Instance->GateTilePos();
    std::vector<Vector2i> tiles;
    // Four rows, 4 to 13 tiles below the gate, with seven columns each from 9 left to 9 right.
    for (int y = -4; y > -16; y -= 3) {
        for (int x = -9; x <= 9; x += 3) {
            tiles.push_back(gate + Vector2i{x, y});
        }
    }
    return scenario::SpawnLandedOnFirstFree(type, tiles);
}

// The title selects the scene, names the test and becomes part of the screenshot's file name.
struct WindowCase {
    const char* Title;
};

class DisasterWindowTest : public platform::testing::XvfbSuite<WindowCase> {};

TEST_P(DisasterWindowTest, TheSaucerAndThePlaneShowInTheCity) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(1280, 720);
    ASSERT_NE(desktop, nullptr);
    // Frames up to the screenshot only advance the game; DrawFrames does the drawing at the end.
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // The picture would be darkened if it were taken while the camera still fades in.
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    const std::string title = GetParam().Title;
    const bool saucer = title != "Airplane";
    AirportFunction* airport = nullptr;
    scenario.RunFrameCalling([&] {
        Game::Instance->SetGameLvl(3);
        ASSERT_NE(SpawnNearGate(EntityType::WorkplacePower1), nullptr);
        Resource::Instance->UpdateSupplyAndDemand(true);
        Resource::Instance->DirectAdd(ResourceType::Power, 1000, true);
        if (saucer) {
            DisasterManager::Instance->m_ufoDisaster.Get()->Attack(ResourceType::Power);
            // The house and the airport are needed only for the plane.
            return;
        }
        Building* house = SpawnNearGate(EntityType::House1);
        ASSERT_NE(house, nullptr);
        house->m_isReadyToCollectCoins = true;
        Building* building = SpawnNearGate(EntityType::Service3);
        ASSERT_NE(building, nullptr);
        airport = building->GetGameObject()->GetComponentInChildren<AirportFunction>();
    });
    if (saucer) {
        Ufo* ufo = DisasterManager::Instance->m_ufoDisaster.Get();
        // On its way in the shield is up; over the building it is down and the beam on.
        ASSERT_TRUE(scenario.RunUntil([&] { return title == "Shield" || ufo->Attacking(); }, 3600));
        scenario.RunFrameCalling([] { CameraController::Instance->SetLookDist(9.0f); });
        // A second and a half for the camera to close in before the shot. The shield is checked
        // after it, so the state matches what is drawn.
        scenario.RunFrames(90);
        EXPECT_EQ(ufo->m_shield.Get()->ActiveSelf(), title == "Shield");
    } else {
        ASSERT_NE(airport, nullptr);
        ASSERT_TRUE(scenario.RunUntil(
            [&] { return airport->GetAirplane() != nullptr && airport->GetAirplane()->Active(); }, 300));
        ASSERT_TRUE(scenario.RunUntil([&] { return !airport->GetAirplane()->Launching(); }, 1800));
        scenario.RunFrameCalling([&] {
            // The plane keeps moving, so the camera has to follow it to have it in the picture.
            CameraController::Instance->SetTrackingTarget(airport->GetAirplane()->GetTransform(), false);
            CameraController::Instance->SetLookDist(5.0f);
        });
        scenario.RunFrames(20);
    }
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("disaster-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    ASSERT_FALSE(image.Empty());
}

// The titles double as test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Windows, DisasterWindowTest,
                         testing::Values(WindowCase{"Shield"}, WindowCase{"Saucer"}, WindowCase{"Airplane"}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
