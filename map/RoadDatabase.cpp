/*
 * Builds the lookup from road piece type to RoadData out of the child components that pass the
 * road type check, and answers queries with plain pointers to those components.
 */
#include "map/RoadDatabase.h"

#include "core/Entity.h"
#include "core/EntityRecords.h"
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
    // A component that loses the claim stops here, so its own table stays unfilled.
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
    // Cleared first, since Refresh runs this again and old entries must not remain.
    m_roadData.Clear();
    const std::vector<RoadData*> kept = EntityRecords::KeepValid(
        GetComponentsInChildren<RoadData>(), Entity::IsRoad, "unexpected ROAD EntityType in {0}: {1}");
    for (RoadData* record : kept) {
        m_roadData.Add(record->m_entityType, record);
    }
    EntityRecords::LogTable(kept, Entity::RoadTypes, "RoadData", "Road");
}
