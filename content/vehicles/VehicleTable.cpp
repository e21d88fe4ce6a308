/*
 * Turns the vehicle data file into scene records and sets up the highway traffic. Install drives
 * it all: it reads the table, registers the templates and the highway component kind, creates the
 * traffic spawner, and then builds the database object with the truck and citizen records below
 * it. Read and Parse log a failure and return a default-built table, so Install carries on and
 * still returns a database. Within a record the meshes come before the icon, because the icon is
 * drawn from them.
 */
#include "content/vehicles/VehicleTable.h"

#include "content/vehicles/VehicleMeshes.h"
#include "content/vehicles/VehiclePictures.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CitizenSettings.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/HighwayComponent.h"
#include "vehicles/SpawnerHighwayTraffic.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>

namespace {

// Fewer than three numbers, an empty list included, gives the fallback. Numbers after the third
// are ignored, so alpha is 1 for a colour from the data.
platform::Color ColorOf(const std::vector<float>& rgb, platform::Color fallback) {
    return rgb.size() >= 3 ? platform::Color(rgb[0], rgb[1], rgb[2], 1.0f) : fallback;
}

platform::GameObject* Child(const std::string& name, platform::Transform* parent) {
    return platform::GameObject::Create(name, parent);
}

void CreateCar(const VehicleTable::CarRow& row, platform::Transform* pool) {
    platform::GameObject* object = Child(platform::EnumToString(row.EntityType.Value), pool);
    object->AddComponent<VehicleData>()->m_entityType = row.EntityType.Value;
    auto* citizen = object->AddComponent<CitizenData>();
    const platform::Color body = ColorOf(row.Color, {0.74f, 0.76f, 0.72f, 1.0f});
    // A row without a trim colour gets trim in the body's colour: the pieces are still added but
    // blend in.
    const platform::Color trim = ColorOf(row.Trim, body);
    // The enum's number is the level that the car's trim tests against, so renumbering the pool
    // values would change which cars carry a roof bar or a spoiler.
    const int rarity = static_cast<int>(row.Pool.Value);
    citizen->m_name = row.Name;
    citizen->m_vehicleMesh = VehicleMeshes::Car(row.Body, body, trim, rarity);
    citizen->m_vehicleScale = row.VehicleScale;
    citizen->m_citizenMesh = VehicleMeshes::Citizen(body);
    citizen->m_citizenScale = row.CitizenScale;
    // Portrait reads both meshes and both scales from this record, so they must be set by now. The
    // type in the name keeps cars that share a body style from sharing a picture.
    citizen->m_icon =
        VehiclePictures::Portrait("citizen_" + platform::EnumToString(row.EntityType.Value), body, *citizen);
    citizen->m_favouriteThing = row.FavouriteThing.Value;
    citizen->m_favouritesRequired = row.FavouritesRequired;
}

void CreateTruck(const VehicleTable::TruckRow& row, platform::Transform* root) {
    platform::GameObject* object = Child(platform::EnumToString(row.EntityType.Value), root);
    object->AddComponent<VehicleData>()->m_entityType = row.EntityType.Value;
    auto* delivery = object->AddComponent<DeliveryData>();
    const platform::Color body = ColorOf(row.Color, {0.74f, 0.76f, 0.72f, 1.0f});
    delivery->m_name = row.Name;
    delivery->m_vehicleMesh = VehicleMeshes::Truck(row.Kind, body);
    // Has to happen before the icon is drawn, or the beacons would be absent from it.
    if (row.Lights) {
        delivery->m_lightsMesh = VehicleMeshes::TruckLights();
    }
    delivery->m_icon =
        VehiclePictures::TruckIcon("truck_" + platform::EnumToString(row.EntityType.Value), body, *delivery);
    delivery->EnRouteTime = {TimeUnits::Seconds, row.EnRouteSecs};
    delivery->AvailableTime = {TimeUnits::Seconds, row.AvailableSecs};
}

} // namespace

