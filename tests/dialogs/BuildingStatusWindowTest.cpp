/*
 * Opens the building status dialog in a real window, in landscape and in portrait, and checks its
 * layout against a screenshot. The test enters the city, lands a building and shows the dialog,
 * then lets frames run before it draws and measures. Afterwards it closes the dialog and repeats
 * the path with a house and the first landing view, where the choice of looks must show.
 */
#include "buildings/Building.h"
#include "core/GameContext.h"
#include "dialogs/DialogBuildingStatus.h"
#include "hud/UIController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class BuildingStatusWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {};

// The panel lies inside the window and the framed building stays clear of it.
TEST_P(BuildingStatusWindowTest, TheDialogBesideItsFramedBuilding) {
    SKIP_WITHOUT_DISPLAY();
    // Declared before the window handle, so at the end of the test the handle is released first
    // and the scenario after it.
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    Building* building = Building::Spawn(EntityType::WorkplacePower1, 0, 1, false);
    ASSERT_NE(building, nullptr);
    building->MoveToVacant();
    building->SetLanded(Landing::Landed, Motion::Instant);
    scenario.RunFrames(30);
    scenario.RunFrameCalling([building] { DialogBuildingStatus::Instance->Show(building); });
    // These 118 frames and the 2 drawn ones give the panel and the camera 120 frames to come to
    // rest before anything is measured.
    scenario.RunFrames(118);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("building-status-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const platform::testing::PngImage image = platform::testing::PngImage::Load(path);
    ASSERT_FALSE(image.Empty());

    const platform::Rect panel =
        platform::UiGeometry::ScreenRect(*DialogBuildingStatus::Instance->m_dialogRoot.Get(), nullptr);
    // The limits come from the size of the saved picture, not from the requested window size, so
    // the panel is held against what was really drawn.
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_GE(panel.y, 0.0f);
    EXPECT_LE(panel.x + panel.width, static_cast<float>(image.Width));
    EXPECT_LE(panel.y + panel.height, static_cast<float>(image.Height));
    const platform::Camera* camera = GameContext::MainCamera();
    ASSERT_NE(camera, nullptr);
    // One point is tested, the projected position of the building's transform; its outline may
    // still reach under the panel.
    const platform::Vector3 seen = camera->WorldToScreenPoint(building->GetTransform()->Position());
    EXPECT_FALSE(panel.Contains(platform::Vector2(seen.x, seen.y)))
        << "the building at " << seen.x << ", " << seen.y << " is not under the panel";

    // The first dialog has to go before the second building is shown, as both views belong to the
    // same dialog instance.
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    Building* house = Building::Spawn(EntityType::House1, 0, 1, false);
    ASSERT_NE(house, nullptr);
    house->MoveToVacant();
    house->SetLanded(Landing::Landed, Motion::Instant);
    scenario.RunFrames(30);
    scenario.RunFrameCalling([house] { DialogBuildingStatus::Instance->ShowFirstLand(house); });
    scenario.RunFrames(58);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    EXPECT_TRUE(DialogBuildingStatus::Instance->IsVariantSelectShowing());
    EXPECT_TRUE(
        desktop->WriteScreenshot(ShotPath(std::string("building-looks-") + GetParam().Title + ".png")));
}

// The title ends up in the screenshot names, so the two runs do not overwrite each other's
// pictures.
INSTANTIATE_TEST_SUITE_P(Windows, BuildingStatusWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
