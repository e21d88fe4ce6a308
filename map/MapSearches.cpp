/*
 * Answers questions about the map's buildings, roads and vehicles, sends orders to groups of
 * vehicles and tests whether a footprint can stand on a tile. The searches walk lists and per-tile
 * cells kept by the map and skip handles that have become null. Assigning and despawning run over
 * copies, because the orders may change the lists being walked. The footprint test also drives the
 * scan for vacant positions and, when asked to paint, leaves its per-tile results in the map and
 * colours the placement grid from them.
 */
#include "buildings/Building.h"
#include "buildings/BuildingGrid.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares by object identity. It keeps the overlap lists free of duplicates: a building covering
// four tiles of a footprint is met four times but listed once.
template <typename T>
bool ContainsRef(const std::vector<platform::Ref<T>>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Goes to the vehicle's components as a message without payload, so whichever component handles
// assignment picks the buildings itself.
void SendAssignBuildings(Vehicle& vehicle) {
    vehicle.ComponentAction(
        [](VehicleComponent& component) { component.Message(VehicleMessage::AssignBuildings, {}); });
}

} // namespace

// Building searches.

Building* Map::FindCommuteBuildingWithFreeCarPark(WRPType wrpType) const {
    // The random start spreads the picks over the list, and the wrap still visits each entry once:
    // with 5 buildings and start 3 the order is 3, 4, 0, 1, 2. Null therefore means that no
    // building of this type has a free bay.
    const BuildingList& list = GetBuildings(wrpType);
    const int count = static_cast<int>(list.size());
    // An empty list must leave here, since the index below is taken modulo the count.
    if (count == 0) {
        return nullptr;
    }
    const int start = platform::Random::Range(0, count);
    for (int k = 0; k < count; ++k) {
        Building* building = list[static_cast<size_t>((start + k) % count)].Get();
        if (building != nullptr && building->m_carParks.HasFreeBay()) {
            return building;
        }
    }
    return nullptr;
}

// Only work buildings are searched; one without building data has no resource to compare and is
// left out.
std::vector<Building*> Map::FindResourceBuildings(ResourceType resource) const {
    std::vector<Building*> result;
    for (const platform::Ref<Building>& ref : GetBuildings(WRPType::Work)) {
        Building* building = ref.Get();
        if (building != nullptr && building->m_buildingData != nullptr &&
            building->m_buildingData->m_resourceType == resource) {
            result.push_back(building);
        }
    }
    return result;
}

Building* Map::GetFirstUnoccupiedCommuteBuilding() const {
    for (const platform::Ref<Building>& building : m_commuteBuildings) {
        if (building != nullptr && building->IsUnoccupied()) {
            return building.Get();
        }
    }
    return nullptr;
}

// Counts bays whether free or taken, so the result is capacity and not remaining room. Restoring a
// save relies on this to limit how many citizens it lets in.
int Map::GetTotalDriveways(WRPType wrpType) const {
    int total = 0;
    for (const platform::Ref<Building>& building : GetBuildings(wrpType)) {
        if (building != nullptr) {
            total += building->m_carParks.NumBays();
        }
    }
    return total;
}

// Each role must hold the whole population by itself; bays are not summed across roles. With 12
// citizens, a role with 11 bays makes this false however many the others have.
bool Map::HasEnoughDrivewaysForPopulation() const {
    const int population = GetCityPopulation();
    return std::all_of(WRP::Types.begin(), WRP::Types.end(),
                       [&](WRPType role) { return GetTotalDriveways(role) >= population; });
}

