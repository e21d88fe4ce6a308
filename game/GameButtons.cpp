/*
 * Answers presses of the game's buttons and writes the debug readout. A handler first asks
 * AcceptsButton and returns before any sound or change when refused. Normal buttons then click and
 * pass the work to a manager singleton, while debug and cheat buttons go through DebugFirst, which
 * flips the visibility of m_debugHUDItems before their own action. That same visibility decides
 * whether UpdateDebugText builds the readout or blanks it. Missing managers are tolerated: an
 * action is dropped, and a readout field gets a fallback.
 */
#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "core/ClockType.h"
#include "core/Entity.h"
#include "core/EntityRarity.h"
#include "core/TimeString.h"
#include "core/Utils.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "map/GizmoPlacement.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "services/GameTime.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <array>
#include <cstdint>

namespace {

void Click() {
    AudioManager::SoundPlay(AudioType::ClickButton);
}

void DeselectBuilding() {
    if (BuildingPlacement::Instance != nullptr)
        BuildingPlacement::Instance->DeselectBuilding(false);
}

// With no GoalManager this answers false, so the cheats that ask it go ahead.
bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

// Returns the text "<?>" when there is no map to convert with, so the readout keeps its layout
// during loading or in a bare scene.
std::string TileText(platform::Vector3 groundPos) {
    if (Map::Instance == nullptr)
        return "<?>";
    return Map::Instance->WorldPosToTilePosUnclamped(groundPos).ToString();
}

// Casts the pointer's screen position through the main camera onto the ground, then names the tile
// there. The tile can therefore lie under a building or button that covers the ground at that
// pixel.
std::string PointerTileText() {
    platform::Camera* camera = Game::MainCamera();
    if (camera == nullptr)
        return "<?>";
    const platform::Ray ray = camera->ScreenPointToRay(platform::Input::MousePosition());
    return TileText(Utils::LineGroundIntersection(ray));
}

std::string CommuteTargetText(WRPType target) {
    switch (target) {
    case WRPType::Work:
        return "Work time";
    case WRPType::Rest:
        return "Home time";
    case WRPType::Play:
        return "Play time";
    default:
        return "<?>";
    }
}

} // namespace

void Game::UpdateDebugText(const std::string& extraText) {
    if (!m_debugText)
        return;
    // A missing m_debugHUDItems counts as hidden.
    const bool shown = m_debugHUDItems && m_debugHUDItems->ActiveSelf();
    // DebugText runs only when the items are shown, so a hidden readout costs no lookups. Setting
    // an empty string clears the last text instead of leaving it stale.
    m_debugText->SetText(shown ? DebugText(extraText) : std::string());
}

// Gathers its values into locals first, with a fallback for each absent singleton, so it can be
// called while managers are still missing.
std::string Game::DebugText(const std::string& extraText) const {
    const CameraController* camera = CameraController::Instance;
    const GameTime* time = GameTime::Instance;
    const CommuteManager* commute = CommuteManager::Instance;
    const std::string lookTile = camera != nullptr ? TileText(camera->GroundLookPos()) : "<?>";
    const std::string citizens =
        SpawnerCitizenVehicles::Instance != nullptr ? SpawnerCitizenVehicles::Instance->GetDebugText() : "";
    const bool autoDeliveries =
        SpawnerAutoDeliveries::Instance != nullptr && SpawnerAutoDeliveries::Instance->SpawningEnabled;
    const int hudMode = HUDManager::Instance != nullptr ? HUDManager::Instance->HUDMode() : 0;
    const std::string simClock =
        time != nullptr ? TimeString::Clock(static_cast<int64_t>(time->CitySimTime()), ClockType::HHMM_AM_PM)
                        : "";
    // No GameTime counts as paused too: the clock part is then empty and the line ends in just "
    // (paused)".
    const bool simPaused = time == nullptr || time->SimulationSpeed() == 0.0f;
    const std::string commuteTarget =
        commute != nullptr ? CommuteTargetText(commute->GlobalCommuteTarget()) : "<?>";
    // "(paused)" covers both a missing CommuteManager and a switched-off timer; seconds are asked
    // for only while the timer is enabled.
    const std::string commuteTime = commute != nullptr && commute->IsCommuteTimerEnabled()
                                        ? Utils::Format("{0:0.0}", commute->SecsUntilCommute())
                                        : "(paused)";
    const std::string goals = GoalManager::Instance != nullptr ? GoalManager::Instance->GetDebugText() : "";
    // Placeholders 0 to 13 follow the order of the arguments below, so a new value in the middle
    // means renumbering the ones after it. The last two, goals and extraText, have no separator
    // between them; any line break must come from the texts themselves.
    return Utils::Format(
        "Game level: {0}\nLook TilePos: {1}\nTouch TilePos: {2}\nDialog:{3} Overlay:{4}\n{5}\n"
        "SpawnerAutoDeliveries: {6}\nHUDMode: {7}\nSimulated time of day: {8}{9}\n"
        "Commute: {10} {11}\n{12}{13}",
        m_gameLvl, lookTile, PointerTileText(), m_isDialogInUse, IsOverlayDialogInUse(), citizens,
        autoDeliveries ? "Normal" : "Off", hudMode, simClock, simPaused ? " (paused)" : "", commuteTarget,
        commuteTime, goals, extraText);
}

void Game::OnButtonShop() {
    if (!AcceptsButton())
        return;
    Click();
    // The selection is dropped before the shop opens; the road and gizmo buttons do the same
    // before they start placement. The option button leaves the selection alone.
    DeselectBuilding();
    UIShop::Show(m_shopType, true);
}

