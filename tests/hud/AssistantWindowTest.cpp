/*
 * Draws the advisor in a real window, landscape and portrait, and checks the pixels of a
 * screenshot. Each test opens the window, brings the game to a moment when the advisor talks, lets
 * the layout settle, draws two frames and saves the picture. ExpectBubbleDrawn then looks for the
 * bubble's colours at the place where the live layout says it is, so the advisor must not change
 * between the screenshot and that check. Tests skip themselves where there is no display.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogGoalComplete.h"
#include "game/Game.h"
#include "hud/AdvisorClearance.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/PlaceHouse.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/XvfbSuite.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using platform::testing::PngImage;
using platform::testing::ScreenRect;

// The parameter carries the window's size and a title. The title is part of each picture's file
// name, so the two orientations don't overwrite each other.
class AssistantWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    static HUDAssistant& Advisor() { return *HUDAssistant::Instance; }

    // The bubble drawn: its cream fill and the dark text on it.
    static void ExpectBubbleDrawn(const std::string& path) {
        // A picture that can't be loaded ends only this helper, not the test that called it.
        const PngImage image = PngImage::Load(path);
        ASSERT_FALSE(image.Empty());
        // Taken from the layout at the moment of the call, not from the picture. Clearing the
        // advisor before this would compare the picture with another state.
        const platform::Rect bubble = ScreenRect(*Advisor().m_bubbleRoot);
        EXPECT_TRUE(platform::testing::Inside(image, bubble));
        // A layout that stands the panel smaller draws its bubble on a smaller area.
        const float scale = Advisor().m_panelRoot->GetTransform()->LocalScale().x;
        // Pixel counts grow with the area, so the limit shrinks with the square of the scale: at
        // scale 0.5 the 5000 cream pixels become 1250 and the 200 dark ones 50.
        const auto least = [scale](int pixels) {
            return static_cast<int>(static_cast<float>(pixels) * scale * scale);
        };
        EXPECT_GT(
            platform::testing::CountNear(image, bubble, platform::Color(0.98f, 0.96f, 0.9f, 1.0f), 0.05f),
            least(5000));
        EXPECT_GT(platform::testing::CountNear(image, bubble, platform::testing::WindowInk::DarkText, 0.15f),
                  least(200));
    }

    // True only while the status dialog is the top one; being open underneath another dialog
    // doesn't count.
    static bool DialogOpen() { return UIController::Instance->IsTopDialog("DialogBuildingStatus"); }
};

TEST_P(AssistantWindowTest, ANewCitysIntroTalksOverItsCameraShots) {
    SKIP_WITHOUT_DISPLAY();
    // Declared before the window, so the window's handle is destroyed first and the scenario
    // outlives it.
    scenario::Scenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    // The many frames that lead up to the scene need no picture; DrawFrames draws the two that the
    // screenshot needs.
    StopDrawing(*desktop);
    // Boots and starts a game itself instead of using EnterCityAfterTutorial, because the intro
    // belongs to the start of a new city and would already be over there.
    ASSERT_TRUE(scenario.Boot());
    scenario::Scenario::TheGame().StartGame(GameSlot::User2, true, false);
    // Waits for the tip sequence to begin, at most 900 frames, so the test doesn't depend on the
    // exact length of what comes before it. The 60 frames after it give the bubble time to appear.
    ASSERT_TRUE(scenario.RunUntil([] { return HUDAssistant::TipSequenceRunning; }, 900));
    scenario.RunFrames(60);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("advisor-intro-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    EXPECT_EQ(Advisor().m_messageText->GetText(),
              "Hello, Mayor! I'm your city advisor. Tap me whenever you're ready to go on.");
    ExpectBubbleDrawn(path);
}

TEST_P(AssistantWindowTest, TheFirstHouseWithoutAPowerPlantBringsThePowerTip) {
    SKIP_WITHOUT_DISPLAY();
    MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    // Waits until the fade is exactly zero. A picture taken under a partly faded screen would have
    // tinted colours, and the bubble's ink would no longer be near the expected values.
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    // The tip is about a missing power plant, so a city that already had one would give the test
    // nothing to wait for.
    ASSERT_EQ(Map::Instance->GetBuildingCount(EntityType::WorkplacePower1), 0);
    // Puts the next task reminder far out of reach, so that no other message takes the bubble
    // before the power tip. ClearAll removes what is already queued.
    Advisor().m_taskReminderLength = 1e9f;
    Advisor().ClearAll();

    // The ASSERTs inside end only this lambda. A house that couldn't be taken or placed is
    // reported here, and the test still goes on to the confirmation.
    scenario.RunFrameCalling([] {
        Building* cottage = scenario::TakeHouseFromShop(200);
        ASSERT_NE(cottage, nullptr);
        ASSERT_TRUE(cottage->MoveToVacant());
    });
    // The window's input replaces the scripted one, so the handlers are called as the taps would.
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    // Being open isn't enough: the button is pressed only once the dialog is no longer busy, and
    // the wait gives up after 240 frames.
    ASSERT_TRUE(
        scenario.RunUntil([] { return DialogOpen() && !DialogBuildingStatus::Instance->IsBusy(); }, 240));
    scenario.RunFrameCalling([] {
        // Accepting the variant is the last step that the player takes for the house; the tip
        // sequence has to start within 120 frames of it.
        DialogBuildingStatus::Instance->m_acceptVariantButton->GetComponent<platform::Button>()->Press();
    });
    ASSERT_TRUE(scenario.RunUntil([] { return HUDAssistant::TipSequenceRunning; }, 120));
    scenario.RunFrames(60);
    EXPECT_EQ(Advisor().m_messageText->GetText(), "Your houses need power to keep their lights on!");

    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("advisor-power-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    ExpectBubbleDrawn(path);
}

// Shows both moods one after the other in the same city, with the hand's mode set once for both
// rounds.
TEST_P(AssistantWindowTest, TheWarningAndDangerMoodsDrawOnTheirSidesBesideTheHand) {
    SKIP_WITHOUT_DISPLAY();
    MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    Advisor().m_taskReminderLength = 1e9f;
    Advisor().ClearAll();
    // Place your first power plant: the hand on the shop button.
    HUDHelpingHand::Instance->Mode = 7;
    // Pairs each mood with a layout of its own, so one pass covers two moods and two positions.
    // The name goes into the file name and keeps the two pictures apart.
    struct Case {
        HUDAssistant::Mode Mode;
        HUDAssistant::Alignment Layout;
        const char* Name;
    };
    for (const Case c : {Case{HUDAssistant::Mode::Warning, HUDAssistant::Alignment::Left, "warning"},
                         Case{HUDAssistant::Mode::Danger, HUDAssistant::Alignment::Top, "danger"}}) {
        Advisor().QueueMessage("One of your buildings isn't connected to the rest of your town!", c.Mode,
                               c.Layout, nullptr, -1.0f, HUDAssistant::Overlay::Without,
                               HUDAssistant::TextEntry::NewText);
        scenario.RunFrames(60);
        ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
        const std::string path = ShotPath(std::string("advisor-") + c.Name + "-" + GetParam().Title + ".png");
        ASSERT_TRUE(desktop->WriteScreenshot(path));
        ExpectBubbleDrawn(path);
        // The hand must still be drawn pointing down while the advisor talks, so the message may
        // not hide it or turn it.
        EXPECT_EQ(HUDHelpingHand::Instance->DrawnType(), HUDHelpingHand::Type::PointDown);
        // Comes after the picture has been checked, because the check reads the live bubble, and
        // before the next message, so that it isn't queued behind this one.
        Advisor().ClearAll();
    }
}

TEST_P(AssistantWindowTest, AnOpenDialogKeepsTheAdvisorBesideIt) {
    SKIP_WITHOUT_DISPLAY();
    MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    Advisor().m_taskReminderLength = 1e9f;
    // The dialog opens before the message is queued, within the same frame, so the advisor has to
    // take it into account from its first appearance.
    scenario.RunFrameCalling([] {
        Advisor().ClearAll();
        UIController::Instance->OpenDialog(DialogGoalComplete::kMenuName, true);
        Advisor().QueueMessage("One of your buildings isn't connected to the rest of your town!",
                               HUDAssistant::Mode::Tip, HUDAssistant::Alignment::Right, nullptr, -1.0f,
                               HUDAssistant::Overlay::With, HUDAssistant::TextEntry::NewText);
    });
    scenario.RunFrames(90);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = testing::TempDir() + "advisor-dialog-" + GetParam().Title + ".png";
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    ExpectBubbleDrawn(path);
    // Measures the child named "Panel" and not the menu's root, which may be larger than the part
    // the player sees as the dialog.
    const platform::Transform* panel =
        UIController::Instance->GetMenu(DialogGoalComplete::kMenuName)->GetTransform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const platform::Rect dialog =
        ScreenRect(*panel->GetGameObject()->GetComponent<platform::RectTransform>());
    // The bubble and the box are compared separately, both as screen rectangles, so a failure
    // tells which of the two covers the dialog.
    EXPECT_FALSE(ScreenRect(*Advisor().m_bubbleRoot).Overlaps(dialog));
    EXPECT_FALSE(ScreenRect(*Advisor().m_boxRoot).Overlaps(dialog));
}

// Runs every test of the suite once per window, at 1280 by 720 and turned to 720 by 1280. The
// titles also serve as test name suffixes, so they have to be unique and made of plain letters or
// digits.
INSTANTIATE_TEST_SUITE_P(Windows, AssistantWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