std::string VehicleTable::DefaultPath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "vehicles.json");
}

VehicleTable VehicleTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("vehicle table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

VehicleTable VehicleTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<VehicleTable> table = platform::FromJsonText<VehicleTable>(text, &reason);
    if (!table) {
        platform::Log::Error("vehicle table " + std::string(source) + " does not read: " + reason);
        return {};
    }
    return std::move(*table);
}

void VehicleTable::CreateRecords(platform::Transform* parent) const {
    platform::Transform* trucks = Child("DeliveryTrucks", parent)->GetTransform();
    for (const TruckRow& row : Trucks) {
        CreateTruck(row, trucks);
    }
    for (const PoolRow& row : Pools) {
        platform::GameObject* object = Child("Citizens" + platform::EnumToString(row.Rarity.Value), parent);
        auto* pool = object->AddComponent<CitizenRarityData>();
        pool->m_entityRarity = row.Rarity.Value;
        pool->m_waitTimeAtGate = {TimeUnits::Seconds, row.WaitTimeAtGateSecs};
        pool->m_acceptPriceCoins = row.AcceptPriceCoins;
        pool->m_resourceDemand.m_foodUsagePerSec = row.FoodUsagePerSec;
        pool->m_resourceDemand.m_foodRequirement = row.FoodRequirement;
        // Cars are picked by rarity for each pool row, so a car whose pool has no row gets no
        // record, and two rows of the same rarity would each create its cars. The file order of
        // the cars is kept within a pool.
        for (const CarRow& car : Cars) {
            if (car.Pool.Value == row.Rarity.Value) {
                CreateCar(car, object->GetTransform());
            }
        }
    }
}

// Names are resolved one by one and keep their order. Repeats are kept too, so a name listed twice
// appears twice in the result.
std::vector<EntityType> VehicleTable::HighwayPoolTypes() const {
    std::vector<EntityType> types;
    for (const std::string& name : HighwayPool) {
        const EntityType type = Entity::GetEntityType(name);
        // A name that resolves to an entity type is not enough: the type must also belong to a car
        // or truck row, which keeps other kinds of entity off the highway.
        const bool known = std::any_of(Cars.begin(), Cars.end(),
                                       [type](const CarRow& row) { return row.EntityType.Value == type; }) ||
                           std::any_of(Trucks.begin(), Trucks.end(),
                                       [type](const TruckRow& row) { return row.EntityType.Value == type; });
        // The test for None is needed besides the search, since a row whose own type is None would
        // otherwise match an unresolved name.
        if (type == EntityType::None || !known) {
            platform::Log::Error("vehicle table: highway vehicle \"" + name +
                                 "\" is no vehicle of the table; skipped");
            // One bad name costs only itself; the rest of the pool is still used.
            continue;
        }
        types.push_back(type);
    }
    return types;
}

VehicleDatabase* VehicleTable::Install(platform::Transform* parent) {
    const VehicleTable table = Read(DefaultPath());
    // Templates and the component kind are registered before any object of this function is
    // created.
    VehicleTemplates::Register();
    HighwayComponent::RegisterKind();
    auto* highway =
        platform::GameObject::Create("SpawnerHighwayTraffic", parent)->AddComponent<SpawnerHighwayTraffic>();
    // The pool is checked against the table's rows, not the scene's records, so it can be filled
    // before the records exist.
    highway->m_vehiclePool = table.HighwayPoolTypes();
    // Stays open until the function returns, so the database root, its records and its components
    // are all made inside it, while the traffic spawner above is made outside.
    platform::ConstructionScope scope;
    platform::GameObject* root = platform::GameObject::Create("VehicleDatabase", parent);
    // The records go in before the database component is added, so it joins an object whose
    // children are already complete.
    table.CreateRecords(root->GetTransform());
    auto* database = root->AddComponent<VehicleDatabase>();
    database->m_vehicleModelTemplate = VehicleTemplates::kModelTemplate;
    root->AddComponent<CitizenSettings>();
    return database;
}
