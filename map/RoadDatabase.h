#pragma once

#include "core/EntityTypeDictionary.h"
#include "map/RoadData.h"
#include "platform/scene/Component.h"

// The table of road pieces, built from the RoadData components on the active objects of its hierarchy. A
// scene singleton.
class RoadDatabase : public platform::Component {
public:
    static inline RoadDatabase* Instance = nullptr;

    // Null when the table has no entry for the type.
    RoadData* GetRoadData(EntityType entityType) const;
    void Refresh() { Init(); }

    EntityTypeDictionary<RoadData*> m_roadData;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
};
