/*
 * Turns the authored expansion table into price lists and an inactive zone layout under the map.
 * Read loads the text and hands it to Parse, and Install takes the resulting table, converts the
 * three price lists through ToCosts and then builds one group object per accepted zone with its
 * farm buildings inside. A bad unlock, building or zone is logged and skipped on its own, while a
 * bad price list or table is replaced whole. The grid geometry has to be computed before the first
 * building is placed, because the bounds check and the world position both come from the map.
 */
#include "content/expansion/ExpansionContent.h"

#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "content/buildings/BuildingTemplates.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "map/ExpansionUnlock.h"
#include "map/Map.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/Format.h"
#include "render/GameMaterials.h"

#include <algorithm>
#include <set>

namespace {

// The unlock marker: a standing card in the farms' wheat accent, large enough to tap from afar.
const platform::Vector3 kMarkerSize{1.6f, 2.2f, 0.3f};
constexpr platform::Color32 kMarkerColour{232, 196, 92, 255};

// Zero is a valid price; only a negative value fails. One failing row makes ToCosts drop the whole
// list.
bool IsValid(const ExpansionTable::CostRow& row) {
    return row.Coins >= 0 && row.Cards >= 0 && row.Population >= 0;
}

// Names that are no building card are logged and dropped, so the result can be shorter than the
// authored list. If it ends up empty, Install makes no marker for the zone.
std::vector<EntityType> ParseUnlocks(const ExpansionTable::ZoneRow& zone) {
    std::vector<EntityType> unlocks;
    for (const std::string& name : zone.Unlocks) {
        const EntityType type = Entity::GetEntityType(name);
        if (!Entity::IsCardBuilding(type)) {
            platform::Log::Error(
                platform::Format("expansion zone {0}: unlock {1} is not a building card", zone.Zone, name));
            continue;
        }
        unlocks.push_back(type);
    }
    return unlocks;
}

// The marker is a child of the building, so it moves and turns with it, and the height is measured
// from the building's own origin.
void AddUnlock(platform::Transform* building, std::vector<EntityType> unlocks) {
    platform::GameObject* object = platform::GameObject::Create("ExpansionUnlock", building);
    object->GetTransform()->SetLocalPosition({0.0f, ExpansionContent::kUnlockHeight, 0.0f});
    object->SetTag(ExpansionContent::kUnlockTag);
    // A negative index is not passed on; the marker then keeps the layer it was created with.
    const int layer = platform::LayerMask::NameToLayer(BuildingTemplates::kLayerName);
    if (layer >= 0) {
        object->SetLayer(layer);
    }
    object->AddComponent<ExpansionUnlock>()->m_unlocks = std::move(unlocks);
    // Collider and mesh are built from the same size, so the area that takes taps is the card that
    // is drawn. Change both together.
    object->AddComponent<platform::BoxCollider>()->SetSize(kMarkerSize);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::Box(kMarkerSize, kMarkerColour));
    GameMaterials::InitRendererMaterialGeneralPurpose(*object->AddComponent<platform::MeshRenderer>());
}

// The layout building, centred on its footprint as the map centres a landed one.
platform::Transform* AddLayoutBuilding(const ExpansionTable::BuildingRow& row, int zone, const Map& map,
                                       platform::Transform* group) {
    const EntityType type = Entity::GetEntityType(row.EntityType);
    // The row needs both an expansion farm type and a record in the scene's building database,
    // since the record gives the footprint. The database therefore has to be in the scene before
    // Install runs.
    const BuildingData* data = BuildingDatabase::FindRecordInScene(type);
    if (!Entity::IsExpansionZone(type) || data == nullptr) {
        platform::Log::Error(
            platform::Format("expansion zone {0}: {1} is not an expansion farm", zone, row.EntityType));
        return nullptr;
    }
    // Rounds to the nearest quarter turn and wraps to 0, 90, 180 or 270. A heading of 100 gives
    // 1.11, rounds to 1 and becomes 90, with the warning below; 450 gives 5, wraps to 1 and
    // becomes 90 without a warning, as 450 is also 90 within one turn.
    const int heading = Utils::Mod(static_cast<int>(std::lround(row.Heading / 90.0f)), 4) * 90;
    if (heading != Utils::Mod(row.Heading, 360)) {
        platform::Log::Warning(
            platform::Format("expansion zone {0}: heading {1} turned to {2}", zone, row.Heading, heading));
    }
    Vector2i size{data->m_tileSizeX, data->m_tileSizeY};
    // At 90 or 270 the footprint lies on its side, so a 2 by 3 building covers 3 by 2 tiles. Both
    // the bounds check and the centring below need the turned size.
    if (heading % 180 != 0) {
        size = {size.y, size.x};
    }
    // Checked before the object is created, so a rejected row leaves nothing behind in the group.
    if (!map.IsInFullGrid(row.TilePos, size)) {
        platform::Log::Error(platform::Format("expansion zone {0}: {1} at {2} lies off the map", zone,
                                              row.EntityType, row.TilePos.ToString()));
        return nullptr;
    }
    platform::GameObject* object = platform::GameObject::Create(row.EntityType, group);
    object->GetTransform()->SetPosition(map.TilePosToWorldPos(row.TilePos, size));
    object->GetTransform()->SetRotation(platform::Quaternion::Euler(0.0f, static_cast<float>(heading), 0.0f));
    object->AddComponent<Building>()->m_entityType = type;
    return object->GetTransform();
}

} // namespace

