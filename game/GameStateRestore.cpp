/*
 * Moves a whole city between the live managers and one snapshot record, and clears the world
 * between two sessions. TakeSnapshot gathers the record from the managers, and Restore hands one
 * back, taking only the map from it when a new city starts. Managers are reached through their
 * global instances, and an absent one is skipped, so its part of a snapshot keeps the default
 * value. A session switch runs FinishPendingBuildingWork, Unload1, the last save and Unload2 in
 * that order, because the save must come after work is finished and before the managers are
 * emptied. GetCityInfo uses the same records to summarise a slot without touching the running
 * city.
 */
#include "buildings/BuildingPlacement.h"
#include "buildings/FadedBuildingManager.h"
#include "buildings/Resource.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/CurrentBundleVersion.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/DialogWelcomeBack.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameLevelManager.h"
#include "game/GameState.h"
#include "game/Scheduler.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDExpressDelivery.h"
#include "hud/HUDPictureInPicture.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIController.h"
#include "hud/UIInGameManager.h"
#include "hud/UIMessage.h"
#include "map/ExpansionTiers.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/EnumNames.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryHistory.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/OutlineCamera.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "services/GameTime.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace {

// Runs the call on the manager when the scene has one; sessions load in scenes that lack some managers
// (tests, tools), and a missing manager simply has nothing to restore.
template <class Manager, class Call>
void With(Call&& call) {
    if (Manager* manager = Manager::Instance)
        call(*manager);
}

// Turns an absent record into null, which is how Restore of a manager learns that the save held
// nothing for it. The pointer aims into the caller's optional, so it is valid only as long as that
// snapshot lives.
template <class Record>
const Record* OptionalRecord(const std::optional<Record>& record) {
    return record ? &*record : nullptr;
}

// The selector belongs to the delivery database and has no instance of its own, so With cannot
// reach it. It is created on first use, which means that even taking a snapshot can create it.
// Callers must still check for null: the scene may have no database.
DeliverySelector* CurrentDeliverySelector() {
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    if (database == nullptr)
        return nullptr;
    if (database->GetDeliverySelector() == nullptr)
        database->InitDeliverySelector();
    return database->GetDeliverySelector();
}

void SetGameLevel(int level) {
    With<Game>([&](Game& game) { game.SetGameLvl(level); });
}

// Level 0 is also the answer when the scene has no Game, so such a snapshot records level 0 and
// FinishRestore treats the city as unfinished.
int CurrentGameLevel() {
    return Game::Instance != nullptr ? Game::Instance->GameLvl() : 0;
}

} // namespace

// With 7 levels the valid range is 0 to 6: a saved 9 becomes 6 and a saved -1 becomes 0. SummaryOf
// calls this as well as the restore, so one bad save can log the warning more than once.
int GameState::ClampGameLevel(int level) {
    const int levelCount =
        GameLevelManager::Instance != nullptr ? GameLevelManager::Instance->LevelCount() : 0;
    // An empty level list must not give an upper bound of -1, since std::clamp is undefined when
    // the upper bound lies below the lower one. kGameOverAtLevel stands in for it then.
    const int maxLevel = levelCount > 0 ? levelCount - 1 : kGameOverAtLevel;
    const int clamped = std::clamp(level, 0, maxLevel);
    if (clamped != level)
        platform::Log::Warning(
            Utils::Format("saved GameLevel {0} is not a city level: using {1}", level, clamped));
    return clamped;
}

