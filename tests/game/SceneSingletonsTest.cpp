/*
 * Checks the rule that a scene component with a static Instance exists once: the first copy takes
 * Instance, a further copy logs a message and goes away, and destroying the first clears the
 * pointer. A table pairs component types with the message expected from the refused copy, and a
 * shared helper runs the same check on each row. A second test follows AssistantPort, an interface
 * pointer that HUDAssistant fills, through the same life cycle by hand. Both tests switch console
 * logging off while they provoke these messages and switch it on again at the end.
 */
#include "buildings/BuildingDatabase.h"
#include "buildings/FadedBuildingManager.h"
#include "buildings/Resource.h"
#include "buildings/ResourcesPreview.h"
#include "content/ResourceAlertLink.h"
#include "content/vehicles/CitizenMoodLink.h"
#include "content/vehicles/DisasterLink.h"
#include "core/AudioClock.h"
#include "core/AudioManager.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/DialogExpansionUnlock.h"
#include "dialogs/DialogExpansionZone.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogGoalStatus.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogLikeDiscovered.h"
#include "dialogs/DialogPopulation.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/DialogSupercharge.h"
#include "dialogs/DialogWelcomeBack.h"
#include "dialogs/GoalDialogsView.h"
#include "dialogs/PermissionDenied.h"
#include "dialogs/UIShop.h"
#include "game/DayNightLighting.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameLevelManager.h"
#include "game/InternalSaveGames.h"
#include "game/ResetSaveGame.h"
#include "game/Scheduler.h"
#include "game/UITitleScreen.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDDeliveries.h"
#include "hud/HUDDisaster.h"
#include "hud/HUDExpressDelivery.h"
#include "hud/HUDGoalProgressAlert.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDManager.h"
#include "hud/HUDNextCitizen.h"
#include "hud/HUDPictureInPicture.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDQualitySetting.h"
#include "hud/HUDResourceBars.h"
#include "hud/HUDResourcesGained.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIBackground.h"
#include "hud/UIButtonGoal.h"
#include "hud/UICommand.h"
#include "hud/UIController.h"
#include "hud/UIFingerDrag.h"
#include "hud/UIInGameManager.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIMessage.h"
#include "map/AssistantPort.h"
#include "map/ExpansionTiers.h"
#include "map/GizmoDatabase.h"
#include "map/GizmoPlacement.h"
#include "map/Map.h"
#include "map/RoadDatabase.h"
#include "map/RoadPlacement.h"
#include "platform/scene/Log.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryHistory.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "progression/ShopDatabase.h"
#include "render/CameraController.h"
#include "render/DebugGraphics.h"
#include "render/OutlineCamera.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "services/GameTime.h"
#include "support/SingletonCases.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/SpawnerAdWatchDeliveries.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/VehicleDatabase.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using test_support::Case;

