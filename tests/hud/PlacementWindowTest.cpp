#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDRoadPlacement.h"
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
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::testing::PngImage;

constexpr Vector2i kHouseTile{64, 81};
// The confirm button's green and the header's light ink.
constexpr Color kConfirmGreen{0.3f, 0.7f, 0.38f, 1.0f};
constexpr Color kInk{0.98f, 0.96f, 0.9f, 1.0f};

struct WindowCase {
    const char* Title;
    int Width;
    int Height;
};

platform::Rect ScreenRect(const platform::Component& component) {
    return platform::UiGeometry::ScreenRect(*component.GetComponent<platform::RectTransform>(), nullptr);
}

int CountNear(const PngImage& image, const platform::Rect& area, Color color, float tolerance) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            if (x >= 0 && y >= 0 && x < image.Width && y < image.Height) {
                count += platform::testing::Near(image.At(x, y), color, tolerance) ? 1 : 0;
            }
        }
    }
    return count;
}

bool Inside(const PngImage& image, const platform::Rect& area) {
    return area.x >= 0.0f && area.y >= 0.0f && area.x + area.width <= static_cast<float>(image.Width) &&
           area.y + area.height <= static_cast<float>(image.Height);
}

class PlacementWindowTest : public platform::testing::XvfbSuite<WindowCase> {
protected:
    // The road tool's toggles and its footer text are drawn inside the window.
    void CheckRoadShot(std::unique_ptr<platform::sdl::DesktopBackend>& desktop) {
        const std::string path = testing::TempDir() + "placement-road-" + GetParam().Title + ".png";
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        const PngImage image = PngImage::Load(path);
        ASSERT_FALSE(image.Empty());
        for (const platform::Toggle* toggle : {HUDRoadPlacement::Instance->m_buildRoadToggle.Get(),
                                               HUDRoadPlacement::Instance->m_demolishRoadToggle.Get()}) {
            const platform::Rect area = ScreenRect(*toggle);
            EXPECT_TRUE(Inside(image, area)) << toggle->GetGameObject()->GetName();
            EXPECT_GT(CountNear(image, area, kInk, 0.1f), 40) << toggle->GetGameObject()->GetName();
        }
        const platform::Text& footer = *HUDPlacementMode::Instance->m_footerTextElement;
        EXPECT_TRUE(Inside(image, ScreenRect(footer)));
        EXPECT_GT(CountNear(image, ScreenRect(footer), kInk, 0.1f), 100) << footer.GetText();
    }

    // The options bar's confirm, and the header's title, are drawn inside the window.
    void CheckShot(std::unique_ptr<platform::sdl::DesktopBackend>& desktop, const std::string& name) {
        const std::string path = testing::TempDir() + "placement-" + name + "-" + GetParam().Title + ".png";
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        const PngImage image = PngImage::Load(path);
        ASSERT_FALSE(image.Empty());
        const HUDPlacementMode& hud = *HUDPlacementMode::Instance;
        const platform::Rect confirm = ScreenRect(*hud.m_confirmObject->GetTransform());
        EXPECT_TRUE(Inside(image, confirm)) << name;
        EXPECT_GT(CountNear(image, confirm, kConfirmGreen, 0.08f), 300) << name << ": the confirm button";
        const platform::Rect header = ScreenRect(*hud.m_headerTextElement);
        EXPECT_TRUE(Inside(image, header)) << name;
        EXPECT_GT(CountNear(image, header, kInk, 0.1f), 40)
            << name << ": '" << hud.m_headerTextElement->GetText() << "'";
    }
};

TEST_P(PlacementWindowTest, TheRoadToolAndALiftedHouseShowTheirBarsInsideTheWindow) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());

    scenario.RunFrameCalling([] { RoadPlacement::Instance->StartPlacement(); });
    scenario.RunFrames(40);
    CheckRoadShot(desktop);
    scenario.RunFrameCalling([] { RoadPlacement::Instance->StopPlacement(); });
    scenario.RunFrames(30);

    scenario.RunFrameCalling([] {
        UIShop::Instance->AddCards(EntityType::House1, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        house->Move(kHouseTile);
        BuildingPlacement::Instance->TouchOff(nullptr, false);
    });
    scenario.RunFrames(80);
    CheckShot(desktop, "house");
}

INSTANTIATE_TEST_SUITE_P(Windows, PlacementWindowTest,
                         testing::Values(WindowCase{"Landscape", 1280, 720},
                                         WindowCase{"Portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
