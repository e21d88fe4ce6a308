/*
 * Sets up a small headless world in which expansion zones can be laid out, bought and restored.
 * SetUp builds the database first, then the map, the tiers with their prices, the currency, the
 * cards and an empty layout root that the map refers to. A test fills that root through
 * AddLayoutZone, which reads footprints from the database and positions from the map, and then
 * looks at the resulting buildings by tile. Place goes round the layout and puts a single building
 * straight on the map.
 */
#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "core/EntityType.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionUnlock.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace expansion_test {

// One layout building: its type, the bottom-left tile of its footprint and its heading.
struct LayoutRow {
    EntityType Type;
    Vector2i Tile;
    // In degrees about the vertical axis; a quarter turn swaps the sides of the footprint.
    int Heading = 0;
};

// A headless map with a small building table (farms of 3 x 3 and 4 x 2 tiles, a priced house), the
// expansion tiers with short price lists, the currency and the cards.
class ExpansionFixture : public ::testing::Test {
protected:
    struct TypeRow {
        EntityType Type;
        WRPType Role;
        int SizeX;
        int SizeY;
        // Both prices default to zero, so of the rows below only the two houses cost anything.
        int PriceCoins = 0;
        int PriceCards = 0;
    };

    void SetUp() override {
        // The console switch is static and outlives the fixture, so TearDown turns it on again for
        // the tests that follow.
        platform::Log::SetConsoleEnabled(false);
        CreateDatabase();
        {
            platform::ConstructionScope scope;
            map = platform::GameObject::Create("Map")->AddComponent<Map>();
        }
        tiers = platform::GameObject::Create("ExpansionTiers")->AddComponent<ExpansionTiers>();
        // An entry holds coins, expansion cards and population, and the expansions level picks the
        // entry. At level 1 a small zone costs 200 coins and 2 cards and asks for a population of
        // 5. The small list is one entry longer than the others, which lets tests reach past the
        // end of one list while still inside another.
        tiers->m_smallZoneCosts = {{100, 1, 0}, {200, 2, 5}, {400, 3, 10}};
        tiers->m_mediumZoneCosts = {{300, 2, 0}, {600, 4, 8}};
        tiers->m_largeZoneCosts = {{500, 3, 0}, {1000, 6, 12}};
        currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        cards = platform::GameObject::Create("CardManager")->AddComponent<CardManager>();
        // The root is switched off before any layout building goes under it. The map gets the
        // pointer while the root is still empty, so groups added later by a test are reached
        // through the same object.
        layout = platform::GameObject::Create("ExpansionZones", map->GetTransform());
        layout->SetActive(false);
        map->m_expansionZones = layout;
    }

    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    void CreateDatabase() {
        const std::vector<TypeRow> types = {
            {EntityType::FarmA, WRPType::None, 3, 3},
            {EntityType::FarmB, WRPType::None, 4, 2},
            {EntityType::House1, WRPType::Rest, 1, 1, 150, 2},
            {EntityType::House2, WRPType::Rest, 2, 1, 90, 1},
            {EntityType::GapTile, WRPType::None, 1, 1},
        };
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("BuildingDatabase");
        for (const TypeRow& row : types) {
            auto* data = platform::GameObject::Create(platform::EnumToString(row.Type), root->GetTransform())
                             ->AddComponent<BuildingData>();
            data->m_entityType = row.Type;
            data->m_WRPType = row.Role;
            data->m_tileSizeX = row.SizeX;
            data->m_tileSizeY = row.SizeY;
            data->m_title = "Title of " + platform::EnumToString(row.Type);
            data->m_entityRarity = EntityRarity::Rarity1;
            auto* level =
                platform::GameObject::Create("Level1", data->GetTransform())->AddComponent<BuildingLevel>();
            level->m_cost.m_priceCoins = row.PriceCoins;
            level->m_cost.m_priceCards = row.PriceCards;
        }
        // Added last, when the building entries and their levels already hang under the root.
        database = root->AddComponent<BuildingDatabase>();
    }

    // A group named by the zone number with a layout building per row, centred on its footprint.
    platform::GameObject* AddLayoutZone(const std::string& groupName, const std::vector<LayoutRow>& rows,
                                        std::vector<EntityType> unlocks = {}) {
        platform::GameObject* group = platform::GameObject::Create(groupName, layout->GetTransform());
        for (const LayoutRow& row : rows) {
            const BuildingData* data = database->GetBuildingData(row.Type);
            Vector2i size{data->m_tileSizeX, data->m_tileSizeY};
            // A 4 x 2 farm at heading 90 gives 90 % 180 = 90, so its size becomes 2 x 4; at 0 or
            // 180 it stays 4 x 2. The swap must come before the position is worked out, since the
            // centre depends on the turned size.
            if (row.Heading % 180 != 0) {
                size = {size.y, size.x};
            }
            platform::GameObject* object =
                platform::GameObject::Create(platform::EnumToString(row.Type), group->GetTransform());
            object->GetTransform()->SetPosition(map->TilePosToWorldPos(row.Tile, size));
            object->GetTransform()->SetRotation(
                platform::Quaternion::Euler(0.0f, static_cast<float>(row.Heading), 0.0f));
            object->AddComponent<Building>()->m_entityType = row.Type;
            // Only the first row gets the marker: the list is moved into it and then cleared,
            // because a moved-from vector has no guaranteed content. Later rows find it empty.
            if (!unlocks.empty()) {
                platform::GameObject* marker = platform::GameObject::Create("Unlock", object->GetTransform());
                marker->GetTransform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
                marker->AddComponent<ExpansionUnlock>()->m_unlocks = std::move(unlocks);
                unlocks.clear();
            }
        }
        return group;
    }

    // A building landed at the tile through the restore path; null when it does not fit.
    Building* Place(EntityType type, Vector2i tile, int heading = 0, int extraData = -1) {
        // Tests that want a zone building rather than an ordinary one pass the zone number as
        // extraData.
        Building::Snapshot record;
        record.SpawnId = map->GetNextSpawnId();
        record.EntityType = platform::EnumToString(type);
        record.TilePos = tile;
        record.Heading = heading;
        record.ExtraData = extraData;
        Building* building = Building::Spawn(record);
        return building != nullptr && building->Landed() ? building : nullptr;
    }

    Building* ZoneBuildingAt(Vector2i tile) const {
        Building* building = map->GetBuilding(tile);
        // Null for an empty tile and for an ordinary building alike, so a null here does not prove
        // that the tile is free.
        return building != nullptr && building->IsExpansionZone ? building : nullptr;
    }

    // The play grid runs from tile (30, 41), 70 x 42 tiles.
    static constexpr Vector2i kPlay{30, 41};

    // Built with the fixture object, so it exists before SetUp creates the first game object. The
    // pointers below are plain references that the fixture does not delete.
    platform::Engine engine;
    BuildingDatabase* database = nullptr;
    Map* map = nullptr;
    ExpansionTiers* tiers = nullptr;
    Currency* currency = nullptr;
    CardManager* cards = nullptr;
    platform::GameObject* layout = nullptr;
};

} // namespace expansion_test