// Every scene singleton of the game: the first copy is Instance, a second warns and destroys itself, and
// destroying the first clears Instance.
TEST(SceneSingletonsTest, EachHoldsOneInstanceRefusesASecondAndClearsItOnDestruction) {
    // Each row provokes a warning or an error on purpose, so printing them would bury real
    // failures in the test output. The switch is a static setting of the log, not something scoped
    // to this test, which is why it has to be turned back on below.
    platform::Log::SetConsoleEnabled(false);
    // Case<T> binds a component type to its expected text and yields a plain SingletonCase, so
    // unrelated types fit in one vector. Most rows share one wording with the class name filled
    // in, but two differ and must stay as they are: CardManager puts its name in brackets in
    // front, and DialogExpansionUnlock says "Tried to create" and passes Error as the level. A new
    // scene singleton needs a row here and its header above; a renamed class needs its message
    // changed along with the type argument.
    const std::vector<test_support::SingletonCase> cases = {
        Case<Analytics>("attempted to create more than one Analytics instance"),
        Case<AudioClock>("attempted to create more than one AudioClock instance"),
        Case<AudioManager>("attempted to create more than one AudioManager instance"),
        Case<BuildingDatabase>("attempted to create more than one BuildingDatabase instance"),
        Case<CameraController>("attempted to create more than one CameraController instance"),
        Case<CardManager>("[CardManager] attempted to create more than one CardManager instance"),
        Case<CitizenMoodLink>("attempted to create more than one CitizenMoodLink instance"),
        Case<CommuteManager>("attempted to create more than one CommuteManager instance"),
        Case<Currency>("attempted to create more than one Currency instance"),
        Case<DayNightLighting>("attempted to create more than one DayNightLighting instance"),
        Case<DeliveryDatabase>("attempted to create more than one DeliveryDatabase instance"),
        Case<DeliveryHistory>("attempted to create more than one DeliveryHistory instance"),
        Case<DialogBuildingStatus>("attempted to create more than one DialogBuildingStatus instance"),
        Case<DialogCitizenThoughts>("attempted to create more than one DialogCitizenThoughts instance"),
        Case<DialogDeliveryReport>("attempted to create more than one DialogDeliveryReport instance"),
        Case<DialogExpansionUnlock>("Tried to create more than one DialogExpansionUnlock instance",
                                    platform::LogLevel::Error),
        Case<DialogExpansionZone>("attempted to create more than one DialogExpansionZone instance"),
        Case<DialogGoalComplete>("attempted to create more than one DialogGoalComplete instance"),
        Case<DialogGoalDescription>("attempted to create more than one DialogGoalDescription instance"),
        Case<DialogGoalStatus>("attempted to create more than one DialogGoalStatus instance"),
        Case<GoalDialogsView>("attempted to create more than one GoalDialogsView instance"),
        Case<DialogGameFinished>("attempted to create more than one DialogGameFinished instance"),
        Case<DialogInactiveQuit>("attempted to create more than one DialogInactiveQuit instance"),
        Case<DialogLevelUp>("attempted to create more than one DialogLevelUp instance"),
        Case<DialogCarAsk>("attempted to create more than one DialogCarAsk instance"),
        Case<DialogLikeDiscovered>("attempted to create more than one DialogLikeDiscovered instance"),
        Case<DialogPopulation>("attempted to create more than one DialogPopulation instance"),
        Case<DialogRevealCards>("attempted to create more than one DialogRevealCards instance"),
        Case<DialogSupercharge>("attempted to create more than one DialogSupercharge instance"),
        Case<DialogWelcomeBack>("attempted to create more than one DialogWelcomeBack instance"),
        Case<DisasterManager>("attempted to create more than one DisasterManager instance"),
        Case<DisasterLink>("attempted to create more than one DisasterLink instance"),
        Case<Game>("attempted to create more than one Game instance"),
        Case<GameIntro>("attempted to create more than one GameIntro instance"),
        Case<GameLevelManager>("attempted to create more than one GameLevelManager instance"),
        Case<GameTime>("attempted to create more than one GameTime instance"),
        Case<GizmoDatabase>("attempted to create more than one GizmoDatabase instance"),
        Case<GizmoPlacement>("attempted to create more than one GizmoPlacement instance"),
        Case<GoalDatabase>("attempted to create more than one GoalDatabase instance"),
        Case<GoalManager>("attempted to create more than one GoalManager instance"),
        Case<HUDAssistant>("attempted to create more than one HUDAssistant instance"),
        Case<HUDHelpingHand>("attempted to create more than one HUDHelpingHand instance"),
        Case<HUDCitizenLeaving>("attempted to create more than one HUDCitizenLeaving instance"),
        Case<HUDExpressDelivery>("attempted to create more than one HUDExpressDelivery instance"),
        Case<HUDManager>("attempted to create more than one HUDManager instance"),
        Case<HUDNextCitizen>("attempted to create more than one HUDNextCitizen instance"),
        Case<HUDPictureInPicture>("attempted to create more than one HUDPictureInPicture instance"),
        Case<HUDPlacementMode>("attempted to create more than one HUDPlacementMode instance"),
        Case<HUDQualitySetting>("attempted to create more than one HUDQualitySetting instance"),
        Case<HUDResourcesGained>("attempted to create more than one HUDResourcesGained instance"),
        Case<HUDRoadPlacement>("attempted to create more than one HUDRoadPlacement instance"),
        Case<HUDSuperchargeResult>("attempted to create more than one HUDSuperchargeResult instance"),
        Case<HUDDeliveries>("attempted to create more than one HUDDeliveries instance"),
        Case<HUDDisaster>("attempted to create more than one HUDDisaster instance"),
        Case<InternalSaveGames>("attempted to create more than one InternalSaveGames instance"),
        Case<Map>("attempted to create more than one Map instance"),
        Case<OutlineCamera>("attempted to create more than one OutlineCamera instance"),
        Case<DebugGraphics>("attempted to create more than one DebugGraphics instance"),
        Case<ParticlesManager>("attempted to create more than one ParticlesManager instance"),
        Case<PermissionDenied>("attempted to create more than one PermissionDenied instance"),
        Case<ResetSaveGame>("attempted to create more than one ResetSaveGame instance"),
        Case<Resource>("attempted to create more than one Resource instance"),
        Case<ResourceAlertLink>("attempted to create more than one ResourceAlertLink instance"),
        Case<ResourcesPreview>("attempted to create more than one ResourcesPreview instance"),
        Case<RoadDatabase>("attempted to create more than one RoadDatabase instance"),
        Case<RoadPlacement>("attempted to create more than one RoadPlacement instance"),
        Case<Scheduler>("attempted to create more than one Scheduler instance"),
        Case<ShopDatabase>("attempted to create more than one ShopDatabase instance"),
        Case<SpawnerAdWatchDeliveries>("attempted to create more than one SpawnerAdWatchDeliveries instance"),
        Case<SpawnerAutoDeliveries>("attempted to create more than one SpawnerAutoDeliveries instance"),
        Case<SpawnerCitizenVehicles>("attempted to create more than one SpawnerCitizenVehicles instance"),
        Case<SpawnerRewardDeliveries>("attempted to create more than one SpawnerRewardDeliveries instance"),
        Case<UIBackground>("attempted to create more than one UIBackground instance"),
        Case<UICommand>("attempted to create more than one UICommand instance"),
        Case<UIFingerDrag>("attempted to create more than one UIFingerDrag instance"),
        Case<UIController>("attempted to create more than one UIController instance"),
        Case<UIInGameManager>("attempted to create more than one UIInGameManager instance"),
        Case<UIInGameManager3D>("attempted to create more than one UIInGameManager3D instance"),
        Case<UIMessage>("attempted to create more than one UIMessage instance"),
        Case<UIShop>("attempted to create more than one UIShop instance"),
        Case<UITitleScreen>("attempted to create more than one UITitleScreen instance"),
        Case<VehicleDatabase>("attempted to create more than one VehicleDatabase instance"),
        Case<UIButtonGoal>("attempted to create more than one UIButtonGoal instance"),
        Case<HUDGoalProgressAlert>("attempted to create more than one HUDGoalProgressAlert instance"),
        Case<FadedBuildingManager>("attempted to create more than one FadedBuildingManager instance"),
        Case<ExpansionTiers>("attempted to create more than one ExpansionTiers instance"),
        Case<HUDResourceBars>("attempted to create more than one HUDResourceBars instance"),
    };
    // The loop does not look at the outcome of a row, so a failed expectation in one type does not
    // keep the later ones from being checked.
    for (const test_support::SingletonCase& c : cases) {
        // The type is already bound inside the case, so this call needs no template argument and
        // the steps are the same for a dialog, a database or a manager.
        test_support::ExpectOneInstance(c);
    }
    // Without this the tests that run later in the same process would stay silent on the console.
    platform::Log::SetConsoleEnabled(true);
}

