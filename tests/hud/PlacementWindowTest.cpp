/*
 * Draws the placement HUD in a real window, once in landscape and once in portrait, and checks
 * screenshots of it. One test walks through three states in turn: the road tool, the props tool
 * and a house waiting for confirmation. For each, the scenario runs with drawing stopped, two
 * frames are drawn, and a helper saves and reloads the picture. The helpers then check that each
 * element lies inside the image and that enough pixels there have the expected colour, which
 * catches elements that are laid out but not visible.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/HUDManager.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDRoadPlacement.h"
#include "map/GizmoPlacement.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;
using platform::testing::WindowInk::ConfirmGreen;
using platform::testing::WindowInk::HudCream;

constexpr Vector2i kHouseTile{64, 81};

class PlacementWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    // The road tool's toggles and its footer text are drawn inside the window.
    void CheckRoadShot(std::unique_ptr<platform::sdl::DesktopBackend>& desktop) {
        // The window case's title is part of the name, so the landscape and portrait runs do not
        // overwrite each other's picture.
        const std::string path = ShotPath(std::string("placement-road-") + GetParam().Title + ".png");
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        const PngImage image = PngImage::Load(path);
        // An image that failed to load has no pixels to judge, so the helper stops here.
        ASSERT_FALSE(image.Empty());
        for (const platform::Toggle* toggle : {HUDRoadPlacement::Instance->m_buildRoadToggle.Get(),
                                               HUDRoadPlacement::Instance->m_demolishRoadToggle.Get()}) {
            const platform::Rect area = ScreenRect(*toggle);
            // Position and colour are checked apart: an element can lie inside the window and
            // still not be drawn, or be drawn but cut off at the edge.
            EXPECT_TRUE(Inside(image, area)) << toggle->GetGameObject()->GetName();
            // Counts the pixels within 0.1 of the cream colour in the toggle's rectangle. More
            // than 40 is a low bar that shows something is drawn without fixing its exact shape.
            EXPECT_GT(CountNear(image, area, HudCream, 0.1f), 40) << toggle->GetGameObject()->GetName();
        }
        const platform::Text& footer = *HUDPlacementMode::Instance->m_footerTextElement;
        EXPECT_TRUE(Inside(image, ScreenRect(footer)));
        // The footer has to show more cream than a toggle, over 100 pixels, and a failure prints
        // the text that was expected there.
        EXPECT_GT(CountNear(image, ScreenRect(footer), HudCream, 0.1f), 100) << footer.GetText();
    }

    // The armed props tool names itself in the header and says what a tap does in the footer.
    void CheckPropsShot(std::unique_ptr<platform::sdl::DesktopBackend>& desktop) {
        const std::string path = testing::TempDir() + "placement-props-" + GetParam().Title + ".png";
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        const PngImage image = PngImage::Load(path);
        ASSERT_FALSE(image.Empty());
        for (const platform::Text* text : {HUDPlacementMode::Instance->m_headerTextElement.Get(),
                                           HUDPlacementMode::Instance->m_footerTextElement.Get()}) {
            // Header and footer go through the same two checks, so the props tool has to fill
            // both.
            EXPECT_TRUE(Inside(image, ScreenRect(*text))) << text->GetText();
            EXPECT_GT(CountNear(image, ScreenRect(*text), HudCream, 0.1f), 100) << text->GetText();
        }
    }

    // The options bar's confirm, and the header's title, are drawn inside the window.
    void CheckShot(std::unique_ptr<platform::sdl::DesktopBackend>& desktop, const std::string& name) {
        const std::string path = ShotPath(std::string("placement-") + name + "-" + GetParam().Title + ".png");
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        const PngImage image = PngImage::Load(path);
        ASSERT_FALSE(image.Empty());
        const HUDPlacementMode& hud = *HUDPlacementMode::Instance;
        const platform::Rect confirm = ScreenRect(*hud.m_confirmObject->GetTransform());
        EXPECT_TRUE(Inside(image, confirm)) << name;
        // The button is a filled area rather than thin lettering, so it has to reach a higher
        // count, over 300, within a tighter colour distance of 0.08.
        EXPECT_GT(CountNear(image, confirm, ConfirmGreen, 0.08f), 300) << name << ": the confirm button";
        const platform::Rect header = ScreenRect(*hud.m_headerTextElement);
        EXPECT_TRUE(Inside(image, header)) << name;
        // The limit is lower than for the props texts, because a header title can be short.
        EXPECT_GT(CountNear(image, header, HudCream, 0.1f), 40)
            << name << ": '" << hud.m_headerTextElement->GetText() << "'";
    }
};

TEST_P(PlacementWindowTest, TheRoadToolAndALiftedHouseShowTheirBarsInsideTheWindow) {
    // Stands before the scenario and the window are created, so nothing is booted on a machine
    // without a display.
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    // From here on RunFrames moves the game on without drawing; only DrawFrames puts a picture
    // into the window, just before each shot.
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());

    scenario.RunFrameCalling([] { RoadPlacement::Instance->StartPlacement(); });
    // Gives the bars time to come in, so the shot shows them at rest and not on their way.
    scenario.RunFrames(38);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    CheckRoadShot(desktop);
    // Each tool is stopped and given 30 frames to leave before the next one starts, as they all
    // share the same header and footer.
    scenario.RunFrameCalling([] { RoadPlacement::Instance->StopPlacement(); });
    scenario.RunFrames(30);

    // The props button arms its tool the way the road tool shows its own: a header and an instruction.
    scenario.RunFrameCalling([] { Game::Instance->OnButtonGizmo(); });
    scenario.RunFrames(38);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    CheckPropsShot(desktop);
    // The footer's close ends the props tool through its callback; the check below makes sure it
    // is off before the house is spawned.
    scenario.RunFrameCalling([] { HUDPlacementMode::Instance->FooterCloseClicked(); });
    scenario.RunFrames(30);
    ASSERT_FALSE(GizmoPlacement::Instance->IsPlacing());

    // The house is spawned and moved but not confirmed, because the confirm button is on screen
    // only while the building waits.
    scenario.RunFrameCalling([] {
        UIShop::Instance->AddCards(EntityType::House1, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        house->Move(kHouseTile);
        BuildingPlacement::Instance->TouchOff(nullptr, false);
    });
    scenario.RunFrames(78);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    // Checks the confirm button and the header title only; the footer was covered by the two shots
    // before.
    CheckShot(desktop, "house");
}

// Both cases have the same two side lengths, 1280 and 720, swapped, so the layout is tried both
// wide and tall.
INSTANTIATE_TEST_SUITE_P(Windows, PlacementWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
