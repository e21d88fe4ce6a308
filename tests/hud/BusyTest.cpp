/*
 * Pins down when the controller reports the UI as busy. Each row of a table arranges one situation
 * on a freshly booted scenario with two probe dialogs, the tutorial off and the whole HUD on, so
 * the row's own action is what decides the answer. A separate test follows a shop whose exit
 * animation is still running.
 */
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "map/RoadPlacement.h"
#include "platform/ui/UIElement.h"
#include "progression/GoalManager.h"
#include "support/MenuScenario.h"
#include "support/ProbeMenu.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// Title becomes the end of the gtest name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct BusyCase {
    const char* Title;
    // Runs inside the test body, after SetUp; the singletons it uses need not exist when the table
    // is built.
    std::function<void()> Arrange;
    bool Busy;
};

void SetTutorial(bool tutorial) {
    if (tutorial) {
        GoalManager::Instance->ResetForNewGame();
        return;
    }
    // Restoring a default snapshot takes the game out of the tutorial, which SetUp asserts right
    // after the call.
    GoalManager::Snapshot snapshot;
    GoalManager::Instance->Restore(&snapshot);
}

class BusyTest : public testing::TestWithParam<BusyCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.Boot());
        menutest::AddProbe(menutest::UiCanvas(), "A");
        menutest::AddProbe(menutest::UiCanvas(), "B");
        // Comes after both probes are added, so that the rebuilt controller can find them by name.
        menutest::RebuildController();
        SetTutorial(false);
        ASSERT_FALSE(GoalManager::Instance->IsTutorial());
        HUDManager::Instance->SetHUDMode(HUDManager::kModeAll, true);
    }

    MenuScenario m_scenario;
};

TEST_P(BusyTest, Conditions) {
    GetParam().Arrange();
    EXPECT_EQ(UIController::Instance->IsUIBusy(), GetParam().Busy);
}

INSTANTIATE_TEST_SUITE_P(
    UI, BusyTest,
    testing::Values(BusyCase{"EverythingQuiet", [] {}, false},
                    BusyCase{"DialogStacked", [] { UIController::Instance->OpenDialog("A", true); }, true},
                    BusyCase{"DialogQueuedBehindTheTop",
                             [] {
                                 UIController::Instance->OpenDialog("A", true);
                                 UIController::Instance->QueueDialog("B", true);
                                 // Closing A leaves B from the queue, and the answer must still be
                                 // busy with no frame run in between.
                                 UIController::Instance->CloseTopDialog(true);
                             },
                             true},
                    BusyCase{"HudPartlyShown", [] { HUDManager::Instance->SetHUDMode(3, true); }, true},
                    BusyCase{"HudHidden", [] { HUDManager::Instance->HideAll(); }, true},
                    BusyCase{"HudPartlyShownInTheTutorial",
                             [] {
                                 // Same HUD mode as the HudPartlyShown row, with the opposite
                                 // answer: in the tutorial a partly shown HUD does not count as
                                 // busy.
                                 SetTutorial(true);
                                 HUDManager::Instance->SetHUDMode(3, true);
                             },
                             false},
                    BusyCase{"RoadToolOpen", [] { RoadPlacement::Instance->StartPlacement(); }, true},
                    BusyCase{"ShopOnScreen", [] { UIShop::Instance->ShowUiElement(true); }, true}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(BusyWhileShopSlidesOut, StaysBusyUntilTheCanvasIsOff) {
    MenuScenario scenario;
    ASSERT_TRUE(scenario.Boot());
    HUDManager::Instance->SetHUDMode(HUDManager::kModeAll, true);
    UIShop& shop = *UIShop::Instance;
    platform::UIAnimation slide;
    slide.Kind = platform::UIAnimationKind::Fade;
    // Without an exit animation that takes time, there would be no gap between leaving use and
    // leaving the screen to test.
    slide.Duration = 0.5f;
    shop.UiElement()->SetOutAnimations({slide});
    shop.ShowUiElement(true);
    shop.HideUiElement(false);
    // The shop is out of use as soon as hiding starts but stays on screen through the fade, and
    // busy follows the screen.
    EXPECT_FALSE(shop.IsInUse());
    EXPECT_TRUE(UIController::Instance->IsUIBusy());
    // 120 frames are about two seconds, well over the half-second fade, so running out means the
    // shop never left.
    ASSERT_TRUE(scenario.RunUntil([&] { return !shop.IsOnScreen(); }, 120));
    EXPECT_FALSE(UIController::Instance->IsUIBusy());
}

} // namespace
