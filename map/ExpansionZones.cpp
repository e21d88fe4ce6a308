/*
 * Lays out the expansion zones, finds their buildings, and highlights and removes them. A zone is
 * no object of its own: it is the set of standing expansion buildings whose m_extraData holds the
 * same number, and GetZoneBuildings gathers that set afresh for the size, outline, adjacency and
 * despawn work. LoadExpansionZone creates the buildings from the map's layout groups, while
 * SetupExpansionUnlock goes back to the layout to give an existing building its unlock. Without
 * Map::Instance no zone is found.
 */
#include "map/ExpansionZones.h"

#include "buildings/Building.h"
#include "map/ExpansionUnlock.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "progression/CardManager.h"
#include "render/OutlineCamera.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// The zone outline: 1 marks the zone, -1 none.
constexpr int kZoneOutline = 1;
constexpr int kNoOutline = -1;

platform::Transform* OtherBuildingsRoot() {
    return Map::Instance != nullptr ? Map::Instance->m_otherBuildingsRoot.Get() : nullptr;
}

// The whole name must be a number: "12" gives 12, while "12a", " 12", an empty name or a value too
// large for int give nothing.
std::optional<int> ParseZoneNumber(const std::string& name) {
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, error] = std::from_chars(name.data(), end, number);
    if (error != std::errc() || ptr != end || name.empty()) {
        return std::nullopt;
    }
    return number;
}

// The angle is rounded to the nearest quarter, so 89.9 degrees counts as one turn; 270 gives 3 and
// 360 wraps to 0.
int QuarterTurns(const platform::Transform& transform) {
    return static_cast<int>(std::lround(transform.EulerAngles().y / 90.0f)) % 4;
}

// Every layout building under the zone layout, in scene order, with the zone number of its group.
template <typename Visit>
void ForEachLayoutBuilding(bool reportBadGroups, Visit visit) {
    platform::GameObject* layout = Map::Instance != nullptr ? Map::Instance->m_expansionZones.Get() : nullptr;
    if (layout == nullptr) {
        return;
    }
    const platform::Transform* root = layout->GetTransform();
    for (size_t g = 0; g < root->ChildCount(); ++g) {
        const platform::Transform* group = root->GetChild(g);
        const std::optional<int> zone = ParseZoneNumber(group->GetGameObject()->GetName());
        if (!zone) {
            // Only loading reports a misnamed group; the lookup by position would repeat the same
            // error for each building.
            if (reportBadGroups) {
                platform::Log::Error("expansion zone group is not named by its zone number: " +
                                     group->GetGameObject()->GetName());
            }
            continue;
        }
        for (size_t i = 0; i < group->ChildCount(); ++i) {
            if (Building* building = group->GetChild(i)->GetGameObject()->GetComponent<Building>()) {
                visit(*building, *zone);
            }
        }
    }
}

void CopyUnlock(const ExpansionUnlock& layoutUnlock, Building& building) {
    const platform::Transform* source = layoutUnlock.GetTransform();
    platform::GameObject* copy = platform::Instantiate(layoutUnlock.GetGameObject(), building.GetTransform());
    platform::Transform* placed = copy->GetTransform();
    // The local pose is copied, so the unlock sits on the new building as it did on the layout
    // one.
    placed->SetLocalPositionAndRotation(source->LocalPosition(), source->LocalRotation());
    placed->SetLocalScale(source->LocalScale());
    if (auto* unlock = copy->GetComponent<ExpansionUnlock>()) {
        // Comes after the pose is set: Init moves the icon to another parent at its current world
        // position, so placing the unlock later would leave the icon behind.
        unlock->Init();
    }
}

// Landed at the footprint nearest to the layout building. The turn comes first so the tile size is the
// turned one, as it is when the saved building is restored.
void LayOut(const Building& layoutBuilding, int zone) {
    Building* building = Building::Spawn(layoutBuilding.m_entityType, 0, 1, false);
    if (building == nullptr) {
        return;
    }
    const platform::Transform* source = layoutBuilding.GetTransform();
    building->Rotate90(QuarterTurns(*source));
    const Map& map = *Map::Instance;
    const Vector2i tileSize = building->TileSize();
    building->Move(map.ClampTilePos(map.WorldPosToTilePosUnclamped(source->Position(), tileSize), tileSize));
    building->CheckLandable();
    building->SetLanded(Landing::Landed, Motion::Instant);
    // This number is what binds the building to its zone; GetZoneBuildings compares it.
    building->m_extraData = zone;
    // Left until the building is in place, since CopyUnlock fixes the icon's world position.
    if (const ExpansionUnlock* unlock = ExpansionZones::FindExpansionUnlock(layoutBuilding)) {
        CopyUnlock(*unlock, *building);
    }
}

} // namespace

void ExpansionZones::LoadExpansionZone() {
    if (Map::Instance == nullptr) {
        return;
    }
    ForEachLayoutBuilding(true,
                          [](const Building& layoutBuilding, int zone) { LayOut(layoutBuilding, zone); });
}

// Does nothing for a building that already has an unlock, so repeated calls add no second copy.
void ExpansionZones::SetupExpansionUnlock(Building& building) {
    if (FindExpansionUnlock(building) != nullptr) {
        return;
    }
    const Building* layoutBuilding = GetPrefabExpansionZone(building);
    if (layoutBuilding == nullptr) {
        return;
    }
    if (const ExpansionUnlock* unlock = FindExpansionUnlock(*layoutBuilding)) {
        CopyUnlock(*unlock, building);
    }
}

