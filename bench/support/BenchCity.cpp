#include "bench/support/BenchCity.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "core/WRPType.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "game/GameState.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalAdvisorPort.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bench {
namespace {

// A turn of the camera: a step of yaw a frame, starting over after a while.
constexpr int kTurnFrames = 240;
constexpr float kTurnStep = 0.05f;

constexpr int kBuildingTarget = 360;
constexpr int kBuildingsCityRoads = 2500;
// More than the game grid holds: the roads-and-props city is paved to the edge.
constexpr int kFullGridRoads = 4000;
constexpr int kFullGridProps = 3000;
// Buildings stand in bands three tiles deep with a row of road between bands.
constexpr int kBandDepth = 3;

struct Planned {
    EntityType Type;
    int Level;
    Vector2i Size;
};

// Every card type at every level once, then the one-tile houses and decorations a grown city is full of.
std::vector<Planned> PlanBuildings() {
    std::vector<Planned> all;
    std::vector<Planned> small;
    const BuildingDatabase* database = BuildingDatabase::Instance;
    if (database == nullptr) {
        return all;
    }
    for (const EntityType type : Entity::CardBuildingTypes) {
        const BuildingData* data = database->GetBuildingData(type);
        if (data == nullptr) {
            continue;
        }
        const Vector2i size{data->m_tileSizeX, data->m_tileSizeY};
        for (const auto& [level, record] : data->BuildingLevels()) {
            all.push_back({type, level, size});
            if (size == Vector2i::one) {
                small.push_back({type, level, size});
            }
        }
    }
    for (size_t i = 0; all.size() < kBuildingTarget && !small.empty(); ++i) {
        all.push_back(small[i % small.size()]);
    }
    return all;
}

} // namespace

namespace {

std::filesystem::path DataDir() {
    const char* keep = std::getenv("BENCH_CITY_DIR");
    return keep != nullptr ? std::filesystem::path(keep) : BenchGame::TempDataDir("bench_city_");
}

} // namespace

BenchCity::BenchCity(CityKind kind)
    : m_kind(kind), m_game(DataDir(), std::getenv("BENCH_CITY_DIR") != nullptr) {
    m_ready = m_game.EnterCity() && Map::Instance != nullptr;
    if (!m_ready) {
        return;
    }
    // Nobody touches the screen in a benchmark: without this the inactivity countdown would take a long
    // run back to the title city after a minute of game time.
    Game::Instance->m_inactiveExitTime = 1.0e9f;
    BuyEveryZone();
    if (kind != CityKind::RoadsAndProps) {
        FillWithBuildings();
        FillWithRoads(kBuildingsCityRoads - static_cast<int>(Map::Instance->AllRoads().size()), 0);
    } else {
        FillWithRoads(kFullGridRoads, kFullGridProps);
    }
    // Let the city settle (road refreshes, fades, the first saves), then keep it in its slot file.
    Engine().RunFrames(300);
    if (kind == CityKind::Living) {
        Populate();
        // The citizens leave the gate for their first targets and the standing trucks park.
        Engine().RunFrames(300);
    }
    // The first tutorial car leaves the camera following it; a steady frame is one with a still camera.
    if (CameraController* camera = CameraController::Instance) {
        camera->ClearTrackingTarget();
    }
    Game::State.ProcessSave(true);
}

BenchCity::~BenchCity() {
    Game::State.FinishWrites();
}

bool BenchCity::Check(benchmark::State& state) {
    if (!m_ready) {
        state.SkipWithError("the city did not come up");
    }
    return m_ready;
}

CityCounts BenchCity::Count() {
    CityCounts counts;
    if (const Map* map = Map::Instance) {
        const Map::Snapshot snapshot = map->TakeSnapshot();
        if (snapshot.Buildings) {
            for (const auto& building : *snapshot.Buildings) {
                counts.Buildings +=
                    Entity::IsCardBuilding(Entity::GetEntityType(building.EntityType)) ? 1 : 0;
            }
        }
        counts.Roads = snapshot.Roads ? static_cast<int>(snapshot.Roads->size()) : 0;
        counts.Props = snapshot.Gizmos ? static_cast<int>(snapshot.Gizmos->size()) : 0;
        counts.Vehicles = map->GetVehicleCount();
        counts.Commuters = map->GetCityPopulation();
        counts.Trucks = map->GetAutoDeliveryVehicleCount() + map->GetRewardDeliveryVehicleCount();
    }
    counts.Renderers = static_cast<int>(platform::RenderSystem::Get().RendererCount());
    if (const auto* backend = platform::RenderSystem::Get().NullBackend()) {
        counts.Draws = backend->DrawCount();
    }
    return counts;
}

