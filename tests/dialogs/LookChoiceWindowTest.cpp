/*
 * Shows that a bought look changes the cottage's colours in the drawn picture and not merely in
 * the game's state. The test places a cottage, keeps its first look, measures the mean colour
 * around its body, buys the second look through the dialog and measures again. Both measurements
 * set the camera the same way, so the look is what should differ between them. The dialog must be
 * closed before each one, or it would cover the cottage.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "core/GameContext.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIVariantButton.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/PlaceHouse.h"
#include "support/window/PngImage.h"
#include "support/window/XvfbSuite.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;

// The look choice in a real window: the bought look's colours reach the screen.
class LookChoiceWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    static DialogBuildingStatus& Dialog() { return *DialogBuildingStatus::Instance; }
    static bool DialogOpen() { return UIController::Instance->IsTopDialog("DialogBuildingStatus"); }

    // Raises the button's own click event, so no touch position is needed and the same steps work
    // in both window shapes. The frames after it let the dialog move on.
    void Click(const platform::GameObject& object) {
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.GetName();
        auto* button = object.GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << object.GetName();
        scenario.RunFrameCalling([button] { button->OnClick().Raise(); });
        scenario.RunFrames(30);
    }

    // Draws two frames of the scene as it stands, then reads them back.
    PngImage Shot(const std::string& name) {
        // Not fatal, because fatal checks cannot be used in a function that returns a value.
        EXPECT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
        // The case title keeps the pictures of the landscape and portrait runs from overwriting
        // each other.
        const std::string path = ShotPath(std::string("look-") + name + "-" + GetParam().Title + ".png");
        EXPECT_TRUE(desktop->WriteScreenshot(path));
        return PngImage::Load(path);
    }

    // The mean colour of a box around the cottage's body, with the camera on it.
    platform::Color CottageColour(const Building& cottage, const std::string& name) {
        scenario.RunFrameCalling([&] {
            CameraController::Instance->LookAt(cottage.GetTransform()->Position(), true, 4.0f, 0.0f);
        });
        // The camera must have come to rest before the body is projected, or the box would be
        // measured at the wrong place in the picture.
        scenario.RunFrames(60);
        // Aims half the model's height above the building's position, at the middle of the body
        // and not at its foot.
        const platform::Vector3 body = GameContext::MainCamera()->WorldToScreenPoint(
            cottage.GetTransform()->Position() +
            platform::Vector3(0.0f, cottage.Model().Height() * 0.5f, 0.0f));
        const PngImage image = Shot(name);
        platform::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
        int count = 0;
        // Covers 41 by 41 pixels, 1681 in all, so a single odd pixel hardly moves the mean. The
        // box must lie inside the picture.
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                const platform::Color c =
                    image.At(static_cast<int>(body.x) + dx, static_cast<int>(body.y) + dy);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1.0f};
                ++count;
            }
        }
        return {sum.r / count, sum.g / count, sum.b / count, 1.0f};
    }

    // Members are destroyed in reverse order, so the scenario goes first and the window outlives
    // the game drawn in it.
    std::unique_ptr<platform::sdl::DesktopBackend> desktop;
    menutest::MenuScenario scenario;
};

TEST_P(LookChoiceWindowTest, TheChosenLookChangesTheCottagesColoursOnScreen) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    platform::Ref<Building> cottage;
    scenario.RunFrameCalling([&] {
        cottage = scenario::TakeHouseFromShop(200);
        ASSERT_NE(cottage.Get(), nullptr);
        ASSERT_TRUE(cottage->MoveToVacant());
        BuildingPlacement::Instance->TouchOff(nullptr, false);
    });
    scenario.RunFrames(30);
    Click(*HUDPlacementMode::Instance->m_confirmObject);
    ASSERT_TRUE(scenario.RunUntil([] { return DialogOpen() && !Dialog().IsBusy(); }, 240));
    scenario.RunFrames(30);
    ASSERT_TRUE(Dialog().IsVariantSelectShowing());
    // The picture is written for a person to look at; the returned image is not used.
    Shot("offered");
    // Accepts without choosing, so the first measurement is of the look the cottage landed with.
    Click(*Dialog().m_acceptVariantButton);
    ASSERT_FALSE(DialogOpen());
    const platform::Color first = CottageColour(*cottage, "first");

    scenario.RunFrameCalling([&] { DialogBuildingStatus::Instance->Show(cottage.Get()); });
    ASSERT_TRUE(scenario.RunUntil([] { return DialogOpen() && !Dialog().IsBusy(); }, 240));
    Click(*Dialog().m_variantOption);
    ASSERT_TRUE(scenario.RunUntil([] { return !Dialog().IsBusy(); }, 240));
    Click(*Dialog().Variants()[1]->GetGameObject());
    Shot("previewed");
    Click(*Dialog().m_acceptVariantButton);
    ASSERT_TRUE(scenario.RunUntil([] { return !Dialog().IsBusy(); }, 240));
    Shot("bought");
    // Accepting a bought look leaves the status page open, so unlike the first time the dialog has
    // to be closed here.
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    scenario.RunFrames(30);
    ASSERT_FALSE(DialogOpen());
    EXPECT_EQ(cottage->m_variant, 1);
    const platform::Color second = CottageColour(*cottage, "second");
    // Two shots of the same look may differ slightly, so the colours must lie further apart than
    // the tolerance of 0.03 to count as changed.
    EXPECT_FALSE(platform::testing::Near(first, second, 0.03f))
        << first.r << "," << first.g << "," << first.b << " -> " << second.r << "," << second.g << ","
        << second.b;
}

INSTANTIATE_TEST_SUITE_P(Windows, LookChoiceWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
