/*
 * Opens the slot menu from the title screen in three window shapes and proves by counting pixels
 * that three cards and their texts are drawn. The way there has a fixed order: boot, wait for the
 * cloud time and the first fade-in, then touch the background to bring up the slots. Drawing stays
 * off on the way and is switched on for the screenshot, whose colours are then counted inside each
 * card's rectangles.
 */
#include "game/UITitleScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"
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
using platform::testing::WindowInk::DarkText;
using platform::testing::WindowInk::SlotCard;

class SlotMenuWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {};

TEST_P(SlotMenuWindowTest, ThreeCardsWithLegibleText) {
    SKIP_WITHOUT_DISPLAY();
    // Declared before the window, so it is destroyed after it.
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.RunUntil([] { return CloudTime::IsReady(); }));
    // The picture is compared by colour, so a remaining fade would shift the shades being counted.
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }))
        << "the game's first fade-in";
    UITitleScreen::Instance->UICallback_TouchBackground();
    scenario.RunFrames(1);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("slot-menu-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    // An image that failed to load would otherwise show up as missing cards.
    ASSERT_FALSE(image.Empty());

    for (int slot = 1; slot <= 3; ++slot) {
        // The objects are named Slot1 to Slot3, counted from one.
        const platform::GameObject* card = platform::GameObject::Find("Slot" + std::to_string(slot));
        ASSERT_NE(card, nullptr);
        const platform::GameObject* title = card->GetTransform()->Find("SlotTitle")->GetGameObject();
        const platform::GameObject* info = card->GetTransform()->Find("Info")->GetGameObject();
        // A card is a flat area, so it must give many pixels within a narrow tolerance. Letters
        // have thin, softened strokes, so the texts below get a wider tolerance and far lower
        // counts.
        EXPECT_GT(CountNear(image, ScreenRect(*card), SlotCard, 0.04f), 2000) << "card " << slot;
        EXPECT_GT(CountNear(image, ScreenRect(*title), DarkText, 0.12f), 60) << "title of card " << slot;
        EXPECT_GT(CountNear(image, ScreenRect(*info), DarkText, 0.12f), 30) << "summary of card " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotMenuWindowTest,
                         testing::Values(platform::testing::WindowCase{"Wide", 1280, 720},
                                         platform::testing::WindowCase{"FourByThree", 1024, 768},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