void BenchCity::RunTurningFrames(benchmark::State& state) {
    CameraController* controller = CameraController::Instance;
    if (controller == nullptr) {
        state.SkipWithError("the city has no camera controller");
        return;
    }
    const float start = controller->Yaw();
    int frame = 0;
    for (auto _ : state) {
        controller->SetYaw(start + static_cast<float>(frame++ % kTurnFrames) * kTurnStep);
        Engine().RunFrame();
    }
    ReportCounts(state);
}

bool BenchCity::ReportCounts(benchmark::State& state) {
    const CityCounts counts = Count();
    state.counters["buildings"] = counts.Buildings;
    state.counters["roads"] = counts.Roads;
    state.counters["props"] = counts.Props;
    state.counters["renderers"] = counts.Renderers;
    state.counters["draws"] = counts.Draws;
    state.counters["vehicles"] = counts.Vehicles;
    state.counters["commuters"] = counts.Commuters;
    state.counters["trucks"] = counts.Trucks;
    const CityCounts& floor = m_kind == CityKind::Buildings ? kBuildingsCityFloor
                              : m_kind == CityKind::Living  ? kLivingCityFloor
                                                            : kRoadsAndPropsCityFloor;
    if (counts.Buildings < floor.Buildings || counts.Roads < floor.Roads || counts.Props < floor.Props ||
        counts.Vehicles < floor.Vehicles || counts.Commuters < floor.Commuters ||
        counts.Trucks < floor.Trucks) {
        state.SkipWithError(("the city is smaller than stated: " + std::to_string(counts.Buildings) +
                             " buildings, " + std::to_string(counts.Roads) + " roads, " +
                             std::to_string(counts.Props) + " props, " + std::to_string(counts.Vehicles) +
                             " vehicles, " + std::to_string(counts.Commuters) + " commuters, " +
                             std::to_string(counts.Trucks) + " trucks")
                                .c_str());
        return false;
    }
    return true;
}

bool BenchCity::LeaveToTitle() {
    Game::Instance->StartTitleScreen(false);
    return RunUntil([] { return BenchGame::Settled() && Game::State.IsTitleScreen(); }, 60);
}

bool BenchCity::EnterAgain() {
    Game::Instance->StartGame(GameSlot::User1, false, false);
    return RunUntil([] { return BenchGame::Settled() && Game::State.SaveSlot() == GameSlot::User1; }, 60);
}

// As buying each zone does, without its price: the zone's buildings go and its unlocks are revealed.
void BenchCity::BuyEveryZone() {
    std::set<int> zones;
    for (const Building* zone : ExpansionZones::AllZoneBuildings()) {
        zones.insert(zone->m_extraData);
    }
    for (const int zone : zones) {
        ExpansionZones::DespawnZone(zone);
    }
    if (ExpansionTiers* tiers = ExpansionTiers::Instance) {
        tiers->RestoreExpansionsLevel(static_cast<int>(zones.size()));
    }
}

// Left to right along bands of the play grid; a footprint that meets a starting road moves on a tile.
void BenchCity::FillWithBuildings() {
    Map* map = Map::Instance;
    const std::vector<Planned> plan = PlanBuildings();
    const Vector2i origin = map->PlayGridBottomLeftTile();
    const Vector2i size = map->m_playGridSize;
    Map::Snapshot snapshot;
    snapshot.Buildings.emplace();
    int64_t spawnId = map->GetNextSpawnId() + 1000;
    int band = 0;
    int x = 0;
    for (size_t next = 0; next < plan.size();) {
        const Planned& building = plan[next];
        const int y = 1 + band * (kBandDepth + 1);
        if (y + kBandDepth > size.y) {
            break;
        }
        if (x + building.Size.x > size.x) {
            ++band;
            x = 0;
            continue;
        }
        const Vector2i tile = origin + Vector2i{x, y};
        if (!map->IsVacantForBuilding(FootprintBounds::PlayGrid, tile, building.Size, nullptr, nullptr,
                                      nullptr, FootprintOverlay::Leave)) {
            ++x;
            continue;
        }
        snapshot.Buildings->push_back(
            {spawnId++, platform::EnumToString(building.Type), 0, building.Level, -1, tile, 0, 0.0f, 0.0f});
        x += building.Size.x;
        ++next;
    }
    map->Restore(&snapshot);
}