GameState::Snapshot GameState::TakeSnapshot() const {
    Snapshot s;
    // Stamped with the constant, not with the version of the file the city came from, so a city is
    // always saved in the current format.
    s.Version = SaveGameVersion;
    s.GameLevel = CurrentGameLevel();
    With<GameTime>([&](GameTime& m) { s.GameTime = m.TakeSnapshot(); });
    With<CardManager>([&](CardManager& m) { s.CardManager = m.TakeSnapShot(); });
    With<UIShop>([&](UIShop& m) { s.Shop = m.TakeSnapshot(); });
    With<Currency>([&](Currency& m) { s.Currency = m.TakeSnapshot(); });
    With<GoalManager>([&](GoalManager& m) { s.GoalManager = m.TakeSnapshot(); });
    With<Resource>([&](Resource& m) { s.Resources = m.TakeSnapshot(); });
    With<Map>([&](Map& m) { s.Map = m.TakeSnapshot(); });
    With<ExpansionTiers>([&](ExpansionTiers& m) { s.ExpansionsLevel = m.ExpansionsLevel(); });
    With<SpawnerAutoDeliveries>(
        [&](SpawnerAutoDeliveries& m) { s.SpawnerAutoDeliveries = m.TakeSnapshot(); });
    With<SpawnerRewardDeliveries>(
        [&](SpawnerRewardDeliveries& m) { s.SpawnerRewardDeliveries = m.TakeSnapshot(); });
    With<SpawnerCitizenVehicles>(
        [&](SpawnerCitizenVehicles& m) { s.SpawnerCitizenVehicles = m.TakeSnapshot(); });
    if (DeliverySelector* selector = CurrentDeliverySelector())
        s.DeliverySelector = selector->TakeSnapshot();
    // The assignment is what makes the optional hold a value. Without test features, or without
    // the manager, it stays empty and a later restore passes null to DeliveryHistory.
    if (Game::EnableTestFeatures())
        With<DeliveryHistory>([&](DeliveryHistory& m) { s.DeliveryHistory = m.TakeSnapshot(); });
    With<HUDAssistant>([&](HUDAssistant& m) { s.AssistantHistory = m.TakeSnapshot(); });
    With<DialogWelcomeBack>([&](DialogWelcomeBack& m) { s.WelcomeBack = m.TakeSnapshot(); });
    return s;
}

// Both kinds of restore share the same start and end. The commute timer is switched off before the
// first manager changes, so it does not run while the map and its vehicles are being replaced.
void GameState::Restore(const Snapshot& data, bool resetGame) {
    platform::Log::Warning(Utils::ConsoleRichTextColor(
        Utils::Format("********** GAME SESSION START ({0}) **********", CurrentBundleVersion::version),
        platform::Color::Yellow()));
    With<CommuteManager>([](CommuteManager& m) { m.EnableCommuteTimer(false); });
    if (resetGame)
        RestoreNewCity(data);
    else
        RestoreSavedCity(data);
    FinishRestore(resetGame);
}

// Only the map is read from the record. The level is set to 0 and the other managers fall back to
// their own new-game state, so changing any other field of the built-in savegame has no effect on
// a new city.
void GameState::RestoreNewCity(const Snapshot& data) {
    With<Analytics>([](Analytics& m) { m.TutorialStart(); });
    // The level comes before the managers here and in RestoreSavedCity, so a manager that looks at
    // it during its own reset or restore sees the level of this session.
    SetGameLevel(0);
    With<GameTime>([](GameTime& m) { m.ResetForNewGame(); });
    With<CardManager>([](CardManager& m) { m.ResetForNewGame(); });
    With<UIShop>([](UIShop& m) { m.ResetForNewGame(); });
    With<Currency>([](Currency& m) { m.ResetForNewGame(); });
    With<Resource>([](Resource& m) { m.ResetForNewGame(); });
    With<DeliveryHistory>([](DeliveryHistory& m) { m.ResetForNewGame(); });
    With<Map>([&](Map& m) { m.Restore(&data.Map); });
    With<ExpansionTiers>([](ExpansionTiers& m) { m.ResetForNewGame(); });
    With<SpawnerAutoDeliveries>([](SpawnerAutoDeliveries& m) { m.ResetForNewGame(); });
    With<SpawnerRewardDeliveries>([](SpawnerRewardDeliveries& m) { m.ResetForNewGame(); });
    With<SpawnerCitizenVehicles>([](SpawnerCitizenVehicles& m) { m.ResetForNewGame(); });
    // Called even when a selector exists already. CurrentDeliverySelector would hand the new city
    // the one left in the database.
    With<DeliveryDatabase>([](DeliveryDatabase& m) { m.InitDeliverySelector(); });
    // Goals follow the map, the currency and the deliveries in both restores, so they start
    // against managers that already hold this session's state.
    With<GoalManager>([](GoalManager& m) { m.ResetForNewGame(); });
    With<DialogWelcomeBack>([](DialogWelcomeBack& m) { m.ResetForNewGame(); });
}

