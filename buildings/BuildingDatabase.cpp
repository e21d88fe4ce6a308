#include "buildings/BuildingDatabase.h"

#include "core/Entity.h"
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
    std::vector<BuildingData*> records = GetComponentsInChildren<BuildingData>();
    std::sort(records.begin(), records.end(), [](const BuildingData* a, const BuildingData* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    std::string summary;
    for (BuildingData* record : records) {
        const std::string& name = record->GetName();
        if (!Entity::IsBuilding(record->m_entityType)) {
            platform::Log::Error(
                platform::Format("unexpected BUILDING EntityType in {0}: {1}", name, record->m_entityType));
            continue;
        }
        if (BuildingData* const* first = m_buildingData.Find(record->m_entityType)) {
            platform::Log::Error(platform::Format("duplicate entity type {0} ({1} and {2})",
                                                  record->m_entityType, name, (*first)->GetName()));
            continue;
        }
        m_buildingData.Add(record->m_entityType, record);
        summary += platform::Format(" [{0}:{1}]", static_cast<int32_t>(record->m_entityType), name);
    }
    for (EntityType type : Entity::BuildingTypes) {
        if (!m_buildingData.ContainsKey(type)) {
            platform::Log::Error("missing BuildingData for " + platform::EnumToString(type));
        }
    }
    platform::Log::Info(platform::Format("Building types ({0}): {1}", m_buildingData.Count(), summary));
}