// The two flags differ in strength. The city connection is a hard filter, while freedom from
// vehicles is only a wish: an occupied road is still returned when no empty one qualifies. Null
// means that no road passed the filter.
Road* Map::GetRandomRoadPiece(RoadPick pick) const {
    const bool mustBeConnectedToCity = HasFlag(pick, RoadPick::MustBeConnectedToCity);
    const bool preferVehicleFree = HasFlag(pick, RoadPick::PreferVehicleFree);
    const int count = static_cast<int>(m_roadsInPlayGrid.size());
    if (count == 0) {
        return nullptr;
    }
    const int start = platform::Random::Range(0, count);
    Road* fallback = nullptr;
    for (int k = 0; k < count; ++k) {
        Road* road = m_roadsInPlayGrid[static_cast<size_t>((start + k) % count)].Get();
        if (road == nullptr || (mustBeConnectedToCity && !road->IsCityRoad)) {
            continue;
        }
        if (!preferVehicleFree || GetVehicles(road->TilePos()).empty()) {
            return road;
        }
        // Keeps the first occupied candidate after the random start, so the fallback is as random
        // as the main pick.
        if (fallback == nullptr) {
            fallback = road;
        }
    }
    return fallback;
}

// Vehicle queries and commands.

const VehicleList& Map::GetVehiclesInRange(Vector2i tilePos, int range) const {
    vehicles.clear();
    for (int y = tilePos.y - range; y <= tilePos.y + range; ++y) {
        for (int x = tilePos.x - range; x <= tilePos.x + range; ++x) {
            // Must come before the index is computed, because a tile beyond the border has no cell
            // of its own.
            if (!IsInFullGrid(x, y)) {
                continue;
            }
            const VehicleList& cell = m_vehiclesByTile[static_cast<size_t>(TileIndex({x, y}))];
            vehicles.insert(vehicles.end(), cell.begin(), cell.end());
        }
    }
    return vehicles;
}

// Every vehicle is cloned from the one vehicle template, so any of them carries the template's range; with
// no vehicle there is nothing to boost.
void Map::BoostVehiclesInUpgradeRange(Vector2i tilePos) {
    if (m_allVehicles.empty() || m_allVehicles.front() == nullptr) {
        return;
    }
    const int range = m_allVehicles.front()->m_buildingUpgradeBoostRange;
    for (const platform::Ref<Vehicle>& vehicle : GetVehiclesInRange(tilePos, range)) {
        if (vehicle != nullptr) {
            vehicle->BuildingUpgraded();
        }
    }
}

int Map::GetVehicleCount(Vehicle::DriveType driveType) const {
    return static_cast<int>(
        std::count_if(m_allVehicles.begin(), m_allVehicles.end(), [&](const auto& vehicle) {
            return vehicle != nullptr && vehicle->m_driveType == driveType;
        }));
}

int Map::GetVehicleCount(EntityType entityType, Vehicle::DriveType driveType) const {
    const VehicleList& list = GetVehicles(entityType);
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& vehicle) {
        return vehicle != nullptr && vehicle->m_driveType == driveType;
    }));
}

// Adds the cars still waiting to enter, which the driveway check above leaves out.
int Map::GetCityAndQueuePopulation() const {
    return GetCityPopulation() + MapServices::NumQueuedCars();
}

std::vector<Vehicle*> Map::GetAllCommuteVehicles() const {
    std::vector<Vehicle*> result;
    for (const platform::Ref<Vehicle>& vehicle : m_allVehicles) {
        if (vehicle != nullptr && vehicle->m_driveType == Vehicle::DriveType::Commute) {
            result.push_back(vehicle.Get());
        }
    }
    return result;
}

// Follows the order of the vehicle list, so repeated calls give the same vehicle until that list
// or a drive type changes.
Vehicle* Map::GetFirstCommuteVehicle() const {
    for (const platform::Ref<Vehicle>& vehicle : m_allVehicles) {
        if (vehicle != nullptr && vehicle->m_driveType == Vehicle::DriveType::Commute) {
            return vehicle.Get();
        }
    }
    return nullptr;
}

// Looks at the front entry alone, whatever its drive type; null covers both an empty list and a
// front handle whose vehicle is gone.
Vehicle* Map::GetFirstVehicleOfType(EntityType entityType) const {
    const VehicleList& list = GetVehicles(entityType);
    return list.empty() ? nullptr : list.front().Get();
}