// Follows the order of RestoreNewCity, with the assistant's history added ahead of the map. A new
// manager with saved state needs a line in TakeSnapshot, here and in RestoreNewCity, or its state
// is lost or carried over.
void GameState::RestoreSavedCity(const Snapshot& data) {
    SetGameLevel(ClampGameLevel(data.GameLevel));
    With<GameTime>([&](GameTime& m) { m.Restore(&data.GameTime); });
    With<CardManager>([&](CardManager& m) { m.Restore(&data.CardManager); });
    With<UIShop>([&](UIShop& m) { m.Restore(&data.Shop); });
    With<Currency>([&](Currency& m) { m.Restore(&data.Currency); });
    With<Resource>([&](Resource& m) { m.Restore(&data.Resources); });
    With<DeliveryHistory>([&](DeliveryHistory& m) { m.Restore(OptionalRecord(data.DeliveryHistory)); });
    With<HUDAssistant>([&](HUDAssistant& m) { m.Restore(&data.AssistantHistory); });
    With<Map>([&](Map& m) { m.Restore(&data.Map); });
    With<ExpansionTiers>([&](ExpansionTiers& m) { m.RestoreExpansionsLevel(data.ExpansionsLevel); });
    With<SpawnerAutoDeliveries>([&](SpawnerAutoDeliveries& m) { m.Restore(&data.SpawnerAutoDeliveries); });
    With<SpawnerRewardDeliveries>(
        [&](SpawnerRewardDeliveries& m) { m.Restore(&data.SpawnerRewardDeliveries); });
    With<SpawnerCitizenVehicles>([&](SpawnerCitizenVehicles& m) { m.Restore(&data.SpawnerCitizenVehicles); });
    if (DeliverySelector* selector = CurrentDeliverySelector())
        selector->Restore(&data.DeliverySelector);
    With<GoalManager>([&](GoalManager& m) { m.Restore(&data.GoalManager); });
    With<DialogWelcomeBack>([&](DialogWelcomeBack& m) { m.Restore(OptionalRecord(data.WelcomeBack)); });
}

// These steps need the finished city: the commute vehicles can only start their paths once the map
// and its vehicles are restored. The time scale is set back to 1 because the session before may
// have left another value.
void GameState::FinishRestore(bool resetGame) {
    With<GameLevelManager>([](GameLevelManager& m) { m.UpdateLevel(); });
    With<Map>([](Map& m) { m.StartPathAllCommuteVehicles(); });
    With<CameraController>([&](CameraController& m) { m.Init(resetGame); });
    platform::Time::SetTimeScale(1.0f);
    // A city at level 5 goes on to the welcome-back check, while one at level 6 shows the
    // game-finished dialog. The title screen and the intro take the first branch whatever the
    // level of their backdrop city.
    if (m_isTitleScreen || m_isGameIntro || CurrentGameLevel() < GameOverAtLevel())
        With<DialogWelcomeBack>([](DialogWelcomeBack& m) { m.CheckUpdates(); });
    else
        With<DialogGameFinished>([](DialogGameFinished& m) { m.Show(); });
}

void GameState::FinishPendingBuildingWork() {
    // First: the building tool's reset ends road construction on the map, which would turn the road tool's
    // unconfirmed stroke into roads for good.
    With<RoadPlacement>([](RoadPlacement& m) { m.Reset(); });
    With<BuildingPlacement>([](BuildingPlacement& m) { m.Reset(); });
    // Drops and supercharges are completed only after both tools have let go, so they run on a map
    // without an edit or a road stroke in progress.
    With<Map>([](Map& m) { m.CompleteLiftDrops(); });
    With<Map>([](Map& m) { m.FinishSupercharges(); });
}

// The save is taken after this pass, so state it needs must survive here. Game and UIShop are
// reset now and read by TakeSnapshot afterwards: whatever their Reset clears is missing from the
// save.
void GameState::Unload1() {
    With<ParticlesManager>([](ParticlesManager& m) { m.Reset(); });
    With<Game>([](Game& m) { m.Reset(); });
    With<BuildingPlacement>([](BuildingPlacement& m) { m.Reset(); });
    With<HUDPlacementMode>([](HUDPlacementMode& m) { m.Reset(); });
    // Before the save: a delivery dealt halfway is credited, and a supercharge's result collected, so the
    // save holds them.
    With<DialogRevealCards>([](DialogRevealCards& m) { m.Reset(); });
    With<HUDSuperchargeResult>([](HUDSuperchargeResult& m) { m.Reset(); });
    With<UIController>([](UIController& m) { m.Reset(); });
    With<HUDPictureInPicture>([](HUDPictureInPicture& m) { m.Reset(); });
    With<HUDExpressDelivery>([](HUDExpressDelivery& m) { m.Close(true); });
    With<DialogDeliveryReport>([](DialogDeliveryReport& m) { m.Reset(); });
    With<UIShop>([](UIShop& m) { m.Reset(); });
    With<GameIntro>([](GameIntro& m) { m.Reset(); });
    With<GameLevelManager>([](GameLevelManager& m) { m.Reset(); });
    // What the clean-up above finished for the player (a drop landed, a delivery credited) was relayed to
    // the goals; the save that follows must hold the steps it finished.
    With<GoalManager>([](GoalManager& m) { m.SettleBeforeSave(); });
}

