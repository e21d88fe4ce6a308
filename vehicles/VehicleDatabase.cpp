/*
 * Builds two lookup tables from objects in the scene, one from vehicle type to record and one from
 * rarity to citizen pool. Awake claims the singleton, fills in unset roots and runs Init, which
 * registers the trucks first and then the cars, pool by pool. Records of the right kind pass
 * through Register, where the first one of a type wins and later ones are logged and dropped.
 * Wrong or missing data is logged and skipped, so a lookup can still return null.
 */
#include "vehicles/VehicleDatabase.h"

#include "core/Entity.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kTrucksRootName = "DeliveryTrucks";

// The active records below the object, by ascending type number (records on inactive objects are ignored).
std::vector<VehicleData*> ActiveRecordsBelow(const platform::Component& root) {
    std::vector<VehicleData*> records = root.GetComponentsInChildren<VehicleData>(false);
    // The stable sort keeps records of equal type in the order they were found, so among
    // duplicates below one root the first found is the one registered.
    std::stable_sort(records.begin(), records.end(), [](const VehicleData* a, const VehicleData* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    return records;
}

} // namespace

void VehicleDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "VehicleDatabase")) {
        return;
    }
    FindRootsBelow();
    Init();
}

void VehicleDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void VehicleDatabase::FindRootsBelow() {
    if (m_deliveryTrucksRoot == nullptr) {
        m_deliveryTrucksRoot = GetTransform()->Find(kTrucksRootName);
    }
    for (CitizenRarityData* pool : GetComponentsInChildren<CitizenRarityData>(true)) {
        // The pool's rarity doubles as its array index, hence the range check. A slot that is
        // already set is left alone, so a reference assigned beforehand, or the first pool found
        // for a rarity, wins.
        const int index = static_cast<int>(pool->m_entityRarity);
        if (index >= 0 && index < static_cast<int>(m_citizenPools.size()) &&
            m_citizenPools[static_cast<size_t>(index)] == nullptr) {
            m_citizenPools[static_cast<size_t>(index)] = pool;
        }
    }
}

VehicleData* VehicleDatabase::FindVehicleData(EntityType entityType) const {
    VehicleData* const* found = m_vehicleData.Find(entityType);
    return found != nullptr ? *found : nullptr;
}

VehicleData* VehicleDatabase::GetVehicleData(EntityType entityType) const {
    VehicleData* found = FindVehicleData(entityType);
    if (found == nullptr) {
        platform::Log::Error("no VehicleData found for " + platform::EnumToString(entityType));
    }
    return found;
}

CitizenRarityData* VehicleDatabase::GetCitizenRarityData(EntityRarity rarity) const {
    CitizenRarityData* const* found = m_citizenData.Find(rarity);
    return found != nullptr ? *found : nullptr;
}

void VehicleDatabase::Init() {
    // Refresh runs Init again, so both tables start empty; otherwise each record would be reported
    // as a duplicate of itself.
    m_vehicleData = EntityTypeDictionary<VehicleData*>();
    m_citizenData = EntityRarityDictionary<CitizenRarityData*>();
    std::string summary;
    RegisterTrucks(summary);
    // The pool table has to be filled before the RegisterPool calls below, because they look their
    // pool up by rarity.
    for (size_t i = 0; i < m_citizenPools.size(); ++i) {
        if (CitizenRarityData* pool = m_citizenPools[i].Get()) {
            m_citizenData.Add(Entity::Rarities[i], pool);
        } else {
            platform::Log::Error(
                platform::Format("VehicleDatabase: no citizen pool for {0}", Entity::Rarities[i]));
        }
    }
    for (EntityRarity rarity : Entity::Rarities) {
        RegisterPool(rarity, summary);
    }
    for (EntityType type : Entity::VehicleTypes) {
        if (!m_vehicleData.ContainsKey(type)) {
            platform::Log::Error("missing VehicleData for " + platform::EnumToString(type));
        }
    }
    platform::Log::Info(platform::Format("Vehicle types ({0}): {1}", m_vehicleData.Count(), summary));
    std::string pools;
    for (EntityRarity rarity : Entity::Rarities) {
        if (const CitizenRarityData* pool = GetCitizenRarityData(rarity)) {
            pools += platform::Format(" [{0}:{1}]", rarity, pool->m_citizenVehicles.size());
        }
    }
    platform::Log::Info(platform::Format("Citizen pools ({0}): {1}", m_citizenData.Count(), pools));
}

void VehicleDatabase::RegisterTrucks(std::string& summary) {
    const platform::Transform* root = m_deliveryTrucksRoot.Get();
    if (root == nullptr) {
        return;
    }
    for (VehicleData* record : ActiveRecordsBelow(*root)) {
        // Runs before the type check, so a rejected record has its data components looked up as
        // well.
        record->Init();
        if (!Entity::IsDeliveryTruck(record->m_entityType)) {
            platform::Log::Error(
                platform::Format("VehicleDatabase: Delivery Truck has unexpected EntityType [{0}] ({1})",
                                 record->m_entityType, record->GetName()));
            continue;
        }
        Register(record, summary);
    }
}

void VehicleDatabase::RegisterPool(EntityRarity rarity, std::string& summary) {
    CitizenRarityData* pool = GetCitizenRarityData(rarity);
    if (pool == nullptr) {
        return;
    }
    std::vector<EntityType> types;
    for (VehicleData* record : ActiveRecordsBelow(*pool)) {
        record->Init();
        if (!Entity::IsCar(record->m_entityType)) {
            platform::Log::Error(
                platform::Format("VehicleDatabase: Citizen Car has unexpected EntityType [{0}] ({1})",
                                 record->m_entityType, record->GetName()));
            continue;
        }
        // A type that is already registered stays out of this pool's list. If two pools hold the
        // same car type, only the pool visited first offers it.
        if (Register(record, summary)) {
            types.push_back(record->m_entityType);
        }
    }
    // The list is replaced as a whole, so a repeated Init does not append the same types again.
    pool->m_citizenVehicles = std::move(types);
}

bool VehicleDatabase::Register(VehicleData* record, std::string& summary) {
    if (VehicleData* registered = FindVehicleData(record->m_entityType)) {
        platform::Log::Error(platform::Format("VehicleDatabase: duplicate entity type {0} ({1} and {2})",
                                              record->m_entityType, record->GetName(),
                                              registered->GetName()));
        return false;
    }
    m_vehicleData.Add(record->m_entityType, record);
    summary += platform::Format(" [{0}:{1}]", static_cast<int32_t>(record->m_entityType), record->GetName());
    return true;
}