// Wider than the commute searches: a citizen waiting in the queue or on the way out of the city
// still counts as present.
bool Map::IsCitizenOnMap(EntityType entityType) const {
    const VehicleList& list = GetVehicles(entityType);
    return std::any_of(list.begin(), list.end(), [](const platform::Ref<Vehicle>& vehicle) {
        if (vehicle == nullptr) {
            return false;
        }
        const Vehicle::DriveType drive = vehicle->m_driveType;
        return drive == Vehicle::DriveType::Commute || drive == Vehicle::DriveType::QueueCommute ||
               drive == Vehicle::DriveType::LeaveCity;
    });
}

// The mean over commuting vehicles only; queued and leaving ones have no influence. Levels 2 and 4
// give 3, and a city without commuters gives 0 instead of dividing by zero.
float Map::CalculateOverallVehicleHappiness() const {
    float total = 0.0f;
    int count = 0;
    for (const platform::Ref<Vehicle>& vehicle : m_allVehicles) {
        if (vehicle != nullptr && vehicle->m_driveType == Vehicle::DriveType::Commute) {
            total += vehicle->HappinessLevel;
            ++count;
        }
    }
    return count == 0 ? 0.0f : total / static_cast<float>(count);
}

void Map::StartPathAllCommuteVehicles() {
    // Read once, so that all vehicles of this round set off for the same target.
    const WRPType target = MapServices::GlobalCommuteTarget();
    for (Vehicle* vehicle : GetAllCommuteVehicles()) {
        vehicle->StartPath(target);
    }
}

// The order decides who chooses first: the vehicle in the citizen-leaving panel, then the others
// from least to most happy. Levels 5, 2, 3 are served as 2, 3, 5.
void Map::AssignVehiclesToBuildings(bool restored) {
    Vehicle* leaving = MapServices::CitizenLeavingVehicle();
    if (leaving != nullptr) {
        SendAssignBuildings(*leaving);
    }
    // Sorting a copy leaves the map's own order alone. The stable sort keeps that order among
    // equally happy vehicles, and null handles count as 0 so that the comparison stays consistent.
    VehicleList ordered = m_allVehicles;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        const float happinessA = a != nullptr ? a->HappinessLevel : 0.0f;
        const float happinessB = b != nullptr ? b->HappinessLevel : 0.0f;
        return happinessA < happinessB;
    });
    for (const platform::Ref<Vehicle>& vehicle : ordered) {
        // The leaving vehicle has already had its message and must not get a second one.
        if (vehicle != nullptr && vehicle.Get() != leaving) {
            SendAssignBuildings(*vehicle);
        }
    }
    // A restore skips the advisor's check for unoccupied buildings.
    if (!restored) {
        MapServices::CheckForUnoccupiedBuilding();
    }
}

void Map::DespawnAllVehiclesOfType(EntityType entityType) {
    // A copy, because despawning can take vehicles out of the list being walked.
    const VehicleList copy = GetVehicles(entityType);
    for (const platform::Ref<Vehicle>& vehicle : copy) {
        if (vehicle != nullptr) {
            vehicle->Despawn();
        }
    }
}

void Map::DespawnAllVehicles() {
    for (EntityType type : Entity::VehicleTypes) {
        DespawnAllVehiclesOfType(type);
    }
}

// Footprint placement.

