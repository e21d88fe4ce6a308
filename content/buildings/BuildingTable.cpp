/*
 * Turns the text of the building table into records in the scene. The JSON is parsed into plain
 * rows, where a bad row is dropped and the others go on, and the rows are then copied field by
 * field into one object per type with a child object per level. Install runs the whole path and
 * fixes the order: the model templates are registered from the same rows before the records that
 * name them exist, and the database component joins the root after its records.
 */
#include "content/buildings/BuildingTable.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "content/buildings/BuildingPictures.h"
#include "content/buildings/BuildingTemplates.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

namespace {

BuildingLevel::Variant MakeVariant(const BuildingTable::VariantRow& row) {
    BuildingLevel::Variant variant;
    variant.m_buildingPrefab = row.Template;
    variant.m_usesChromaKeys = row.UsesChromaKeys;
    variant.m_cost = row.Cost;
    return variant;
}

void FillLevel(BuildingLevel& level, const BuildingTable::LevelRow& row) {
    for (const BuildingTable::VariantRow& variant : row.Variants) {
        // A variant with an empty template name is pushed too, so the index here equals the
        // variant index that BuildingTemplates hands to the shapes.
        level.m_variants.push_back(MakeVariant(variant));
    }
    level.m_extraModelsIlluminated = row.ExtraIlluminated;
    level.m_extraModelsTranslucent = row.ExtraTranslucent;
    level.m_extraModelsDisabled = row.ExtraDisabled;
    // The braces fill the target by position. The values of one group share a type, so swapping
    // two of them would still compile and put numbers in the wrong field.
    level.m_carParks = {row.CarParks.Front, row.CarParks.Back, row.CarParks.Left, row.CarParks.Right};
    level.m_cost = {row.Price.Cards, row.Price.Coins, row.Price.Gems};
    level.m_coinSupply = {row.CoinSupply.CollectOnBuild, row.CoinSupply.ProductionCapacity,
                          row.CoinSupply.SecondsToProduce};
    level.m_resourceSupply = {row.ResourceSupply.CollectOnBuild, row.ResourceSupply.StorageCapacity,
                              row.ResourceSupply.ProductionCapacity, row.ResourceSupply.SecondsToProduce};
    level.m_resourceDemand = {row.ResourceDemand.PowerUsagePerSec, row.ResourceDemand.PowerRequirement};
    level.m_notes = row.Notes;
}

void FillData(BuildingData& data, const BuildingTable::TypeRow& row) {
    data.m_title = row.Title;
    data.m_numberOfVariants = row.NumberOfVariants;
    data.m_entityType = row.EntityType;
    data.m_entityRarity = row.Rarity;
    data.m_WRPType = row.Role;
    data.m_resourceType = row.Resource;
    data.m_tileSizeX = row.TileSizeX;
    data.m_tileSizeY = row.TileSizeY;
    data.m_description = row.Description;
    data.m_hiddenCard = row.HiddenCard;
}

} // namespace

std::string BuildingTable::DefaultPath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "buildings.json");
}

// The path is passed on to Parse only as the source name for its error messages.
std::vector<BuildingTable::TypeRow> BuildingTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("building table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

std::vector<BuildingTable::TypeRow> BuildingTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    const std::optional<platform::Json> json = platform::ParseJsonObject(text, &reason);
    // A text that does not parse, an object without "Types" and a "Types" that is no array end the
    // same way: one logged error and no rows.
    if (!json || !json->contains("Types") || !(*json)["Types"].is_array()) {
        platform::Log::Error("building table " + std::string(source) + " has no Types array" +
                             (reason.empty() ? "" : ": " + reason));
        return {};
    }
    std::vector<TypeRow> rows;
    int index = 0;
    for (const platform::Json& entry : (*json)["Types"]) {
        std::optional<TypeRow> row = platform::FromJson<TypeRow>(entry, &reason);
        if (row) {
            rows.push_back(std::move(*row));
        } else {
            platform::Log::Error(
                platform::Format("bad building record {0} in {1}: {2}", index, source, reason));
        }
        // Counts rejected entries too, so the logged number is the position in the file: if the
        // second of three entries is bad, the message says 1 and two rows come back.
        ++index;
    }
    return rows;
}

void BuildingTable::CreateRecords(const std::vector<TypeRow>& rows, platform::Transform* parent) {
    for (const TypeRow& row : rows) {
        platform::GameObject* object =
            platform::GameObject::Create(platform::EnumToString(row.EntityType.Value), parent);
        FillData(*object->AddComponent<BuildingData>(), row);
        for (const LevelRow& levelRow : row.Levels) {
            platform::GameObject* levelObject =
                platform::GameObject::Create(levelRow.Name, object->GetTransform());
            FillLevel(*levelObject->AddComponent<BuildingLevel>(), levelRow);
        }
    }
}

// With an unreadable table the rows are empty, yet the grey box is registered and a database
// without records is returned.
BuildingDatabase* BuildingTable::Install(platform::Transform* parent) {
    const std::vector<TypeRow> rows = Read(DefaultPath());
    BuildingTemplates::Register(rows);
    // Opened before the root is made and held until the return, so the records, the database and
    // its fields are all set inside the one scope.
    platform::ConstructionScope scope;
    platform::GameObject* root = platform::GameObject::Create("BuildingDatabase", parent);
    CreateRecords(rows, root->GetTransform());
    auto* database = root->AddComponent<BuildingDatabase>();
    // Has to be the name that RegisterGreybox used, which Register has done above.
    database->m_prefabGreybox = BuildingTemplates::kGreyboxName;
    BuildingPictures::Install(*database);
    // While a building is placed the city dims by about a third, not two thirds: the ground, the roads and
    // the free tiles the building can land on stay readable around it.
    database->m_nonCardTintDuringEdit = platform::Color32(0, 0, 0, 90);
    return database;
}