void BenchCity::FillWithRoads(int roadTarget, int propTarget) {
    Map* map = Map::Instance;
    Map::Snapshot snapshot;
    snapshot.Roads.emplace();
    snapshot.Gizmos.emplace();
    int64_t spawnId = map->GetNextSpawnId() + 1000;
    int roads = 0;
    int props = 0;
    for (int y = 0; y < map->m_fullGridSize.y && roads < roadTarget; ++y) {
        for (int x = 0; x < map->m_fullGridSize.x && roads < roadTarget; ++x) {
            const Vector2i tile{x, y};
            if (!map->IsInGameGrid(tile) || !map->IsVacant(tile)) {
                continue;
            }
            snapshot.Roads->push_back({spawnId++, tile});
            ++roads;
            if (map->IsInPlayGrid(tile) && props < propTarget) {
                const auto type = static_cast<EntityType>(static_cast<int>(EntityType::Gizmo1) + props % 6);
                snapshot.Gizmos->push_back({spawnId++, platform::EnumToString(type), tile, 0});
                ++props;
            }
        }
    }
    map->Restore(&snapshot);
}

// Past the tutorial, so the gate, the commute clock and the automatic trucks run as in normal play; then a
// citizen for every home, each let in at the gate as accepting it does, the city at the level its
// population reaches (without the level-up dialogs), a reward truck in every slot with the first called to
// its bay, and an automatic truck parked in each bay.
void BenchCity::Populate() {
    if (GoalManager* goals = GoalManager::Instance) {
        GoalManager::Snapshot pastTutorial;
        pastTutorial.Selector.m_currentLevel = 1;
        GoalManager::Snapshot::SlotData slot;
        slot.StartTimes = {1e12, 1e12}; // taken as starts just now
        pastTutorial.Slots.emplace(3, slot);
        goals->Reset();
        goals->Restore(&pastTutorial);
        goals->RequestUIReset();
        GoalAdvisorPort::Get().ClearAll();
    }
    Map* map = Map::Instance;
    SpawnerCitizenVehicles* gate = SpawnerCitizenVehicles::Instance;
    if (gate != nullptr && CommuteManager::Instance != nullptr) {
        int homes = map->GetTotalDriveways(WRPType::Rest);
        for (const WRPType role : WRP::Types) {
            homes = std::min(homes, map->GetTotalDriveways(role));
        }
        const auto& types = Entity::CarTypes;
        for (size_t i = 0; map->GetCityPopulation() < homes; ++i) {
            if (!gate->IsQueueFull() && gate->Spawn(types[i % types.size()], true) < 0) {
                break;
            }
            Vehicle* car = gate->FrontOfQueue();
            if (car == nullptr) {
                break;
            }
            car->SendMessage(VehicleMessage::EnterCity);
            CommuteManager::Instance->VehicleEnteredCity();
        }
    }
    if (GameLevelManager::Instance != nullptr && Game::Instance != nullptr) {
        Game::Instance->SetGameLvl(GameLevelManager::Instance->GetTargetLevel());
    }
    if (SpawnerRewardDeliveries* rewards = SpawnerRewardDeliveries::Instance) {
        for (int slot = 0; slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
            rewards->AssignToFreeSlot(EntityTables::kRewardTrucks[static_cast<size_t>(slot)]);
        }
        rewards->TriggerArrival(0, false);
    }
    if (SpawnerAutoDeliveries* autos = SpawnerAutoDeliveries::Instance) {
        autos->SpawningEnabled = true;
        for (int bay = 0; bay < SpawnerAutoDeliveries::kNumBays; ++bay) {
            autos->Spawn(bay, true);
        }
    }
}

void BenchCity::UnloadCity() {
    Game::Instance->SetIsLoading(true);
    GameState::Unload1();
    Game::State.SaveBeforeUnload();
    GameState::Unload2();
    Engine().RunFrame();
}

void BenchCity::RestoreCity() {
    Game::State = GameState::City(GameSlot::User1, false);
    Game::State.Load();
    Game::Instance->SetIsLoading(false);
}

} // namespace bench