bool Map::IsVacantForBuilding(FootprintBounds bounds, Vector2i tilePos, Vector2i tileSize,
                              const Building* checkBuilding, BuildingList* overlapBuildings,
                              RoadList* overlapRoads, FootprintOverlay overlay) {
    // A tile is blocked by a starting road, by lying outside the chosen grid or by a building
    // other than checkBuilding, which lets a building overlap its own old place. Ordinary roads
    // never block; they are only reported, and only if the caller passes a list for them. Output
    // lists are emptied first, so they hold this call's overlaps alone.
    const bool playGridOnly = bounds == FootprintBounds::PlayGrid;
    const bool setBuildingGrid = overlay == FootprintOverlay::Paint;
    if (overlapBuildings != nullptr) {
        overlapBuildings->clear();
    }
    if (overlapRoads != nullptr) {
        overlapRoads->clear();
    }
    if (setBuildingGrid) {
        m_tileAvailibility.clear();
    }
    bool all = true;
    for (int j = 0; j < tileSize.y; ++j) {
        for (int i = 0; i < tileSize.x; ++i) {
            const Vector2i tile = tilePos + Vector2i{i, j};
            bool available = true;
            Building* building = GetBuilding(tile);
            // This test comes first, so a building on such a tile is not added to the overlap
            // list.
            if (IsStartingRoad(tile) || (playGridOnly ? !IsInPlayGrid(tile) : !IsInFullGrid(tile))) {
                available = false;
            } else if (building != nullptr && building != checkBuilding) {
                available = false;
                if (overlapBuildings != nullptr && !ContainsRef(*overlapBuildings, building)) {
                    overlapBuildings->emplace_back(building);
                }
            } else if (overlapRoads != nullptr) {
                Road* road = GetRoad(tile);
                if (road != nullptr && !ContainsRef(*overlapRoads, road)) {
                    overlapRoads->emplace_back(road);
                }
            }
            if (setBuildingGrid) {
                m_tileAvailibility.push_back({i, j, available});
            }
            // No early exit: the overlap lists and the overlay need all tiles, even after one has
            // failed.
            all = all && available;
        }
    }
    // Painting waits for the loop to end because the colour of a free tile depends on whether the
    // whole footprint fits.
    if (setBuildingGrid && checkBuilding != nullptr) {
        for (const TileAvailability& tile : m_tileAvailibility) {
            SetBuildingGrid(checkBuilding, tile.X, tile.Y, tile.Available, all);
        }
        BuildingGrid::Apply(false);
    }
    return all;
}

// Appends without clearing the list. The bounds keep the whole footprint inside: with a left edge
// of 10, a width of 8 and a footprint 3 wide, x runs from 10 to 15. A footprint larger than the
// grid yields nothing. Positions over ordinary roads count as vacant.
void Map::FindAllVacantTilePositionsInPlayGrid(const Building* building, std::vector<Vector2i>& tilePosList,
                                               Vector2i tileSize) {
    const Vector2i low = m_playGridBottomLeftTile;
    for (int y = low.y; y <= low.y + m_playGridSize.y - tileSize.y; ++y) {
        for (int x = low.x; x <= low.x + m_playGridSize.x - tileSize.x; ++x) {
            if (IsVacantForBuilding(FootprintBounds::PlayGrid, {x, y}, tileSize, building, nullptr, nullptr,
                                    FootprintOverlay::Leave)) {
                tilePosList.emplace_back(x, y);
            }
        }
    }
}

void Map::SetBuildingGrid(const Building* building, int x, int y, bool tileAvailable,
                          bool allTilesAvailable) {
    const float yaw = building->GetTransform()->EulerAngles().y;
    // Rounding to the nearest quarter absorbs small errors in the angle: 89.6 degrees still gives
    // one turn.
    const int quarterTurns = Utils::Mod(static_cast<int32_t>(std::nearbyint(yaw / 90.0f)), 4);
    const BuildingData* data = building->m_buildingData;
    const int sx = data != nullptr ? data->m_tileSizeX : 0;
    const int sy = data != nullptr ? data->m_tileSizeY : 0;
    // Turns a cell of the rotated footprint back into the building's unrotated grid. For a 3 by 2
    // building turned once, the footprint is 2 by 3: cell (0, 0) maps to (2, 0) and cell (1, 2) to
    // (0, 1).
    Vector2i cell{x, y};
    switch (quarterTurns) {
    case 1:
        cell = {sx - 1 - y, x};
        break;
    case 2:
        cell = {sx - 1 - x, sy - 1 - y};
        break;
    case 3:
        cell = {y, sy - 1 - x};
        break;
    default:
        break;
    }
    // Red marks a blocked tile, orange a free tile of a footprint blocked elsewhere, and green
    // appears only when every tile is free.
    platform::Color color = platform::Color::Red();
    if (tileAvailable) {
        color = allTilesAvailable ? platform::Color::Green() : ColorOrange;
    }
    BuildingGrid::SetColor(cell.x, cell.y, color);
}
