#include "vehicles/VehicleDatabase.h"

#include "core/Entity.h"
#include "core/EntityRecords.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"
#include "vehicles/CitizenData.h"

#include <algorithm>
#include <string>
#include <vector>

void VehicleDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "VehicleDatabase")) {
        return;
    }
    Init();
}

void VehicleDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

VehicleData* VehicleDatabase::GetVehicleData(EntityType entityType) const {
    VehicleData* const* found = m_vehicleData.Find(entityType);
    if (found == nullptr) {
        platform::Log::Error("no VehicleData for entity: " + platform::EnumToString(entityType));
        return nullptr;
    }
    return *found;
}

CitizenRarityData* VehicleDatabase::GetCitizenRarityData(EntityRarity rarity) const {
    CitizenRarityData* const* found = m_citizenData.Find(rarity);
    return found != nullptr ? *found : nullptr;
}

void VehicleDatabase::Init() {
    m_vehicleData.Clear();
    m_citizenData.Clear();
    for (CitizenRarityData* pool : GetComponentsInChildren<CitizenRarityData>(true)) {
        pool->m_citizenVehicles.clear();
        if (!m_citizenData.Add(pool->m_entityRarity, pool)) {
            platform::Log::Error("duplicate citizen pool " + platform::EnumToString(pool->m_entityRarity));
        }
    }
    std::vector<VehicleData*> records = GetComponentsInChildren<VehicleData>(true);
    for (VehicleData* record : records) {
        record->Init();
    }
    for (VehicleData* record : EntityRecords::KeepValid(std::move(records), Entity::IsVehicle,
                                                        "unexpected VEHICLE EntityType in {0}: {1}")) {
        m_vehicleData.Add(record->m_entityType, record);
        ::CitizenData* citizen = record->GetCitizenData();
        CitizenRarityData* pool = citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
        if (pool != nullptr) {
            pool->m_citizenVehicles.push_back(record->m_entityType);
        }
    }
    size_t missing = 0;
    for (EntityType type : Entity::VehicleTypes) {
        missing += m_vehicleData.ContainsKey(type) ? 0 : 1;
    }
    if (missing > 0) {
        platform::Log::Warning(platform::Format("missing VehicleData for {0} vehicle types", missing));
    }
    platform::Log::Info(platform::Format("Vehicle types ({0}), citizen pools ({1})", m_vehicleData.Count(),
                                         m_citizenData.Count()));
}