// Must not run before the last snapshot is taken, because it empties managers that TakeSnapshot
// reads, such as the map, the resources and the goals.
void GameState::Unload2() {
    ResourcesGainedPort::Get().Reset();
    // What is still pending in these three managers is dropped, so it cannot arrive in the city of
    // the next session.
    With<Currency>([](Currency& m) { m.DropPending(); });
    With<CardManager>([](CardManager& m) { m.DropPending(); });
    With<SpawnerRewardDeliveries>([](SpawnerRewardDeliveries& m) { m.DropPending(); });
    With<Scheduler>([](Scheduler& m) { m.Reset(); });
    With<GoalManager>([](GoalManager& m) { m.Reset(); });
    With<UIMessage>([](UIMessage& m) { m.Hide(); });
    With<DialogInactiveQuit>([](DialogInactiveQuit& m) { m.Close(); });
    With<HUDAssistant>([](HUDAssistant& m) { m.Reset(); });
    With<Map>([](Map& m) { m.Reset(); });
    With<Resource>([](Resource& m) { m.Reset(); });
    With<FadedBuildingManager>([](FadedBuildingManager& m) { m.Reset(); });
    With<OutlineCamera>([](OutlineCamera& m) { m.Reset(); });
    With<DisasterManager>([](DisasterManager& m) { m.Reset(); });
    With<CommuteManager>([](CommuteManager& m) { m.Reset(); });
    With<UIInGameManager>([](UIInGameManager& m) { m.DespawnAll(); });
}

// Looks for a kept record first and reads the file only when none matches, so asking again about
// an unchanged slot costs no second read.
std::optional<GameState::CityInfo> GameState::GetCityInfo(GameSlot slot) {
    const std::string path = GetGameFile(slot);
    if (path.empty())
        return std::nullopt;
    // Taken before the file is read. If the file changes in between, the kept record carries the
    // older stamp, no longer matches, and the next call reads the file again.
    const std::optional<platform::Files::FileStamp> stamp = platform::Files::Stamp(path);
    // Also before the file is there: a new city's first write may still be on its way.
    if (const std::shared_ptr<const Snapshot> kept = Game::State.KeptRecordOf(path, stamp))
        return SummaryOf(*kept);
    if (!stamp)
        return std::nullopt;
    std::optional<Snapshot> record = LoadUserGame(path);
    if (!record)
        return std::nullopt;
    // The summary is made first, because the record is moved away on the next line.
    CityInfo info = SummaryOf(*record);
    Game::State.KeepRecord(path, *stamp, std::move(*record));
    return info;
}

// A record without a building or vehicle list counts 0 of them.
GameState::CityInfo GameState::SummaryOf(const Snapshot& record) {
    CityInfo info;
    if (const auto& buildings = record.Map.Buildings) {
        info.numBuildings =
            static_cast<int>(std::count_if(buildings->begin(), buildings->end(), [](const auto& b) {
                // Quietly: a damaged name is reported once, when the city itself loads.
                const auto type = platform::EnumParse<EntityType>(b.EntityType);
                // A name that does not parse is left out of the count. A card building, a building
                // of another type and a damaged name together give 1.
                return type && Entity::IsCardBuilding(*type);
            }));
    }
    if (const auto& vehicles = record.Map.Vehicles) {
        // Citizens are counted by their vehicles: each vehicle with the commute drive type is one,
        // and deliveries are not included.
        info.numCitizens =
            static_cast<int>(std::count_if(vehicles->begin(), vehicles->end(), [](const auto& v) {
                return Vehicle::GetDriveType(v.DriveType) == Vehicle::DriveType::Commute;
            }));
    }
    // Clamped as in the restore, so the title screen shows the level the city will really start
    // with.
    info.level = ClampGameLevel(record.GameLevel);
    info.cityAgeAtSaveTime = record.GameTime.CityLifeTime;
    // An unreadable time gives a default DateTime, so the slot still gets a summary.
    info.saveTimeUTC =
        platform::DateTime::FromBinary(record.GameTime.SaveTimeUTC).value_or(platform::DateTime());
    info.saveTimeLocal = record.GameTime.SaveTimeLocal;
    return info;
}
