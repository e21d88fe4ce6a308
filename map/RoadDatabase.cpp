#include "map/RoadDatabase.h"

#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <string>
#include <vector>

void RoadDatabase::Awake() {
    Utils::StartUpRoutine();
    if (!platform::SingletonGuard::Claim(Instance, this, "RoadDatabase")) {
        return;
    }
    Init();
}

void RoadDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

RoadData* RoadDatabase::GetRoadData(EntityType entityType) const {
    RoadData* const* found = m_roadData.Find(entityType);
    return found != nullptr ? *found : nullptr;
}

void RoadDatabase::Init() {
    m_roadData.Clear();
    std::vector<RoadData*> records = GetComponentsInChildren<RoadData>();
    // Stable, so of two entries of one type the first in the hierarchy wins.
    std::stable_sort(records.begin(), records.end(), [](const RoadData* a, const RoadData* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    std::string summary;
    for (RoadData* record : records) {
        const std::string& name = record->GetName();
        if (!Entity::IsRoad(record->m_entityType)) {
            platform::Log::Error(
                platform::Format("unexpected ROAD EntityType in {0}: {1}", name, record->m_entityType));
            continue;
        }
        if (RoadData* const* first = m_roadData.Find(record->m_entityType)) {
            platform::Log::Error(platform::Format("duplicate entity type {0} ({1} and {2})",
                                                  record->m_entityType, name, (*first)->GetName()));
            continue;
        }
        m_roadData.Add(record->m_entityType, record);
        summary += platform::Format(" [{0}:{1}]", static_cast<int32_t>(record->m_entityType), name);
    }
    for (EntityType type : Entity::RoadTypes) {
        if (!m_roadData.ContainsKey(type)) {
            platform::Log::Error("missing RoadData for " + platform::EnumToString(type));
        }
    }
    platform::Log::Info(platform::Format("Road types ({0}): {1}", m_roadData.Count(), summary));
}