std::string ExpansionContent::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "expansion.json");
}

ExpansionTable ExpansionContent::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("expansion table unreadable: " + std::string(path) + ": " + text.Error());
        // An empty table still installs: each price list falls back to the built-in one and no
        // zones are built.
        return {};
    }
    return Parse(text.Value(), path);
}

// Works in two stages, text to JSON object and then object to record. The source serves only to
// name the origin in the error message.
ExpansionTable ExpansionContent::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text, &reason);
    // The second stage is skipped when the first fails, so the reason still holds the first error.
    std::optional<ExpansionTable> table =
        json ? platform::FromJson<ExpansionTable>(*json, &reason) : std::nullopt;
    if (!table) {
        platform::Log::Error("expansion table rejected: " + std::string(source) + ": " + reason);
        return {};
    }
    return *table;
}

// Eighteen steps. Coins double from 500 up to 512000 at index 10, and from index 11 on they stay
// at the cap of 1000000. Cards run 0, 0, 1, 2 up to 16, and population runs from 5 to 90 in fives.
std::vector<ExpansionTiers::ExpansionCost> ExpansionContent::DefaultCosts() {
    std::vector<ExpansionTiers::ExpansionCost> costs;
    int coins = 500;
    for (int i = 0; i < 18; ++i) {
        costs.push_back({coins, std::max(0, i - 1), 5 + 5 * i});
        coins *= 2;
        // Capping on each pass also keeps the doubling within int, as the value never passes
        // 2000000.
        coins = std::min(coins, 1000000);
    }
    return costs;
}

std::vector<ExpansionTiers::ExpansionCost>
ExpansionContent::ToCosts(const std::vector<ExpansionTable::CostRow>& rows, std::string_view listName) {
    // The empty list needs its own test, because all_of is true for an empty range.
    if (rows.empty() || !std::all_of(rows.begin(), rows.end(), IsValid)) {
        platform::Log::Error("expansion price list " + std::string(listName) +
                             " is empty or has a negative value: using the built-in list");
        return DefaultCosts();
    }
    std::vector<ExpansionTiers::ExpansionCost> costs;
    for (const ExpansionTable::CostRow& row : rows) {
        costs.push_back({row.Coins, row.Cards, row.Population});
    }
    return costs;
}

void ExpansionContent::Install(const ExpansionTable& table, Map& map, ExpansionTiers& tiers) {
    tiers.m_smallZoneCosts = ToCosts(table.SmallZoneCosts, "SmallZoneCosts");
    tiers.m_mediumZoneCosts = ToCosts(table.MediumZoneCosts, "MediumZoneCosts");
    tiers.m_largeZoneCosts = ToCosts(table.LargeZoneCosts, "LargeZoneCosts");
    // The shortest list sets the limit. With 18 entries in one list and 20 zones the warning
    // appears, but all the zones are still laid out.
    const size_t shortest = std::min(
        {tiers.m_smallZoneCosts.size(), tiers.m_mediumZoneCosts.size(), tiers.m_largeZoneCosts.size()});
    if (shortest < table.Zones.size()) {
        platform::Log::Warning(platform::Format(
            "expansion price lists hold {0} entries for {1} zones: the zones past the end cannot be bought",
            shortest, table.Zones.size()));
    }
    // The layout is placed by tile while the scene is still being built, before the map wakes.
    map.ComputeGridGeometry();
    platform::GameObject* layout = platform::GameObject::Create(kLayoutName, map.GetTransform());
    // Switched off before any child is added, so the buildings and markers are never active while
    // they are being built.
    layout->SetActive(false);
    map.m_expansionZones = layout;
    std::set<int> seen;
    for (const ExpansionTable::ZoneRow& zone : table.Zones) {
        // A negative number is refused before it reaches the set. When a number repeats, the first
        // zone stays and the later one is skipped with all its buildings and unlocks. Gaps in the
        // numbering are accepted.
        if (zone.Zone < 0 || !seen.insert(zone.Zone).second) {
            platform::Log::Error(
                platform::Format("expansion zone number {0} is negative or used twice", zone.Zone));
            continue;
        }
        platform::Transform* group =
            platform::GameObject::Create(std::to_string(zone.Zone), layout->GetTransform())->GetTransform();
        std::vector<EntityType> unlocks = ParseUnlocks(zone);
        for (const ExpansionTable::BuildingRow& row : zone.Buildings) {
            platform::Transform* building = AddLayoutBuilding(row, zone.Zone, map, group);
            // The marker goes on the first building that was really created, which need not be the
            // first row. If none could be created, the zone has no marker.
            if (building != nullptr && !unlocks.empty()) {
                AddUnlock(building, std::move(unlocks));
                // A moved-from vector has no guaranteed content. Clearing it makes the test above
                // fail for the zone's later buildings, so a zone gets at most one marker.
                unlocks.clear();
            }
        }
    }
}
