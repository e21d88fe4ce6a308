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
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::testing::PngImage;

// The HUD's light ink and the dark fill of its panels.
constexpr Color kInk{0.98f, 0.96f, 0.9f, 1.0f};

struct WindowCase {
    const char* Title;
    int Width;
    int Height;
};

int CountNear(const PngImage& image, const platform::Text& text, Color color, float tolerance) {
    const platform::Rect area =
        platform::UiGeometry::ScreenRect(*text.GetComponent<platform::RectTransform>(), nullptr);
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

bool Inside(const PngImage& image, const platform::Text& text) {
    const platform::Rect area =
        platform::UiGeometry::ScreenRect(*text.GetComponent<platform::RectTransform>(), nullptr);
    return area.x >= 0.0f && area.y >= 0.0f && area.x + area.width <= static_cast<float>(image.Width) &&
           area.y + area.height <= static_cast<float>(image.Height);
}

class HUDWindowTest : public platform::testing::XvfbSuite<WindowCase> {};

TEST_P(HUDWindowTest, ACityShowsItsWholeHudWithReadableCounters) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    scenario::WriteCityAfterTutorial(scenario.SlotFile(GameSlot::User1));
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    ASSERT_TRUE(scenario.RunUntil([] { return HUDManager::Instance->HudShowingAll(); }))
        << "the UI reset's mode 99";
    Currency::Instance->SetCoins(123456, true);
    Currency::Instance->SetGems(789, true);
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    scenario.RunFrames(30);
    const std::string path = testing::TempDir() + "city-hud-" + GetParam().Title + ".png";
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
        const platform::GameObject* object = platform::GameObject::Find(std::string(name));
        ASSERT_NE(object, nullptr) << name;
        const auto* text = object->GetComponent<platform::Text>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(Inside(image, *text)) << name << " lies inside the window";
        EXPECT_GT(CountNear(image, *text, kInk, 0.1f), 40) << name << " '" << text->GetText() << "' is drawn";
        EXPECT_GE(text->FontSize(), 24) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HUDWindowTest,
                         testing::Values(WindowCase{"Landscape", 1280, 720},
                                         WindowCase{"Portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
