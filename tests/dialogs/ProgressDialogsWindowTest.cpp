/*
 * Shows the progress dialogs in a real window, landscape and portrait, and checks each one's
 * picture through CheckDialog. Both tests take the same path: open the window, stop its drawing,
 * enter a city, then show the dialogs in turn. They share the suite's scenario and desktop, so one
 * dialog is closed before the next is shown, or it would still be open in the next picture.
 */
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogPopulation.h"
#include "dialogs/DialogWelcomeBack.h"
#include "dialogs/LevelUpRevealCard.h"
#include "dialogs/UICard.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "game/GameState.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/storage/JsonText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameLevel.h"
#include "render/CameraController.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/SaveFiles.h"
#include "support/window/DialogChecks.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/Vehicle.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;
using platform::testing::WindowInk::DarkText;

class ProgressDialogsWindowTest : public DialogWindowSuite {
protected:
    // A city past its tutorial with both automatic trucks parked, saved when none stood there.
    void WriteCityWithWaitingTrucks() {
        const auto path = scenario.SlotFile(GameSlot::User1);
        scenario::WriteCityAfterTutorial(path);
        // The standard save is read back and two of its fields replaced, so everything else in the
        // city stays as the other tests know it.
        std::optional<GameState::Snapshot> record =
            platform::FromJsonText<GameState::Snapshot>(test_support::ReadBytes(path));
        ASSERT_TRUE(record.has_value());
        // Two occupied bays are what the welcome dialog later counts as "x2".
        record->SpawnerAutoDeliveries.OccupiedBays = std::vector<int>{0, 1};
        record->WelcomeBack = WelcomeBackRecord{0, 0};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the slot is entered.
        std::ofstream(path, std::ios::binary) << platform::ToJsonText(*record);
    }
};

TEST_P(ProgressDialogsWindowTest, TheWelcomeBackListsTheWaitingTrucksAndALevelUpDealsItsCards) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    // The save has to lie in its slot before EnterSlot reads it.
    WriteCityWithWaitingTrucks();
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // A fade still under way would tint the picture, so the test waits for it to reach zero.
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    const DialogWelcomeBack& welcome = *DialogWelcomeBack::Instance;
    ASSERT_TRUE(welcome.IsInUse());
    const WelcomeBackItem* trucks = welcome.GetItem(WelcomeBackType::DeliveryTruckArrived);
    ASSERT_NE(trucks, nullptr);
    EXPECT_EQ(trucks->m_quantity->GetText(), "x2");
    // Gives the dialog time to settle before its picture is taken.
    scenario.RunFrames(40);
    CheckDialog("welcome-back", welcome, {trucks->m_quantity.Get(), trucks->m_text.Get()});
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    scenario.RunFrames(30);

    GameLevelManager& levels = *GameLevelManager::Instance;
    // Three known cards replace the level's own list, which fixes the child count checked at the
    // end.
    levels.GetLevel(2)->m_levelCards = {EntityType::House2, EntityType::WorkplaceFood1,
                                        EntityType::Recreation1};
    // Level 2's own requirement is the target here, so the level-up is shown with a population
    // that has really earned it.
    while (Map::Instance->GetCityPopulation() < levels.GetLevel(2)->m_numCars) {
        auto* vehicle = platform::GameObject::Create("Citizen")->AddComponent<Vehicle>();
        vehicle->m_driveType = Vehicle::DriveType::Commute;
        Map::Instance->RegisterVehicle(vehicle);
    }
    // The level reached comes first, then the one below it and the one above it.
    scenario.RunFrameCalling(
        [&levels] { DialogLevelUp::Show(levels.GetLevel(2), levels.GetLevel(1), levels.GetLevel(3)); });
    const DialogLevelUp& levelUp = *DialogLevelUp::Instance;
    ASSERT_TRUE(levelUp.IsInUse());
    // The confetti over the city while the bar fills.
    scenario.RunFrames(40);
    CheckDialog("level-up-opening", levelUp, {levelUp.m_vehiclesElement.Get()});
    // At 60 frames a second the limit is ten seconds; a dialog that stays busy fails here instead
    // of hanging the test.
    ASSERT_TRUE(scenario.RunUntil([&levelUp] { return !levelUp.IsBusy(); }, 10 * 60));
    // The end of the busy state is not taken as proof that the cards are turned, so they get a
    // hundred more frames first.
    scenario.RunFrames(100);
    const platform::Transform* cards = levelUp.m_cardsContainer.Get();
    ASSERT_EQ(cards->ChildCount(), 3u);
    // The index goes into the failure message, which tells which of the three cards stayed hidden.
    for (size_t i = 0; i < cards->ChildCount(); ++i) {
        EXPECT_TRUE(cards->GetChild(i)->GetComponent<LevelUpRevealCard>()->IsCardShown()) << i;
    }
    CheckDialog("level-up", levelUp, {levelUp.m_vehiclesElement.Get(), levelUp.m_milestoneElement.Get()});
}

// The dialogs that open on their own in play, each as it stands once its motion has settled.
TEST_P(ProgressDialogsWindowTest, ThePopulationOptionsInactivityAndGameFinishedDialogsFitTheWindow) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    GameLevelManager::Instance->GetLevel(2)->m_levelCards = {EntityType::House2, EntityType::Recreation1};
    // One registered commuter gives the population dialog somebody to count.
    auto* citizen = platform::GameObject::Create("Citizen")->AddComponent<Vehicle>();
    citizen->m_driveType = Vehicle::DriveType::Commute;
    Map::Instance->RegisterVehicle(citizen);

    scenario.RunFrameCalling([] { DialogPopulation::Show(true); });
    const DialogPopulation& population = *DialogPopulation::Instance;
    // Waits at most five seconds for the dialog's motion to end, so the picture shows the settled
    // state.
    ASSERT_TRUE(scenario.RunUntil([&population] { return !population.IsBusy(); }, 5 * 60));
    CheckDialog("population", population,
                {population.m_vehiclesElement.Get(), population.m_populationText.Get()});
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    scenario.RunFrames(30);

    scenario.RunFrameCalling([] { Game::Instance->OnButtonOption(); });
    // The menu is looked up by name and used as a plain UIMenu, since the check needs nothing of
    // its own type.
    const UIMenu& options = *UIController::Instance->GetMenu("DialogOptions");
    scenario.RunFrames(20);
    // With no texts listed, the check covers the dialog without asking for particular labels.
    CheckDialog("options", options, {});
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    scenario.RunFrames(30);

    scenario.RunFrameCalling([] { DialogInactiveQuit::Instance->Show(); });
    // The picture is taken without running frames in between, and the dialog is closed straight
    // after. Its countdown leaves for the title screen when it runs out, which would take the city
    // away from the last check.
    CheckDialog("inactivity", *DialogInactiveQuit::Instance,
                {DialogInactiveQuit::Instance->m_leavingText.Get()});
    scenario.RunFrameCalling([] { DialogInactiveQuit::Instance->Close(); });

    // Shown last, so nothing has to close it again.
    scenario.RunFrameCalling([] { DialogGameFinished::Instance->Show(); });
    scenario.RunFrames(20);
    CheckDialog("game-finished", *DialogGameFinished::Instance, {});
}

// The same two side lengths swapped, so a layout that fits by width in one window is tried by
// height in the other.
INSTANTIATE_TEST_SUITE_P(Windows, ProgressDialogsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
