/*
 * Opens the supercharge, expansion zone and expansion unlock dialogs in a real window and checks
 * that each fits and that its texts can be read, once in landscape and once in portrait. All three
 * are reached in one city and in one run, each closed again before the next opens. Between the
 * last two the zone is bought and a screenshot of the city is written.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogExpansionUnlock.h"
#include "dialogs/DialogExpansionZone.h"
#include "dialogs/DialogSupercharge.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/window/DialogChecks.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;
using platform::testing::WindowInk::DarkText;

// Each dialog is opened by the test and closed by Check, so a dialog that is needed a second time
// has to be tapped open again.
class ExpansionDialogsWindowTest : public DialogWindowSuite {
protected:
    // The dialog's panel lies inside the window and each text is drawn in the panel's ink.
    void Check(const std::string& name, const UIMenu& dialog,
               const std::vector<const platform::Text*>& texts) {
        // Gives the opened dialog time to settle before it is measured; the 30 frames after
        // closing do the same for the city before the next tap.
        scenario.RunFrames(28);
        CheckDialog(name, dialog, texts);
        scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        scenario.RunFrames(30);
    }
};

TEST_P(ExpansionDialogsWindowTest, TheSuperchargeAndExpansionDialogsFitTheWindowWithReadableTexts) {
    // Without a display the test is skipped here, before a window is opened.
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());

    // The supercharge dialog is reached through a building's status, so a power plant is placed on
    // vacant ground and landed at once instead of waiting for it to arrive.
    Building* plant = Building::Spawn(EntityType::WorkplacePower1, 0, 1, false);
    ASSERT_NE(plant, nullptr);
    plant->MoveToVacant();
    plant->SetLanded(Landing::Landed, Motion::Instant);
    plant->SuperchargeRiskOfFailure = 37.0f;
    scenario.RunFrames(30);
    scenario.RunFrameCalling([plant] {
        // With something ready to collect the tap could collect it; clearing both flags makes it
        // show the status dialog, whose button leads on to supercharge.
        plant->m_isReadyToCollectCoins = false;
        plant->m_isReadyToCollectResources = false;
        BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(plant, plant->TopPosition);
    });
    scenario.RunFrames(20);
    scenario.RunFrameCalling([] { DialogBuildingStatus::Instance->OnButtonSupercharge(); });
    // Between blinks, so the risk is drawn.
    scenario.RunUntil([] { return DialogSupercharge::Instance->m_riskOfFailureText->IsEnabled(); });
    const DialogSupercharge& supercharge = *DialogSupercharge::Instance;
    ASSERT_TRUE(supercharge.IsInUse());
    Check("supercharge", supercharge, {supercharge.m_rewardTitle.Get(), supercharge.m_reward1Qty.Get()});

    if (ExpansionZones::AllZoneBuildings().empty()) {
        scenario.RunFrameCalling([] { ExpansionTiers::Instance->ResetForNewGame(); });
    }
    Building* zone = nullptr;
    for (Building* candidate : ExpansionZones::AllZoneBuildings()) {
        if (ExpansionZones::IsNextToBuildArea(*candidate)) {
            zone = candidate;
            break;
        }
    }
    ASSERT_NE(zone, nullptr);
    // One card of the two required, with coins to spare, so the dialog is checked in the state
    // where the purchase is still out of reach.
    Currency::Instance->SetExpansionCards(1, true);
    Currency::Instance->SetCoins(100000, true);
    // A single entry is enough, since just one zone is bought, and the same price for each size
    // makes the zone's size irrelevant.
    ExpansionTiers::Instance->m_smallZoneCosts = {{400, 2, 0}};
    ExpansionTiers::Instance->m_mediumZoneCosts = {{400, 2, 0}};
    ExpansionTiers::Instance->m_largeZoneCosts = {{400, 2, 0}};
    scenario.RunFrameCalling(
        [zone] { BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(zone, zone->TopPosition); });
    const DialogExpansionZone& expansion = *DialogExpansionZone::Instance;
    scenario.RunFrames(1);
    ASSERT_TRUE(expansion.IsInUse());
    Check("expansion-zone", expansion,
          {expansion.m_sizeText.Get(), expansion.m_costText.Get(), expansion.m_progressText.Get()});

    // A look at the city once the zone is bought (the purchase itself is tested headless).
    Currency::Instance->SetExpansionCards(2, true);
    scenario.RunFrameCalling(
        [zone] { BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(zone, zone->TopPosition); });
    scenario.RunFrames(30);
    ASSERT_TRUE(expansion.m_buyButton->IsInteractable());
    scenario.RunFrameCalling([&expansion] { expansion.m_buyButton->OnClick().Raise(); });
    // Together with the two frames drawn next this makes 60, the wait the headless click test also
    // allows for the dialog to close and the zone to go. The zone pointer must not be used from
    // here on.
    scenario.RunFrames(58);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    ASSERT_FALSE(expansion.IsInUse());
    // The window's title is part of the file name, so the landscape and portrait runs don't
    // overwrite each other's picture.
    ASSERT_TRUE(
        desktop->WriteScreenshot(ShotPath(std::string("expansion-bought-") + GetParam().Title + ".png")));

    scenario.RunFrameCalling([] { ExpansionUnlockDialogPort::Instance->Show(EntityType::Recreation6); });
    const DialogExpansionUnlock& unlock = *DialogExpansionUnlock::Instance;
    scenario.RunFrames(1);
    ASSERT_TRUE(unlock.IsInUse());
    Check("expansion-unlock", unlock, {unlock.m_description.Get()});
}

// The second case swaps the first one's width and height, so the same dialogs must fit both a wide
// and a narrow window.
INSTANTIATE_TEST_SUITE_P(Windows, ExpansionDialogsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