// A port follows the singleton that implements it: set while the first copy lives, untouched by a refused
// second copy, cleared with the first.
TEST(SceneSingletonsTest, APortIsSetExactlyWhileItsSingletonLives) {
    // The second HUDAssistant below is refused with a warning, which is expected here and not
    // worth printing.
    platform::Log::SetConsoleEnabled(false);
    // The engine is created before the first GameObject and outlives them all in this test. It is
    // stepped by hand, so the test decides when a frame passes and can look at the port before and
    // after it.
    platform::Engine engine;
    // Establishes the starting point. If a HUDAssistant from an earlier test had left the port
    // set, the checks below could pass for the wrong reason.
    EXPECT_EQ(AssistantPort::Instance, nullptr);
    HUDAssistant* first = platform::GameObject::Create("assistant")->AddComponent<HUDAssistant>();
    // No frame has run yet, so the port has to be set while the component is being added and not
    // in a later update. The comparison converts the HUDAssistant pointer to its AssistantPort
    // base, so it holds even if the two addresses differ inside the object.
    EXPECT_EQ(AssistantPort::Instance, first);
    // The returned pointer is dropped on purpose, since this copy is meant to destroy itself. Both
    // objects have the same name, so the pointer kept in first is what tells them apart.
    platform::GameObject::Create("assistant")->AddComponent<HUDAssistant>();
    // Gives the refused copy a frame in which to go away. The check that follows is only
    // meaningful after that: teardown of the second copy must not clear a port that belongs to the
    // first. If it reset the port without comparing owners, the port would be null here although
    // the first HUDAssistant is still alive.
    engine.RunFrame();
    EXPECT_EQ(AssistantPort::Instance, first);
    // Takes effect before it returns, so the port can be checked without running another frame.
    // The whole GameObject goes, its component with it, so first must not be dereferenced from
    // here on.
    platform::DestroyImmediate(first->GetGameObject());
    // Code that reaches the assistant through the port relies on this: a null pointer can be
    // tested for, while one left pointing at the destroyed component could not be told from a live
    // one.
    EXPECT_EQ(AssistantPort::Instance, nullptr);
    // Restores the process-wide setting, as in the test above.
    platform::Log::SetConsoleEnabled(true);
}

} // namespace