// A standing building is matched to its layout building by position alone, so one that is not
// where the layout has it finds no match. The first match is kept.
Building* ExpansionZones::GetPrefabExpansionZone(const Building& building) {
    Building* found = nullptr;
    const platform::Vector3 position = building.GetTransform()->Position();
    ForEachLayoutBuilding(false, [&](const Building& layoutBuilding, int) {
        if (found == nullptr && layoutBuilding.GetTransform()->Position() == position) {
            found = const_cast<Building*>(&layoutBuilding);
        }
    });
    return found;
}

std::vector<Building*> ExpansionZones::AllZoneBuildings() {
    std::vector<Building*> result;
    const platform::Transform* root = OtherBuildingsRoot();
    if (root == nullptr) {
        return result;
    }
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        platform::GameObject* child = root->GetChild(i)->GetGameObject();
        // Skips inactive and dying buildings, so that they no longer count towards a zone's size.
        if (!child->ActiveInHierarchy() || child->IsDestroying()) {
            continue;
        }
        Building* building = child->GetComponent<Building>();
        if (building != nullptr && building->IsExpansionZone) {
            result.push_back(building);
        }
    }
    return result;
}

std::vector<Building*> ExpansionZones::GetZoneBuildings(int zone) {
    std::vector<Building*> result = AllZoneBuildings();
    std::erase_if(result, [zone](const Building* building) { return building->m_extraData != zone; });
    return result;
}

// The size is how many buildings of the zone are standing: three make it Large, two Medium, and
// any other count Small.
ExpansionTiers::ZoneSize ExpansionZones::GetExpansionZoneSize(const Building& zone) {
    switch (GetZoneBuildings(zone.m_extraData).size()) {
    case 3:
        return ExpansionTiers::ZoneSize::Large;
    case 2:
        return ExpansionTiers::ZoneSize::Medium;
    default:
        return ExpansionTiers::ZoneSize::Small;
    }
}

std::vector<ExpansionTiers::ExpansionCost> ExpansionZones::GetExpansionCosts() {
    std::vector<ExpansionTiers::ExpansionCost> costs;
    if (Map::Instance == nullptr || ExpansionTiers::Instance == nullptr) {
        return costs;
    }
    // One entry per building, not per zone: a zone of two buildings adds its Medium price for each
    // of them.
    for (const platform::Ref<Building>& building : Map::Instance->AllBuildings()) {
        if (building != nullptr && building->IsExpansionZone) {
            costs.push_back(ExpansionTiers::Instance->GetCost(GetExpansionZoneSize(*building)));
        }
    }
    return costs;
}

bool ExpansionZones::IsNextToBuildArea(const Building& zone) {
    for (const Building* building : GetZoneBuildings(zone.m_extraData)) {
        if (IsNextToBuildArea(building->TilePos(), building->TileSize())) {
            return true;
        }
    }
    return false;
}

// Tests the tiles along the four sides, not the diagonal corners. For a building at (4, 5) of size
// (2, 3), these are x 4 to 5 at y 4 and 8, and y 5 to 7 at x 3 and 6.
bool ExpansionZones::IsNextToBuildArea(Vector2i tilePos, Vector2i tileSize) {
    const int x1 = tilePos.x + tileSize.x;
    const int y1 = tilePos.y + tileSize.y;
    for (int i = tilePos.x; i < x1; ++i) {
        if (IsAccessibleExpansion(i, tilePos.y - 1) || IsAccessibleExpansion(i, y1)) {
            return true;
        }
    }
    for (int j = tilePos.y; j < y1; ++j) {
        if (IsAccessibleExpansion(tilePos.x - 1, j) || IsAccessibleExpansion(x1, j)) {
            return true;
        }
    }
    return false;
}

// An empty tile or one with an ordinary building counts. A tile of any expansion zone does not, so
// the buildings of one zone never make each other accessible.
bool ExpansionZones::IsAccessibleExpansion(int x, int y) {
    if (Map::Instance == nullptr || !Map::Instance->IsInPlayGrid(x, y)) {
        return false;
    }
    const Building* building = Map::Instance->GetBuilding(Vector2i{x, y});
    return building == nullptr || !building->IsExpansionZone;
}

ExpansionUnlock* ExpansionZones::FindExpansionUnlock(const Building& building) {
    return building.GetGameObject()->GetComponentInChildren<ExpansionUnlock>(true);
}

bool ExpansionZones::HasExpansionUnlock(const Building& zone) {
    for (const Building* building : GetZoneBuildings(zone.m_extraData)) {
        if (FindExpansionUnlock(*building) != nullptr) {
            return true;
        }
    }
    return false;
}

// Any building of the zone will do as the argument: the outline goes to the whole group.
void ExpansionZones::SetZoneOutline(const Building& zone, int outlineIndex) {
    for (Building* building : GetZoneBuildings(zone.m_extraData)) {
        building->HighlightOutline = outlineIndex;
    }
}

void ExpansionZones::HighLightExpansionZone(const Building& zone) {
    SetZoneOutline(zone, kZoneOutline);
    if (OutlineCamera::Instance != nullptr) {
        OutlineCamera::Instance->SetDimming(true);
    }
}

void ExpansionZones::ClearExpansionZoneHighLight(const Building& zone) {
    SetZoneOutline(zone, kNoOutline);
}

void ExpansionZones::DespawnZone(int zone) {
    // The list is a separate vector, so despawning a building cannot disturb the loop.
    for (Building* building : GetZoneBuildings(zone)) {
        // The cards are revealed before the building goes, because the unlock that lists them
        // belongs to it. Without a CardManager the reveal is skipped and the building is still
        // despawned.
        if (const ExpansionUnlock* unlock = FindExpansionUnlock(*building)) {
            if (CardManager::Instance != nullptr) {
                CardManager::Instance->RevealCards(unlock->m_unlocks);
            }
        }
        building->Despawn();
    }
}
