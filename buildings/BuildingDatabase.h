#pragma once

#include "buildings/BuildingData.h"
#include "core/EntityTypeDictionary.h"
#include "platform/scene/Component.h"

// The table of building types, built from the BuildingData records on the database's children.
class BuildingDatabase : public platform::Component {
public:
    static inline BuildingDatabase* Instance = nullptr;

    // The record of the type; logs "no BuildingData for entity: <type>" and returns null when there is none.
    BuildingData* GetBuildingData(EntityType entityType) const;
    void Init();
    void Refresh() { Init(); }

    EntityTypeDictionary<BuildingData*> m_buildingData;

protected:
    void Awake() override;
    void OnDestroy() override;
};