void Game::OnButtonRoad() {
    if (!AcceptsButton())
        return;
    Click();
    DeselectBuilding();
    if (RoadPlacement::Instance != nullptr)
        RoadPlacement::Instance->StartPlacement();
}

void Game::OnButtonGizmo() {
    if (!AcceptsButton())
        return;
    Click();
    DeselectBuilding();
    if (GizmoPlacement::Instance != nullptr)
        GizmoPlacement::Instance->StartPlacement();
}

void Game::OnButtonOption() {
    if (!AcceptsButton())
        return;
    Click();
    if (UIController::Instance != nullptr)
        UIController::Instance->OpenDialog("DialogOptions", false);
}

// Flips the items rather than setting them: a press while they are visible hides them, the next
// shows them again.
void Game::OnButtonDebug() {
    if (!AcceptsButton())
        return;
    Click();
    if (m_debugHUDItems)
        m_debugHUDItems->SetActive(!m_debugHUDItems->ActiveSelf());
}

// Shared first step of the debug handlers: it plays the click and flips the debug items, so a
// command chosen from the open panel also closes it. OnButtonDebug asks AcceptsButton once more;
// if that second answer is a refusal, click and flip are skipped but the caller still carries on.
void Game::DebugFirst() {
    OnButtonDebug();
}

void Game::OnButtonTitleScreen() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    StartGame(GameSlot::None, false, false);
}

void Game::OnButtonCheckDisaster() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (DisasterManager::Instance != nullptr)
        DisasterManager::Instance->CheckDisasterDeploy();
}

void Game::OnButtonForceDisaster() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (DisasterManager::Instance != nullptr)
        DisasterManager::Instance->DebugRandomAttack();
}

void Game::OnButtonClearDisaster() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (DisasterManager::Instance != nullptr)
        DisasterManager::Instance->ClearDisaster();
}

void Game::OnButtonDeliveryReports() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (DialogDeliveryReport::Instance != nullptr)
        DialogDeliveryReport::Instance->Open(nullptr);
}

// Number 0 requests an automatic delivery and 1 to 5 a reward truck; other numbers do nothing
// beyond the click and the panel flip.
void Game::OnButtonCheatTruck(int num) {
    if (!AcceptsButton())
        return;
    DebugFirst();
    // Tested after DebugFirst, so a refused cheat still clicks and flips the panel, leaving only a
    // warning in the log.
    if (IsTutorial()) {
        platform::Log::Warning("not allowed during tutorial");
        return;
    }
    static constexpr std::array<EntityType, 5> kRewardTrucks = {
        EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2, EntityType::DeliveryTruckReward3,
        EntityType::DeliveryTruckReward4, EntityType::DeliveryTruckReward5};
    // The range test guards the array index: num 3 reads element 2, DeliveryTruckReward3, while 6
    // would read past the end. Extending the table means raising the upper bound with it.
    if (num == 0 && SpawnerAutoDeliveries::Instance != nullptr)
        SpawnerAutoDeliveries::Instance->Request();
    else if (num >= 1 && num <= 5 && SpawnerRewardDeliveries::Instance != nullptr)
        SpawnerRewardDeliveries::Instance->Request(kRewardTrucks[static_cast<size_t>(num - 1)]);
}

void Game::OnButtonCheatCar(int num) {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (IsTutorial()) {
        platform::Log::Warning("cheat car not allowed during tutorial");
        return;
    }
    SpawnerCitizenVehicles* spawner = SpawnerCitizenVehicles::Instance;
    if (spawner == nullptr)
        return;
    // The queue is checked before spawning, so a press on a full queue is dropped with a warning
    // rather than kept for later.
    if (spawner->IsQueueFull()) {
        platform::Log::Warning("queue is full");
        return;
    }
    // The number is cast straight to the enum, so this relies on the rarities having the values 0
    // to 3. Anything outside falls back to Rarity0: 2 gives the rarity with value 2, while 7 or -1
    // gives Rarity0.
    const EntityRarity rarity = num >= 0 && num <= 3 ? static_cast<EntityRarity>(num) : EntityRarity::Rarity0;
    spawner->SpawnNextVehicle(rarity);
}

void Game::OnButtonCheatShop() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (UIShop::Instance == nullptr)
        return;
    // Adds 100 cards for each type listed in CardBuildingTypes; a type joins this cheat by being
    // added to that list.
    for (EntityType type : Entity::CardBuildingTypes)
        UIShop::Instance->AddCards(type, 100);
}

void Game::OnButtonCheatExpansionCards() {
    if (!AcceptsButton())
        return;
    DebugFirst();
    if (Currency::Instance != nullptr)
        Currency::Instance->AddExpansionCards(20);
}

void Game::OnButtonCheatTask(int num) {
    if (!AcceptsButton())
        return;
    DebugFirst();
    // Button numbers start at one and goal indexes at zero, so button 1 completes goal 0.
    if (GoalManager::Instance != nullptr)
        GoalManager::Instance->ForceGoalComplete(num - 1);
}

// Needs test features enabled besides the usual acceptance, and leaves the debug panel as it is
// because it calls Click directly.
void Game::OnButtonGemsAdd() {
    if (!AcceptsButton() || !EnableTestFeatures())
        return;
    Click();
    if (Currency::Instance != nullptr)
        Currency::Instance->AddGems(10);
}

void Game::OnButtonCoinsAdd() {
    if (!AcceptsButton() || !EnableTestFeatures())
        return;
    Click();
    // The gift grows with the city: a population of 250 adds 25000 coins. An empty city, or no
    // map, still clicks but adds 0.
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    if (Currency::Instance != nullptr)
        Currency::Instance->AddCoins(100 * population);
}
