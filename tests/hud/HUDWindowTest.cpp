/*
 * Draws the city's HUD in a real window, once wide and once tall, and checks a screenshot of it.
 * The counters are set to known values, a few frames are run and drawn, and the picture is saved
 * and loaded again. Each listed label must then lie inside the picture and show enough pixels in
 * the HUD's text colour.
 */
#include "CityWindowSuite.h"
#include "buildings/Resource.h"
#include "hud/HUDManager.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;
using platform::testing::WindowInk::HudCream;

class HUDWindowTest : public CityWindowSuite {};

TEST_P(HUDWindowTest, ACityShowsItsWholeHudWithReadableCounters) {
    // Stands first, so that without a display the test is skipped before it tries to open a
    // window.
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = EnterCity(scenario);
    ASSERT_NE(desktop, nullptr);
    Currency::Instance->SetCoins(123456, true);
    Currency::Instance->SetGems(789, true);
    // Half-full bars: each number stands over its fill colour and the empty bar at once.
    Resource::Instance->Init(10, 5, 5, 20, 10, 10);
    scenario.RunFrames(28);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    // The window's title is part of the name, so the two runs write different pictures.
    const std::string path = ShotPath(std::string("city-hud-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    ASSERT_FALSE(image.Empty());

    const HUDManager& hud = *HUDManager::Instance;
    EXPECT_EQ(hud.m_hudCoinsText->GetText(), "123,456");
    EXPECT_EQ(hud.m_hudGemsText->GetText(), "789");
    for (const char* name :
         {"Coins/Text", "Gems/Text", "VehicleCount/Count", "Happiness/Text", "LevelPower/BarBack/Text",
          "LevelFood/BarBack/Text", "LevelCarParts/BarBack/Text", "ButtonShop/Shop/Label",
          "ButtonShop/Road/Label", "ButtonShop/Props/Label", "Happiness/ClockAndAge/CityAge"}) {
        // Labels are looked up by their path in the scene, so renaming or moving one of these
        // nodes fails the test.
        const platform::GameObject* object = platform::GameObject::Find(std::string(name));
        ASSERT_NE(object, nullptr) << name;
        const auto* text = object->GetComponent<platform::Text>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(Inside(image, ScreenRect(*text))) << name << " lies inside the window";
        // More than 40 pixels close to the text colour show that the label was really drawn; its
        // text alone would not reveal one that is covered or has the wrong colour.
        EXPECT_GT(CountNear(image, ScreenRect(*text), HudCream, 0.1f), 40)
            << name << " '" << text->GetText() << "' is drawn";
        EXPECT_GE(text->FontSize(), 24) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HUDWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
