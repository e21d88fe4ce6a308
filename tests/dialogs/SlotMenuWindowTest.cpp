#include "game/UITitleScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"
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

constexpr Color kCard{0.92f, 0.95f, 1.0f, 1.0f};
constexpr Color kInk{0.12f, 0.16f, 0.24f, 1.0f};

struct WindowCase {
    const char* Title;
    int Width;
    int Height;
};

// Pixels of the colour inside the object's screen rectangle.
int CountNear(const PngImage& image, const platform::GameObject& object, Color color, float tolerance) {
    const auto* rect = object.GetComponent<platform::RectTransform>();
    const platform::Rect area = platform::UiGeometry::ScreenRect(*rect, nullptr);
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            count += platform::testing::Near(image.At(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

class SlotMenuWindowTest : public platform::testing::XvfbSuite<WindowCase> {};

TEST_P(SlotMenuWindowTest, ThreeCardsWithLegibleText) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.RunUntil([] { return CloudTime::IsReady(); }));
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }))
        << "the game's first fade-in";
    UITitleScreen::Instance->UICallback_TouchBackground();
    scenario.RunFrames(3);
    const std::string path = testing::TempDir() + "slot-menu-" + GetParam().Title + ".png";
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    ASSERT_FALSE(image.Empty());

    for (int slot = 1; slot <= 3; ++slot) {
        const platform::GameObject* card = platform::GameObject::Find("Slot" + std::to_string(slot));
        ASSERT_NE(card, nullptr);
        const platform::GameObject* title = card->GetTransform()->Find("SlotTitle")->GetGameObject();
        const platform::GameObject* info = card->GetTransform()->Find("Info")->GetGameObject();
        EXPECT_GT(CountNear(image, *card, kCard, 0.04f), 2000) << "card " << slot;
        EXPECT_GT(CountNear(image, *title, kInk, 0.12f), 60) << "title of card " << slot;
        EXPECT_GT(CountNear(image, *info, kInk, 0.12f), 30) << "summary of card " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotMenuWindowTest,
                         testing::Values(WindowCase{"Wide", 1280, 720}, WindowCase{"FourByThree", 1024, 768},
                                         WindowCase{"Portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
