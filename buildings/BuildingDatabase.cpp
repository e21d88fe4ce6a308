#include "buildings/BuildingDatabase.h"

#include "core/Entity.h"
#include "core/EntityRecords.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <string>
#include <vector>

void BuildingDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "BuildingDatabase")) {
        return;
    }
    Init();
}

void BuildingDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

BuildingData* BuildingDatabase::GetBuildingData(EntityType entityType) const {
    BuildingData* const* found = m_buildingData.Find(entityType);
    if (found == nullptr) {
        platform::Log::Error("no BuildingData for entity: " + platform::EnumToString(entityType));
        return nullptr;
    }
    return *found;
}

void BuildingDatabase::Init() {
    m_buildingData.Clear();
    const std::vector<BuildingData*> kept =
        EntityRecords::KeepValid(GetComponentsInChildren<BuildingData>(), Entity::IsBuilding,
                                 "unexpected BUILDING EntityType in {0}: {1}");
    for (BuildingData* record : kept) {
        m_buildingData.Add(record->m_entityType, record);
    }
    EntityRecords::LogTable(kept, Entity::BuildingTypes, "BuildingData", "Building");
}
