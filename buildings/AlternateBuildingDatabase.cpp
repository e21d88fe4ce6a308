/*
 * Maps entity types to the building records found among this component's children and keeps a
 * printable line for each. Awake fills the table once the singleton claim succeeds, and Refresh
 * repeats the same fill later.
 */
#include "buildings/AlternateBuildingDatabase.h"

#include "core/Entity.h"
#include "core/EntityRecords.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"

#include <array>
#include <cstdint>

void AlternateBuildingDatabase::Awake() {
    Utils::StartUpRoutine();
    // An instance that loses the claim returns before Init, so its table stays empty.
    if (!platform::SingletonGuard::Claim(Instance, this, "AlternateBuildingDatabase")) {
        return;
    }
    Init();
}

void AlternateBuildingDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

BuildingData* AlternateBuildingDatabase::GetBuildingData(EntityType entityType) const {
    BuildingData* const* found = m_buildingData.Find(entityType);
    return found != nullptr ? *found : nullptr;
}

// Like the main table, but its records keep their levels unbuilt and missing types are not reported.
void AlternateBuildingDatabase::Init() {
    // Both containers are emptied first, so a repeated Refresh does not double the entries.
    m_buildingData.Clear();
    m_typeStrings.clear();
    const std::vector<BuildingData*> kept = EntityRecords::KeepValid(
        GetComponentsInChildren<BuildingData>(), Entity::IsBuilding, "unexpected EntityType in {0}: {1}");
    for (BuildingData* record : kept) {
        m_buildingData.Add(record->m_entityType, record);
        // The number is padded to three digits: value 7 with a record named Shop reads "Entity
        // 007: Shop".
        m_typeStrings.push_back(platform::Format(
            "Entity {0:000}: {1}", static_cast<int32_t>(record->m_entityType), record->GetName()));
    }
    EntityRecords::LogTable(kept, std::array<EntityType, 0>{}, "BuildingData", "Alternate building");
}
